#!/bin/sh
# Builds the Release program alone (the tests and benchmarks are ./test.sh's)
# and starts it; the arguments go to the program (a file to open).
set -eu
root="$(cd "$(dirname "$0")" && pwd)"
VORN_TARGET=kelpad "$root/scripts/setup.sh" build-release -DCMAKE_BUILD_TYPE=Release
exec "$root/build-release/kelpad" "$@"
