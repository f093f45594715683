#!/bin/sh
# Shared set-up of ./test.sh and ./run.sh: installs the Debian packages that
# are missing, then configures and builds one build folder.
#   scripts/setup.sh <build-dir> <cmake-options...>
# VORN_JOBS caps the parallel compile jobs (default: every core).
# VORN_TARGET builds that one target and what it needs (default: all).
set -eu

PACKAGES="g++ cmake ninja-build pkg-config ccache
  libgtest-dev libgmock-dev libbenchmark-dev
  zlib1g-dev libdeflate-dev libpng-dev libjpeg-dev liblua5.1-0-dev libtinyxml-dev libboost-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev libpixman-1-dev libmypaint-dev
  qt6-base-dev qt6-base-private-dev qt6-translations-l10n libgl-dev libx11-dev xvfb xauth openbox
  fonts-ipafont-gothic fonts-dejavu-core
  imagemagick python3-psd-tools libmagick++-6.q16-dev clang libclang-rt-dev
  pngcheck libxml2-utils poppler-utils libsane-dev ffmpeg libv4l-dev"

# A package counts when it is installed, not when only its settings files are
# left from a removal.
missing=""
for p in $PACKAGES; do
  case "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" in
    *" installed") ;;
    *) missing="$missing $p" ;;
  esac
done
if [ -n "$missing" ]; then
  echo "Installing:$missing"
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  # sudo clears the environment; env sets the front end past it.
  $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing
fi

build="$1"; shift
root="$(cd "$(dirname "$0")/.." && pwd)"
# Several checkouts of the tree share one compiler cache.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
# The first run makes the build folder; later runs configure it again with
# the options given, so that a changed option takes effect.
if [ ! -f "$root/$build/build.ninja" ]; then
  cmake -S "$root" -B "$root/$build" -G Ninja "$@"
elif [ "$#" -gt 0 ]; then
  cmake -S "$root" -B "$root/$build" "$@" >/dev/null
fi
cmake --build "$root/$build" -j "${VORN_JOBS:-$(nproc)}" ${VORN_TARGET:+--target "$VORN_TARGET"}
