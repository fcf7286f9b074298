#!/bin/sh
# Builds SDL2 and FreeType for WebAssembly from Debian's source packages (apt-get source, through
# the deb-src entry tools/install-deps.sh adds) into PREFIX, once: a PREFIX that already holds
# both is left as it is. Nothing is fetched from anywhere but Debian's archive.
# Usage: tools/web/build-deps.sh PREFIX
set -eu
prefix=$(mkdir -p "$1" && cd "$1" && pwd)
[ -f "$prefix/lib/libSDL2.a" ] && [ -f "$prefix/lib/libfreetype.a" ] && exit 0
command -v emcmake >/dev/null || { echo "build-deps.sh: emscripten is not installed" >&2; exit 1; }
# emcc's optimiser finds Debian's acorn here.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}
jobs=${JOBS:-4}
[ "$jobs" -gt 6 ] && jobs=6
work="$prefix/src"
mkdir -p "$work"
cd "$work"

# The source package's folder, fetched once.
source_of() {
  package=$1
  pattern=$2
  dir=$(find . -maxdepth 1 -type d -name "$pattern" | head -n 1)
  if [ -z "$dir" ]; then
    apt-get source -qq "$package" >/dev/null
    dir=$(find . -maxdepth 1 -type d -name "$pattern" | head -n 1)
  fi
  [ -n "$dir" ] || { echo "build-deps.sh: no source of $package" >&2; exit 1; }
  echo "$work/${dir#./}"
}

if [ ! -f "$prefix/lib/libSDL2.a" ]; then
  sdl=$(source_of libsdl2 'libsdl2-2*')
  emcmake cmake -S "$sdl" -B "$work/sdl-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF >/dev/null
  cmake --build "$work/sdl-build" -j "$jobs" >/dev/null
  cmake --install "$work/sdl-build" >/dev/null
fi
if [ ! -f "$prefix/lib/libfreetype.a" ]; then
  ft=$(source_of freetype 'freetype-2*')
  emcmake cmake -S "$ft" -B "$work/freetype-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF -DFT_DISABLE_ZLIB=ON \
    -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON \
    -DFT_DISABLE_BROTLI=ON >/dev/null
  cmake --build "$work/freetype-build" -j "$jobs" >/dev/null
  cmake --install "$work/freetype-build" >/dev/null
fi
echo "build-deps.sh: SDL2 and FreeType for WebAssembly in $prefix"
