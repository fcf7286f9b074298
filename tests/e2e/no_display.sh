#!/bin/bash
# Without a display the program names it in one line on standard error and ends with exit
# code 1: it has not run.
# Usage: no_display.sh PROGRAM
set -u
program=$(realpath "$1")
err=$(mktemp)
trap 'rm -f "$err"' EXIT
cd "$(dirname "$program")" || exit 1
env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR=/nonexistent "$program" 2>"$err"
rc=$?
cat "$err" >&2
[ "$rc" = 1 ] || { echo "no_display.sh: exit code $rc, expected 1" >&2; exit 1; }
lines=$(grep -c '^platform: no display: ' "$err")
[ "$lines" = 1 ] || { echo "no_display.sh: $lines lines naming no display, expected 1" >&2; exit 1; }
echo "no_display.sh: one line naming no display; exit code 1"
