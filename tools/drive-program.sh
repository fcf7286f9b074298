#!/bin/bash
# Runs the program on the current X display the way a player would: waits until its first
# frame is on the screen, optionally holds F12 for a moment, then ends it with Escape (or a
# close request) and checks that it exits with code 0.
# Usage: tools/drive-program.sh [--close] [--screenshot OUT.png] PROGRAM
#   PROGRAM       the native program, or a .exe run under Wine (tools/wine-run.sh)
#   --close       end it with a window close request instead of Escape
#   --screenshot  hold F12, then convert the program's screen.bmp into OUT.png
# Runs in PROGRAM's folder (it loads data\ from there). Exit code 0 when all went as expected.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
close=0
shot=""
while [ $# -gt 1 ]; do
  case $1 in
    --close) close=1; shift ;;
    --screenshot) shot=$(realpath -m "$2"); shift 2 ;;
    *) break ;;
  esac
done
program=$(realpath "$1")
[ -n "${DISPLAY:-}" ] || { echo "drive-program.sh: no DISPLAY" >&2; exit 2; }
cd "$(dirname "$program")"
rm -f screen.bmp

# Machines without a sound card get SDL's null audio device, as Wine's runs get ALSA's.
# The native program runs in a process group of its own, which goes when this script ends:
# an SDL message box is a forked child that would outlive a killed program and hold this
# script's output open. (Under Wine, wine-run.sh ends what it started itself.)
group=
case $program in
  *.exe) "$here/wine-run.sh" "$program" & ;;
  *) SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy} setsid "$program" &
     group=$! ;;
esac
pid=$!
trap '[ -n "$group" ] && kill -KILL -- "-$group" 2>/dev/null' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# SIGTERM asks the program to close; one held in a message box only closes after it, so a
# program still there after five seconds is killed.
stop_program() {
  kill "$pid" 2>/dev/null || return 0
  for _ in $(seq 1 50); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
}

fail() {
  echo "drive-program.sh: $*" >&2
  stop_program
  exit 1
}

# The program's window appears (under Wine, inside the virtual desktop), then its centre
# turns from the window's black background to the scene.
window=""
for _ in $(seq 1 3000); do
  kill -0 "$pid" 2>/dev/null || break
  window=$(xdotool search --onlyvisible --name '^game$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended (code $?) before showing its window"; }
[ -n "$window" ] || fail "no visible window named game"

centre_pixel() {
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
  import -window root -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -1
}
seen=0
for _ in $(seq 1 3000); do
  kill -0 "$pid" 2>/dev/null || break
  p=$(centre_pixel)
  if [ -n "$p" ] && [ "$p" != "000000" ]; then seen=1; break; fi
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null || { wait "$pid"; fail "the program ended (code $?) before showing a frame"; }
[ "$seen" = 1 ] || fail "no frame appeared in the window"
echo "drive-program.sh: a frame is on the screen (centre pixel #$p)"
xdotool windowfocus --sync "$window" 2>/dev/null

if [ -n "$shot" ]; then
  xdotool keydown F12
  sleep 0.5
  xdotool keyup F12
fi
if [ "$close" = 1 ]; then
  [ -n "$window" ] || fail "no window to close"
  python3 "$here/x11-close-request.py" "$window" || fail "could not send the close request"
else
  xdotool keydown Escape
  sleep 0.2
  xdotool keyup Escape
fi

for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
kill -0 "$pid" 2>/dev/null && fail "the program did not end"
wait "$pid"
rc=$?
if [ -n "$group" ] && left=$(pgrep -a -g "$group"); then
  echo "drive-program.sh: left running after the program ended: $left" >&2
  exit 1
fi
[ "$rc" = 0 ] || { echo "drive-program.sh: exit code $rc, expected 0" >&2; exit 1; }
echo "drive-program.sh: the program ended with exit code 0"

if [ -n "$shot" ]; then
  [ -f screen.bmp ] || { echo "drive-program.sh: no screen.bmp was written" >&2; exit 1; }
  /usr/bin/python3 "$here/screenshot-to-png.py" screen.bmp "$shot" || exit 1
  echo "drive-program.sh: saved the program's screenshot as $shot"
fi
exit 0
