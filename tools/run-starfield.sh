#!/bin/sh
# Builds the Linux program and runs it. On a machine without a display it runs it on a
# private X server instead, holds F12 for a moment, ends it with Escape and saves the frame
# it wrote as screen.png here. Installs what it needs first.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh" run
cmake -S "$root" -B "$root/build/run" -DCMAKE_BUILD_TYPE=Release -DGAMELAYER_BUILD_TESTS=OFF >/dev/null
cmake --build "$root/build/run" --target starfield -j "$(nproc 2>/dev/null || echo 2)"

if [ -n "${DISPLAY:-}" ]; then
  cd "$root/build/run"
  exec ./starfield
fi
echo "No display here: running the star field on a private X server (Xvfb) instead."
"$root/tools/with-xvfb.sh" "$root/tools/drive-program.sh" --screenshot "$root/screen.png" "$root/build/run/starfield"
echo "The frame the program saved with F12 is in $root/screen.png"
