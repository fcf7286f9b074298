#!/bin/bash
# The program with a FIFO as data\star.bmp: opening it must not wait for a writer. The star
# sheet is refused, the scene runs without it, and Escape ends the program with exit code 0.
# Usage: fifo_star_sheet.sh PROGRAM (on an X display)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
work=$(mktemp -d "${TMPDIR:-/tmp}/fifo_star_sheet.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
cp "$program" "$work/"
cp -r "$(dirname "$program")/data" "$work/data"
rm -f "$work/data/star.bmp"
mkfifo "$work/data/star.bmp" || exit 1
"$here/../../tools/drive-program.sh" "$work/$(basename "$program")" || exit 1
[ -p "$work/data/star.bmp" ] || { echo "fifo_star_sheet.sh: the FIFO is gone" >&2; exit 1; }
echo "fifo_star_sheet.sh: the FIFO was refused and Escape ended the program"
