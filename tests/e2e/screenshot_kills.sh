#!/bin/bash
# Kills the program (SIGKILL) while F12 is held, KILLS times, each at a random moment after its
# first screenshot: every kill must leave a whole screen.bmp showing the scene, and at most the one
# temporary file of the save it cut short, which the next run's first save removes.
# Usage: screenshot_kills.sh PROGRAM [KILLS]    (on an X display; exit code 0 when all are whole)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
kills=${2:-20}
[ -n "${DISPLAY:-}" ] || { echo "screenshot_kills.sh: no DISPLAY" >&2; exit 2; }
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"
cd "$(dirname "$program")" || exit 1

temporaries() { ls screen.bmp.~shot*.tmp 2>/dev/null | wc -l; }
whole=0 interrupted=0 piled=0
rm -f screen.bmp.~shot*.tmp
for run in $(seq 1 "$kills"); do
  rm -f screen.bmp
  e2e_start env SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}" "$program"
  if ! e2e_find_window 150; then
    echo "screenshot_kills.sh: run $run: no window" >&2
    e2e_kill_program
    continue
  fi
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool keydown F12
  for _ in $(seq 1 300); do
    [ -f screen.bmp ] && break
    sleep 0.01
  done
  # A moment within the next half second: the program rewrites the file every frame.
  sleep "0.$(printf '%03d' $((RANDOM % 500)))"
  e2e_kill_program
  xdotool keyup F12
  left=$(temporaries)
  [ "$left" -gt 0 ] && interrupted=$((interrupted + 1))
  if [ "$left" -gt 1 ]; then
    echo "screenshot_kills.sh: run $run: $left temporary files beside screen.bmp" >&2
    piled=$((piled + 1))
  fi
  if [ -f screen.bmp ] && /usr/bin/python3 "$here/check_screenshot.py" screen.bmp "$here/../../data/star.bmp"; then
    whole=$((whole + 1))
  else
    echo "screenshot_kills.sh: run $run: screen.bmp is not a whole picture ($(stat -c %s screen.bmp 2>/dev/null || echo no file) bytes)" >&2
  fi
done
rm -f screen.bmp.~shot*.tmp
echo "screenshot_kills.sh: $kills kills, $whole whole files; $interrupted kills came while a file was being written"
[ "$whole" = "$kills" ] && [ "$piled" = 0 ]
