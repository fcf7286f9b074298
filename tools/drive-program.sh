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
# shellcheck source=SCRIPTDIR/../tests/e2e/lib.sh
. "$here/../tests/e2e/lib.sh"
cd "$(dirname "$program")" || exit 1
rm -f screen.bmp

# Machines without a sound card get SDL's null audio device, as Wine's runs get ALSA's.
case $program in
  *.exe) e2e_start_wine "$program" ;;
  *) e2e_start env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$program" ;;
esac

# The program's window appears (under Wine, inside the virtual desktop), then its centre
# turns from the window's black background to the scene.
if ! e2e_find_window 3000; then
  e2e_ended && e2e_fail "the program ended (code $exit_code) before showing its window"
  e2e_fail "no visible window named game"
fi

centre_pixel() {
  eval "$(xdotool getwindowgeometry --shell "$window" 2>/dev/null)"
  import -window root -crop "1x1+$((X + WIDTH / 2))+$((Y + HEIGHT / 2))" -depth 8 txt:- 2>/dev/null |
    sed -n 's/.*#\([0-9A-Fa-f]\{6\}\).*/\1/p' | head -1
}
seen=0
for _ in $(seq 1 3000); do
  e2e_running || break
  p=$(centre_pixel)
  if [ -n "$p" ] && [ "$p" != "000000" ]; then seen=1; break; fi
  sleep 0.1
done
e2e_ended && e2e_fail "the program ended (code $exit_code) before showing a frame"
[ "$seen" = 1 ] || e2e_fail "no frame appeared in the window"
echo "drive-program.sh: a frame is on the screen (centre pixel #$p)"
xdotool windowfocus --sync "$window" 2>/dev/null

if [ -n "$shot" ]; then
  xdotool keydown F12
  sleep 0.5
  xdotool keyup F12
fi
if [ "$close" = 1 ]; then
  python3 "$here/x11-close-request.py" "$window" || e2e_fail "could not send the close request"
else
  e2e_press_escape
fi

e2e_wait_end 300 || e2e_fail "the program did not end"
if left=$(e2e_leftovers); then
  echo "drive-program.sh: left running after the program ended: $left" >&2
  exit 1
fi
[ "$exit_code" = 0 ] || { echo "drive-program.sh: exit code $exit_code, expected 0" >&2; exit 1; }
echo "drive-program.sh: the program ended with exit code 0"

if [ -n "$shot" ]; then
  [ -f screen.bmp ] || { echo "drive-program.sh: no screen.bmp was written" >&2; exit 1; }
  /usr/bin/python3 "$here/screenshot-to-png.py" screen.bmp "$shot" || exit 1
  echo "drive-program.sh: saved the program's screenshot as $shot"
fi
exit 0
