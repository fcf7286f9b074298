#!/bin/bash
# Under a real window manager (openbox) on a private 1024x768 X server: the star field in
# full screen is minimised, then restored, and its stars are drawn again; the CPU time it
# takes while minimised and while running with max_fps=60 is measured from /proc and
# reported, checked only against generous bounds. Exit code 77 (skipped) without openbox.
# Usage: minimise_openbox.sh PROGRAM
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools
if [ -z "${MINIMISE_OPENBOX_XVFB:-}" ]; then
  command -v openbox >/dev/null 2>&1 || { echo "minimise_openbox.sh: openbox is not installed" >&2; exit 77; }
  MINIMISE_OPENBOX_XVFB=1 XVFB_SCREEN=1024x768x24 exec "$tools/with-xvfb.sh" "$0" "$@"
fi
program=$(realpath "$1")
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"
cd "$(dirname "$program")" || exit 1
tmp=$(mktemp -d)
wm=
cleanup() {
  e2e_kill_program
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT

HOME=$tmp XDG_CONFIG_HOME=$tmp XDG_CACHE_HOME=$tmp openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || e2e_fail "openbox did not start"

# The image unscaled in a centred 800x600 box, so the star sheet's colours can be counted.
box="800 600 112 84"
stars() {
  import -window root "$tmp/grab.png" 2>/dev/null
  /usr/bin/python3 "$here/count_stars.py" "$tmp/grab.png" data/star.bmp $box
}
# Process CPU time over two seconds of wall time, in per cent of one core.
cpu_percent() {
  local hz t0 t1 w0 w1
  hz=$(getconf CLK_TCK)
  t0=$(awk '{print $14 + $15}' "/proc/$program_pid/stat"); w0=$(date +%s%N)
  sleep 2
  t1=$(awk '{print $14 + $15}' "/proc/$program_pid/stat"); w1=$(date +%s%N)
  awk -v t="$((t1 - t0))" -v hz="$hz" -v w="$((w1 - w0))" 'BEGIN {printf "%.1f", 100 * t / hz / (w / 1e9)}'
}
start() {  # environment assignments for the program
  e2e_start env "$@" GAMELAYER_SCALE=integer SDL_AUDIODRIVER=dummy "$program" 2>"$tmp/err"
  e2e_find_window 300 && return
  e2e_ended && e2e_fail "the program ended before showing its window"
  e2e_fail "no visible window named game"
}
finish() {
  xdotool windowactivate --sync "$window" 2>/dev/null
  e2e_press_escape
  e2e_wait_end 100 || e2e_fail "the program did not end"
  [ "$exit_code" = 0 ] || { cat "$tmp/err" >&2; e2e_fail "exit code $exit_code, expected 0"; }
}

start
before=0
for _ in $(seq 1 100); do
  before=$(stars)
  [ "$before" -ge 200 ] && break
  sleep 0.1
done
[ "$before" -ge 200 ] || e2e_fail "only $before star pixels before the minimise"
echo "minimise_openbox.sh: $before star pixels before the minimise"

xdotool windowminimize --sync "$window" 2>/dev/null || xdotool windowminimize "$window"
for _ in $(seq 1 100); do
  xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'Iconic' && break
  sleep 0.05
done
xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'Iconic' || e2e_fail "the window was not minimised"
sleep 0.5
minimised=$(cpu_percent)
echo "minimise_openbox.sh: while minimised the program used $minimised% of a core"

xdotool windowactivate --sync "$window" 2>/dev/null
after=0
for _ in $(seq 1 100); do
  after=$(stars)
  [ "$after" -ge $((before / 2)) ] && break
  sleep 0.1
done
[ "$after" -ge $((before / 2)) ] || e2e_fail "after the restore only $after star pixels (before: $before)"
echo "minimise_openbox.sh: $after star pixels after the restore"
finish

start GAMELAYER_MAX_FPS=60
sleep 1
paced=$(cpu_percent)
echo "minimise_openbox.sh: with max_fps=60 the program used $paced% of a core"
finish

# Generous sanity bounds: unpaced and not resting, the program keeps a whole core busy.
awk -v m="$minimised" 'BEGIN {exit !(m < 50)}' || e2e_fail "while minimised $minimised% of a core"
awk -v p="$paced" 'BEGIN {exit !(p < 80)}' || e2e_fail "with max_fps=60 $paced% of a core"
echo "minimise_openbox.sh: stars drawn again after the restore; exit code 0"
