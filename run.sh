#!/bin/sh
# Builds the Release program and starts it. Until the main window exists, it
# builds everything and runs the benchmarks once instead.
set -eu
root="$(cd "$(dirname "$0")" && pwd)"
"$root/scripts/setup.sh" build-release -DCMAKE_BUILD_TYPE=Release
cd "$root/build-release"
if [ -x ./kelpad ]; then
  exec ./kelpad "$@"
fi
echo "The main window is not built yet: running the benchmarks once instead."
for b in bench/bench_*; do
  [ -x "$b" ] || continue
  echo "== $b"
  "$b"
done
