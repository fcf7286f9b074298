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
cd "$(dirname "$program")"
tmp=$(mktemp -d)
pid=
wm=
cleanup() {
  # SIGTERM only asks the program to close; a failing run must not wait on it.
  [ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  [ -n "$wm" ] && kill "$wm" 2>/dev/null && wait "$wm" 2>/dev/null
  rm -rf "$tmp"
}
trap cleanup EXIT
fail() {
  echo "minimise_openbox.sh: $*" >&2
  exit 1
}

HOME=$tmp XDG_CONFIG_HOME=$tmp XDG_CACHE_HOME=$tmp openbox --sm-disable >"$tmp/openbox.log" 2>&1 &
wm=$!
for _ in $(seq 1 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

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
  t0=$(awk '{print $14 + $15}' "/proc/$pid/stat"); w0=$(date +%s%N)
  sleep 2
  t1=$(awk '{print $14 + $15}' "/proc/$pid/stat"); w1=$(date +%s%N)
  awk -v t="$((t1 - t0))" -v hz="$hz" -v w="$((w1 - w0))" 'BEGIN {printf "%.1f", 100 * t / hz / (w / 1e9)}'
}
start() {  # environment assignments for the program
  env "$@" GAMELAYER_SCALE=integer SDL_AUDIODRIVER=dummy "$program" 2>"$tmp/err" &
  pid=$!
  window=""
  for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || fail "the program ended before showing its window"
    window=$(xdotool search --onlyvisible --name '^game$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no visible window named game"
}
finish() {
  xdotool windowactivate --sync "$window" 2>/dev/null
  xdotool keydown Escape; sleep 0.2; xdotool keyup Escape
  for _ in $(seq 1 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$pid" 2>/dev/null && fail "the program did not end"
  wait "$pid"
  local rc=$?
  pid=
  [ "$rc" = 0 ] || { cat "$tmp/err" >&2; fail "exit code $rc, expected 0"; }
}

start
before=0
for _ in $(seq 1 100); do
  before=$(stars)
  [ "$before" -ge 200 ] && break
  sleep 0.1
done
[ "$before" -ge 200 ] || fail "only $before star pixels before the minimise"
echo "minimise_openbox.sh: $before star pixels before the minimise"

xdotool windowminimize --sync "$window" 2>/dev/null || xdotool windowminimize "$window"
for _ in $(seq 1 100); do
  xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'Iconic' && break
  sleep 0.05
done
xprop -id "$window" WM_STATE 2>/dev/null | grep -q 'Iconic' || fail "the window was not minimised"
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
[ "$after" -ge $((before / 2)) ] || fail "after the restore only $after star pixels (before: $before)"
echo "minimise_openbox.sh: $after star pixels after the restore"
finish

start GAMELAYER_MAX_FPS=60
sleep 1
paced=$(cpu_percent)
echo "minimise_openbox.sh: with max_fps=60 the program used $paced% of a core"
finish

# Generous sanity bounds: unpaced and not resting, the program keeps a whole core busy.
awk -v m="$minimised" 'BEGIN {exit !(m < 50)}' || fail "while minimised $minimised% of a core"
awk -v p="$paced" 'BEGIN {exit !(p < 80)}' || fail "with max_fps=60 $paced% of a core"
echo "minimise_openbox.sh: stars drawn again after the restore; exit code 0"
