#!/bin/bash
# Runs the period game (tests/period_game) of the Linux build (headless) and of the Windows
# build (under Wine) to the same frames and compares their front buffers in every pixel: frames
# of the 800x600x16 scene, of the 320x200x8 palette scene and of the 320x240 window clipped on
# the desktop, each at its first frame, later and at its last; any differing pixel fails, but
# those of the one known difference named below.
# Usage: compare_period_game.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
# Without DISPLAY the Windows run gets a private Xvfb. Exit code 0 when every pair matches.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools
[ $# -eq 2 ] || { echo "usage: $0 NATIVE_BUILD_DIR WINDOWS_BUILD_DIR" >&2; exit 2; }
native=$(realpath "$1")/tests/period_game
windows=$(realpath "$2")/tests/period_game
[ -x "$native/period_game" ] || { echo "${0##*/}: no $native/period_game" >&2; exit 2; }
# Exit code 77 (skipped) when the Windows build has not been made.
[ -f "$windows/period_game.exe" ] || { echo "${0##*/}: no $windows/period_game.exe" >&2; exit 77; }
if [ -z "${DISPLAY:-}" ]; then
  exec "$tools/with-xvfb.sh" "$0" "$@"
fi

count=60  # a third each in 800x600x16, in 320x200x8 and in a window on the desktop
frames=(0 1 7 19 20 21 39 40 41 59)
out=$(mktemp -d "${TMPDIR:-/tmp}/compare-period-game.XXXXXX") || exit 1
mkdir "$out/native" "$out/windows" || exit 1

(cd "$native" && env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ./period_game "$count" "$out/native" "${frames[@]}") || {
  echo "${0##*/}: the Linux build failed" >&2
  exit 1
}
(cd "$windows" && "$tools/wine-run.sh" ./period_game.exe "$count" "Z:${out//\//\\}\\windows" \
  "${frames[@]}") || {
  echo "${0##*/}: the Windows build failed" >&2
  exit 1
}

status=0
for f in "${frames[@]}"; do
  echo "frame $f:"
  known=()
  # The windowed scene's owned window covers the client area's bottom right corner, which the
  # window's clipper leaves out; Wine's clipper draws there all the same.
  [ "$f" -ge 40 ] && known=(--known 260 180 320 240 3600
    "Wine's clipper draws under the window over the game's corner")
  python3 "$here/compare_frames.py" "$out/native/frame-$f.bmp" "$out/windows/frame-$f.bmp" \
    "${known[@]}" || status=1
done
if [ $status = 0 ]; then
  rm -rf "$out"
  echo "${0##*/}: the two builds' frames are identical"
else
  echo "${0##*/}: the frames are kept in $out" >&2
fi
exit $status
