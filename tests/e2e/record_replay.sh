#!/bin/bash
# Records a run of a program on the X display (keys, the pointer, F12 held at two moments,
# Escape), then replays the recording headless on SDL's dummy drivers (tools/replay-check.sh):
# the screenshot F12 wrote at each moment is byte-identical in the replay, and the replay ends
# as the recorded run did.
# Usage: record_replay.sh [--distinct] PROGRAM PRINTER WORK_DIR [VAR=VALUE...]
#   --distinct     the two screenshots must differ (a scene that changes)
#   PRINTER        the gamelayer-replay program, which prints a recording
#   VAR=VALUE      environment of the recorded run only
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
distinct=0
[ "${1:-}" = --distinct ] && { distinct=1; shift; }
program=$(realpath "$1")
printer=$2
work=$3
shift 3
[ -n "${DISPLAY:-}" ] || { echo "record_replay.sh: no DISPLAY" >&2; exit 2; }
rm -rf "$work"
mkdir -p "$work/recorded"
[ -d "$(dirname "$program")/data" ] && ln -s "$(dirname "$program")/data" "$work/recorded/data"
recording=$work/run.rec
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"

cd "$work/recorded" || exit 1
e2e_start env "$@" GAMELAYER_RECORD="$recording" GAMELAYER_WINDOWED=1 SDL_AUDIODRIVER=dummy "$program"
if ! e2e_find_window 300; then
  e2e_ended && e2e_fail "the program ended before showing its window"
  e2e_fail "no window"
fi
sleep 0.5
xdotool windowfocus --sync "$window" 2>/dev/null
hold_f12() {
  xdotool keydown F12; sleep 0.3; xdotool keyup F12; sleep 0.3
  [ -f screen.bmp ] || e2e_fail "no screen.bmp after F12"
  cp screen.bmp "$1"
}
xdotool type --delay 20 "abc"
hold_f12 "$work/shot1.bmp"
xdotool mousemove --window "$window" 100 120 click 1
sleep 0.4
xdotool key space
hold_f12 "$work/shot2.bmp"
e2e_press_escape
e2e_wait_end 100 || e2e_fail "the recorded program did not end"
recorded_rc=$exit_code
[ "$recorded_rc" = 0 ] || e2e_fail "the recorded run ended with exit code $recorded_rc"
[ "$distinct" = 1 ] && cmp -s "$work/shot1.bmp" "$work/shot2.bmp" && e2e_fail "the two screenshots are the same picture"

# The last frame of each run of frames that saw F12 held.
"$printer" "$recording" > "$work/run.txt" || e2e_fail "the recording does not print"
mapfile -t moments < <(awk '/GetAsyncKeyState\(0x7B\) = 0x8000/ { if ($1 != last + 1 && last) print last; last = $1 } END { if (last) print last }' "$work/run.txt")
[ "${#moments[@]}" -ge 2 ] || e2e_fail "the recording holds ${#moments[@]} F12 moments, expected 2"

"$here/../../tools/replay-check.sh" "$program" "$recording" "${moments[0]}=$work/shot1.bmp" "end=$work/shot2.bmp" ||
  e2e_fail "the replay does not give the recorded screenshots"
echo "record_replay.sh: $(wc -l < "$work/run.txt") records over $(grep -c ' pass$' "$work/run.txt") frames; both screenshots (frames ${moments[0]} and ${moments[1]}) identical in the replay; exit code $recorded_rc"
