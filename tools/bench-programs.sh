#!/bin/bash
# Measures the star field as a whole program on one private X server, in one run: frames per
# second and start to first frame of the Linux build (in an unscaled window) and of the Windows
# build under Wine, and their ratios. Uses the capture program of each build (tests/capture),
# which starts up as WinMain does and prints wall-clock times.
# Usage: tools/bench-programs.sh [--fullscreen] NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [FRAMES [STARTS]]
#   --fullscreen  the Linux build in full screen (scaled to the X screen) instead of a window
#   FRAMES  frames per rate measurement (default 2002: one full cycle of the field)
#   STARTS  start-ups measured per build; the median is reported (default 7)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
fullscreen=0
if [ "${1:-}" = --fullscreen ]; then fullscreen=1; shift; fi
[ $# -ge 2 ] || { echo "usage: $0 [--fullscreen] NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [FRAMES [STARTS]]" >&2; exit 2; }
if [ -z "${BENCH_PROGRAMS_XVFB:-}" ]; then
  if [ $fullscreen = 1 ]; then set -- --fullscreen "$@"; fi
  BENCH_PROGRAMS_XVFB=1 exec "$here/with-xvfb.sh" "$0" "$@"
fi
native=$(realpath "$1")/tests
windows=$(realpath "$2")/tests
frames=${3:-2002}
starts=${4:-7}
[ -x "$native/capture" ] || { echo "bench-programs.sh: no $native/capture" >&2; exit 2; }
[ -f "$windows/capture.exe" ] || { echo "bench-programs.sh: no $windows/capture.exe" >&2; exit 2; }

windowed=$((1 - fullscreen))
run_native() {
  (cd "$native" && env -u SDL_VIDEODRIVER GAMELAYER_WINDOWED=$windowed SDL_AUDIODRIVER=dummy ./capture "$@" --timing)
}
run_windows() {
  (cd "$windows" && "$here/wine-run.sh" ./capture.exe "$@" --timing)
}
field() {  # name text: the number after "name " in the capture's report
  sed -n "s/.*$1 \([0-9.]*\).*/\1/p" <<<"$2" | head -1
}
median() { sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# Start to first frame: from just before the program is started to the end of its first
# frame, in ms; and the part of it from main() on.
start_up() {  # build
  local i t0 out whole=() inside=()
  for ((i = 0; i < starts; i++)); do
    t0=$(date +%s%3N)
    out=$("run_$1" 1) || { echo "bench-programs.sh: the $1 capture failed" >&2; exit 1; }
    whole+=($(($(field first_frame_ms "$out") - t0)))
    inside+=($(($(field first_frame_ms "$out") - $(field start_ms "$out"))))
  done
  echo "$(printf '%s\n' "${whole[@]}" | median) $(printf '%s\n' "${inside[@]}" | median)"
}

# Warm-up: the Wine prefix and wineserver, the file cache.
run_windows 1 >/dev/null || { echo "bench-programs.sh: the Windows capture does not run" >&2; exit 1; }
run_native 1 >/dev/null || { echo "bench-programs.sh: the Linux capture does not run" >&2; exit 1; }

read -r native_start native_inside <<<"$(start_up native)"
read -r windows_start windows_inside <<<"$(start_up windows)"
native_out=$(run_native "$frames") || exit 1
windows_out=$(run_windows "$frames") || exit 1
native_fps=$(field fps "$native_out")
windows_fps=$(field fps "$windows_out")

if [ $fullscreen = 1 ]; then label="Linux (full)"; goal=6.7; else label="Linux (window)"; goal=4; fi
awk -v label="$label" -v goal="$goal" -v nf="$native_fps" -v wf="$windows_fps" -v ns="$native_start" -v ws="$windows_start" \
    -v ni="$native_inside" -v wi="$windows_inside" -v frames="$frames" -v starts="$starts" 'BEGIN {
  printf "%-40s %14s %10s %8s\n", "", label, "Wine", "ratio"
  printf "%-40s %14.1f %10.1f %7.2fx\n", "frames per second over " frames - 1 " frames", nf, wf, nf / wf
  printf "%-40s %14.3f %10.3f %7.2fx\n", "ms per frame", 1000 / nf, 1000 / wf, nf / wf
  printf "%-40s %14d %10d %7.2fx\n", "start to first frame, ms (median of " starts ")", ns, ws, ws / ns
  printf "%-40s %14d %10d\n", "  of it from main() on", ni, wi
  printf "goal: Linux frame at least %sx faster than Wine: %s\n", goal, (nf / wf >= goal ? "met" : "missed")
  printf "goal: Linux start at most a tenth of Wine: %s\n", (ns * 10 <= ws ? "met" : "missed")
}'
