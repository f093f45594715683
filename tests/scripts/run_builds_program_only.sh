#!/bin/sh
# ./run.sh builds the program alone, then starts it with its arguments.
# A copy of the two scripts runs against a stand-in cmake and a stand-in
# program that log what they are asked.
#   run_builds_program_only.sh <source tree>
set -eu
src="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
mkdir -p "$tmp/tree/scripts" "$tmp/tree/build-release" "$tmp/bin"
cp "$src/run.sh" "$tmp/tree/"
cp "$src/scripts/setup.sh" "$tmp/tree/scripts/"
: >"$tmp/tree/build-release/build.ninja"
log="$tmp/log"
stand_in() {
  printf '#!/bin/sh\n%s\n' "$2" >"$1"
  chmod +x "$1"
}
stand_in "$tmp/bin/cmake" "echo cmake \"\$*\" >>'$log'"
stand_in "$tmp/bin/dpkg-query" "echo 'install ok installed'"
stand_in "$tmp/tree/build-release/kelpad" "echo kelpad \"\$*\" >>'$log'"

PATH="$tmp/bin:$PATH" "$tmp/tree/run.sh" page.kep

cat "$log"
grep -q -- "^cmake --build $tmp/tree/build-release .*--target kelpad$" "$log"
[ "$(grep -c '^cmake --build' "$log")" -eq 1 ]
grep -q '^kelpad page.kep$' "$log"
