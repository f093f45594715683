#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test; the exit code is the tests' verdict. Under CI=true
# warnings are errors.
set -eu
root="$(cd "$(dirname "$0")" && pwd)"
werror=OFF
if [ "${CI:-}" = true ]; then
  werror=ON
fi
"$root/scripts/setup.sh" build-test -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=$werror
cd "$root/build-test"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --output-on-failure -j "${VORN_JOBS:-$(nproc)}" "$@"
