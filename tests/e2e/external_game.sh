#!/bin/sh
# Builds the external game against the layer and runs it like a player: a frame appears,
# Escape ends it with code 0. The layer comes from the repository as a subdirectory, from an
# installed prefix (cmake --install), or from the Debian package CPack makes, unpacked into a
# scratch root.
# Usage: external_game.sh subdirectory REPOSITORY BUILD_DIR [TOOLCHAIN_FILE]
#        external_game.sh installed    REPOSITORY BUILD_DIR LAYER_BUILD_DIR [TOOLCHAIN_FILE]
#        external_game.sh deb          REPOSITORY BUILD_DIR LAYER_BUILD_DIR
set -eu
mode=$1
repo=$2
build=$3
extra=${4:-}  # the toolchain file, or the layer's build tree
toolchain=${5:-}
rm -rf "$build"
mkdir -p "$build"
set -- -S "$repo/tests/external_game" -B "$build/game" -DCMAKE_BUILD_TYPE=Release \
       -DGAME_DATA="$repo/data" -DGAME_ICON="$repo/res/starfield.ico"
case $mode in
  subdirectory)
    set -- "$@" -DGAMELAYER_ROOT="$repo"
    [ -n "$extra" ] && set -- "$@" --toolchain "$extra"
    ;;
  installed)
    cmake --install "$extra" --prefix "$build/prefix" >/dev/null
    set -- "$@" -DCMAKE_PREFIX_PATH="$build/prefix"
    [ -n "$toolchain" ] && set -- "$@" --toolchain "$toolchain"
    ;;
  deb)
    (cd "$extra" && cpack -G DEB -B "$build/package" >/dev/null)
    deb=$(ls "$build"/package/*.deb)
    dpkg-deb -x "$deb" "$build/root"
    [ -x "$build/root/usr/bin/starfield" ] || { echo "the package has no starfield" >&2; exit 1; }
    [ -f "$build/root/usr/libexec/starfield/data/star.bmp" ] || { echo "the package has no data" >&2; exit 1; }
    set -- "$@" -DCMAKE_PREFIX_PATH="$build/root/usr"
    ;;
  *) echo "usage: see $0" >&2; exit 2 ;;
esac
# A layer built with a sanitizer needs the game compiled and linked with it too: the game takes
# the layer tree's compiler (where no toolchain file names it) and its flags.
if [ "$mode" != subdirectory ]; then
  cache=$extra/CMakeCache.txt
  compiler=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$cache")
  cxxflags=$(sed -n 's/^CMAKE_CXX_FLAGS:STRING=//p' "$cache")
  ldflags=$(sed -n 's/^CMAKE_EXE_LINKER_FLAGS:STRING=//p' "$cache")
  [ -z "$toolchain" ] && [ -n "$compiler" ] && set -- "$@" "-DCMAKE_CXX_COMPILER=$compiler"
  [ -n "$cxxflags" ] && set -- "$@" "-DCMAKE_CXX_FLAGS=$cxxflags"
  [ -n "$ldflags" ] && set -- "$@" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
fi
cmake "$@" >/dev/null
cmake --build "$build/game" -j2 >/dev/null
game=$build/game
if [ -f "$game/mygame.exe" ]; then program="$game/mygame.exe"; else program="$game/mygame"; fi
[ -f "$game/gamelayer/CTestTestfile.cmake" ] && { echo "the layer built its tests as a subdirectory" >&2; exit 1; }
ls "$game"/gamelayer/starfield* >/dev/null 2>&1 && { echo "the layer built the star field for a game" >&2; exit 1; }
[ -f "$game/data/star.bmp" ] || { echo "the game's data/ was not copied next to it" >&2; exit 1; }
# The icon's pictures are in the program: the whole file on Linux, each image's bytes in the
# Windows resources.
python3 - "$repo/res/starfield.ico" "$program" <<'PY' || exit 1
import struct, sys
icon, program = (open(name, "rb").read() for name in sys.argv[1:])
count = struct.unpack_from("<H", icon, 4)[0]
for i in range(count):
    size, offset = struct.unpack_from("<II", icon, 6 + 16 * i + 8)
    if icon[offset:offset + size] not in program:
        sys.exit("the game's icon is not in the program")
PY
exec "$repo/tools/drive-program.sh" "$program"
