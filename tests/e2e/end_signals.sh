#!/bin/bash
# SIGTERM and SIGHUP end the real program as a close request does: its window gets WM_CLOSE,
# the window procedure destroys it (WM_DESTROY releases the devices and posts the quit) and the
# program ends with exit code 0; the recording holds the close as an input and replays to the
# same end. While the first SIGTERM is still pending (the program is held in its fatal box), a
# second ends it at once.
# Usage: end_signals.sh PROGRAM PRINTER WORK_DIR   (on an X display)
#   PRINTER  the gamelayer-replay program, which prints a recording
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
printer=$(realpath "$2")
work=$3
[ -n "${DISPLAY:-}" ] || { echo "end_signals.sh: no DISPLAY" >&2; exit 2; }
command -v xwininfo >/dev/null || { echo "end_signals.sh: xwininfo is not installed (x11-utils)" >&2; exit 2; }
rm -rf "$work"
mkdir -p "$work"
[ -d "$(dirname "$program")/data" ] && ln -s "$(dirname "$program")/data" "$work/data"
cd "$work" || exit 1
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"

# Whether the process catches the signal (SigCgt in its status, a mask by signal number).
catches() {
  local mask
  mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$program_pid/status" 2>/dev/null) || return 2
  [ -n "$mask" ] || return 2
  (( (16#$mask >> ($1 - 1)) & 1 ))
}

for signal in TERM HUP; do
  rm -f run.rec screen.bmp
  e2e_start env GAMELAYER_RECORD=run.rec GAMELAYER_WINDOWED=1 SDL_AUDIODRIVER=dummy "$program" 2>"err.$signal"
  if ! e2e_find_window 300; then
    e2e_ended && e2e_fail "SIG$signal: the program ended before showing its window"
    e2e_fail "SIG$signal: no window"
  fi
  sleep 0.5  # a few frames
  kill "-$signal" "$program_pid"
  wait "$program_pid"
  rc=$?
  program_pid=
  [ "$rc" = 0 ] || { cat "err.$signal" >&2; e2e_fail "SIG$signal: exit code $rc, expected 0"; }
  "$printer" run.rec > "run.$signal.txt" || e2e_fail "SIG$signal: the recording does not print"
  closes=$(grep -c ' message hwnd 0x[0-9A-F]* 0x0010 ' "run.$signal.txt")
  [ "$closes" = 1 ] || e2e_fail "SIG$signal: the recording holds $closes WM_CLOSE inputs, expected 1"
  tail -2 "run.$signal.txt" | grep -q ' end, exit code 0$' || e2e_fail "SIG$signal: the recording does not end with exit code 0"
  GAMELAYER_REPLAY=run.rec SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" ||
    e2e_fail "SIG$signal: the replay does not end as the recorded run did"
  echo "end_signals.sh: SIG$signal: WM_CLOSE at frame $(grep ' 0x0010 ' "run.$signal.txt" | cut -d' ' -f1), exit code 0, replayed to the same end"
done

# Held in the fatal box (no audio device), the program takes the first SIGTERM without ending;
# the default disposition is back, and the second ends it.
e2e_start env SDL_AUDIODRIVER=no-such-driver "$program" 2>err.box
box=
for _ in $(seq 1 300); do
  e2e_running || break
  box=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Vantor": .*/\1/p' | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { cat err.box >&2; e2e_fail "no fatal box appeared"; }
catches 15 || e2e_fail "the program does not catch SIGTERM"
kill -TERM "$program_pid"
while catches 15; do sleep 0.05; done  # until the handler has run
e2e_running || e2e_fail "the first SIGTERM ended the program held in its box"
kill -TERM "$program_pid"
wait "$program_pid"
rc=$?
program_pid=
e2e_kill_program  # the box's child
[ "$rc" = 143 ] || e2e_fail "the second SIGTERM: exit code $rc, expected 143 (killed by SIGTERM)"
echo "end_signals.sh: in the fatal box the first SIGTERM was taken, the second ended the program (exit code 143)"
