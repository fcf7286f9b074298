#!/bin/sh
# Builds the external game against this repository with the given toolchain (or none) and
# runs it like a player: a frame appears, Escape ends it with code 0.
# Usage: external_game.sh REPOSITORY BUILD_DIR [TOOLCHAIN_FILE]
set -eu
repo=$1
build=$2
toolchain=${3:-}
set -- -S "$repo/tests/external_game" -B "$build" -DGAMELAYER_ROOT="$repo" -DCMAKE_BUILD_TYPE=Release
[ -n "$toolchain" ] && set -- "$@" --toolchain "$toolchain"
cmake "$@" >/dev/null
cmake --build "$build" -j2 >/dev/null
if [ -f "$build/mygame.exe" ]; then program="$build/mygame.exe"; else program="$build/mygame"; fi
[ -f "$build/gamelayer/CTestTestfile.cmake" ] && { echo "the layer built its tests as a subdirectory" >&2; exit 1; }
exec "$repo/tools/drive-program.sh" "$program"
