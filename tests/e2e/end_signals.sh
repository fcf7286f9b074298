#!/bin/bash
# SIGTERM and SIGHUP end the real program as a close request does: its window gets WM_CLOSE,
# the window procedure destroys it (WM_DESTROY releases the devices and posts the quit) and the
# program ends with exit code 0; the recording holds the close as an input and replays to the
# same end. While the first SIGTERM is still pending (the program is held in its fatal box), a
# second ends it at once.
# Usage: end_signals.sh PROGRAM PRINTER WORK_DIR   (on an X display)
#   PRINTER  the gamelayer-replay program, which prints a recording
set -u
program=$(realpath "$1")
printer=$(realpath "$2")
work=$3
[ -n "${DISPLAY:-}" ] || { echo "end_signals.sh: no DISPLAY" >&2; exit 2; }
command -v xwininfo >/dev/null || { echo "end_signals.sh: xwininfo is not installed (x11-utils)" >&2; exit 2; }
rm -rf "$work"
mkdir -p "$work"
[ -d "$(dirname "$program")/data" ] && ln -s "$(dirname "$program")/data" "$work/data"
cd "$work"
pid=
# Each run is a process group of its own (setsid): SDL's box is a forked child that would
# outlive a killed program.
cleanup() { [ -n "$pid" ] && kill -KILL -- "-$pid" 2>/dev/null; }
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
fail() { echo "end_signals.sh: $*" >&2; exit 1; }

# Whether the process catches the signal (SigCgt in its status, a mask by signal number).
catches() {
  local mask
  mask=$(sed -n 's/^SigCgt:\s*//p' "/proc/$pid/status" 2>/dev/null) || return 2
  [ -n "$mask" ] || return 2
  (( (16#$mask >> ($1 - 1)) & 1 ))
}

for signal in TERM HUP; do
  rm -f run.rec screen.bmp
  setsid env GAMELAYER_RECORD=run.rec GAMELAYER_WINDOWED=1 SDL_AUDIODRIVER=dummy "$program" 2>"err.$signal" &
  pid=$!
  window=
  for _ in $(seq 1 300); do
    window=$(xdotool search --onlyvisible --name '^game$' 2>/dev/null | head -1)
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || fail "SIG$signal: the program ended before showing its window"
    sleep 0.1
  done
  [ -n "$window" ] || fail "SIG$signal: no window"
  sleep 0.5  # a few frames
  kill "-$signal" "$pid"
  wait "$pid"
  rc=$?
  pid=
  [ "$rc" = 0 ] || { cat "err.$signal" >&2; fail "SIG$signal: exit code $rc, expected 0"; }
  "$printer" run.rec > "run.$signal.txt" || fail "SIG$signal: the recording does not print"
  closes=$(grep -c ' message hwnd 0x[0-9A-F]* 0x0010 ' "run.$signal.txt")
  [ "$closes" = 1 ] || fail "SIG$signal: the recording holds $closes WM_CLOSE inputs, expected 1"
  tail -2 "run.$signal.txt" | grep -q ' end, exit code 0$' || fail "SIG$signal: the recording does not end with exit code 0"
  GAMELAYER_REPLAY=run.rec SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program" ||
    fail "SIG$signal: the replay does not end as the recorded run did"
  echo "end_signals.sh: SIG$signal: WM_CLOSE at frame $(grep ' 0x0010 ' "run.$signal.txt" | cut -d' ' -f1), exit code 0, replayed to the same end"
done

# Held in the fatal box (no audio device), the program takes the first SIGTERM without ending;
# the default disposition is back, and the second ends it.
setsid env SDL_AUDIODRIVER=no-such-driver "$program" 2>err.box &
pid=$!
box=
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  box=$(xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Vantor": .*/\1/p' | head -1)
  [ -n "$box" ] && break
  sleep 0.1
done
[ -n "$box" ] || { cat err.box >&2; fail "no fatal box appeared"; }
catches 15 || fail "the program does not catch SIGTERM"
kill -TERM "$pid"
while catches 15; do sleep 0.05; done  # until the handler has run
kill -0 "$pid" 2>/dev/null || fail "the first SIGTERM ended the program held in its box"
kill -TERM "$pid"
wait "$pid"
rc=$?
kill -KILL -- "-$pid" 2>/dev/null
pid=
[ "$rc" = 143 ] || fail "the second SIGTERM: exit code $rc, expected 143 (killed by SIGTERM)"
echo "end_signals.sh: in the fatal box the first SIGTERM was taken, the second ended the program (exit code 143)"
