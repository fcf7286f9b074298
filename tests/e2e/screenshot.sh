#!/bin/sh
# Runs the program on the current X display, holds F12, ends it with Escape (exit code 0),
# and checks the screen.bmp it wrote in its folder. Usage: screenshot.sh PROGRAM OUT.png
set -eu
here=$(cd "$(dirname "$0")" && pwd)
program=$1
"$here/../../tools/drive-program.sh" --screenshot "$2" "$program"
# Debian's python3, which has PIL.
exec /usr/bin/python3 "$here/check_screenshot.py" "$(dirname "$program")/screen.bmp" "$here/../../data/star.bmp"
