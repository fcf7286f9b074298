#!/bin/bash
# Full screen without a window manager, on a private 1280x1024 X server: the 800x600 picture
# fills a 1280x960 box at y 32 with black bars, at start and after Alt+Enter twice (checked
# on a grab of the whole screen), and the program still ends with Escape and exit code 0.
# Usage: fullscreen_box.sh [--deaf-wm|--stale-wm] PROGRAM
#   --deaf-wm   under a window manager that answers no request, full screen included
#   --stale-wm  with the property a window manager that has ended left on the root window
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools
if [ -z "${FULLSCREEN_BOX_XVFB:-}" ]; then
  FULLSCREEN_BOX_XVFB=1 XVFB_SCREEN=1280x1024x24 exec "$tools/with-xvfb.sh" "$0" "$@"
fi
wm=""
case $1 in
  --deaf-wm|--stale-wm) wm=$1; shift ;;
esac
program=$(realpath "$1")
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"
cd "$(dirname "$program")" || exit 1
grab=$(mktemp --suffix=.png)
deaf=
trap 'e2e_kill_program; rm -f "$grab"; [ -n "$deaf" ] && kill "$deaf" 2>/dev/null' EXIT
if [ -n "$wm" ]; then
  /usr/bin/python3 "$here/deaf_wm.py" >/dev/null &
  deaf=$!
  for _ in $(seq 1 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
  done
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || { echo "fullscreen_box.sh: no deaf_wm.py" >&2; exit 1; }
  if [ "$wm" = --stale-wm ]; then
    kill "$deaf"; wait "$deaf" 2>/dev/null; deaf=
  fi
fi
e2e_start env -u GAMELAYER_WINDOWED SDL_AUDIODRIVER=dummy "$program"

# Polls until the grab shows the box (the first frames may still be on their way).
box_shown() {  # what
  local out
  for _ in $(seq 1 100); do
    e2e_running || e2e_fail "the program ended before $1"
    import -window root "$grab" 2>/dev/null
    out=$(/usr/bin/python3 "$here/check_box.py" "$grab" 1280 960 0 32 2>&1) && { echo "$1: $out"; return 0; }
    sleep 0.1
  done
  e2e_fail "$1: $out"
}
window_size() {
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
  echo "${WIDTH:-0}x${HEIGHT:-0}"
}
wait_size() {  # WxH
  for _ in $(seq 1 100); do
    [ "$(window_size)" = "$1" ] && return 0
    sleep 0.05
  done
  e2e_fail "the window is $(window_size), expected $1"
}

e2e_find_window 300 || e2e_fail "no visible window named game"
box_shown "at start"
wait_size 1280x1024

xdotool key alt+Return
wait_size 800x600
xdotool key alt+Return
wait_size 1280x1024
box_shown "after Alt+Enter twice"

e2e_press_escape
e2e_wait_end 100 || e2e_fail "the program did not end"
[ "$exit_code" = 0 ] || e2e_fail "exit code $exit_code, expected 0"
echo "fullscreen_box.sh: the box filled the screen at start and after Alt+Enter twice${wm:+ ($wm)}; exit code 0"
