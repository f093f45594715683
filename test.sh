#!/bin/sh
# Builds everything with AddressSanitizer and UndefinedBehaviorSanitizer and
# runs every test, with warnings as errors; the exit code is the tests'
# verdict. Under CI=true every benchmark program also runs once, briefly
# (label "bench"; `ctest -L bench` in build-test runs them by hand).
set -eu
root="$(cd "$(dirname "$0")" && pwd)"
skip="-LE bench"
if [ "${CI:-}" = true ]; then
  skip=""
fi
"$root/scripts/setup.sh" build-test -DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DVORN_WERROR=ON -DVORN_UNITY=ON
cd "$root/build-test"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
# shellcheck disable=SC2086  # $skip is empty or two words
ctest --output-on-failure -j "${VORN_JOBS:-$(nproc)}" $skip "$@"
