#!/bin/bash
# The Linux program where no audio device can be opened (SDL_AUDIODRIVER names a driver
# SDL does not have): the one fatal box names InitDirectSound, closing it ends the program
# with exit code 0, and no frame was ever shown. Usage: no_audio_device.sh PROGRAM (on an X display)
set -u
program=$(realpath "$1")
[ -n "${DISPLAY:-}" ] || { echo "no_audio_device.sh: no DISPLAY" >&2; exit 2; }
cd "$(dirname "$program")"
err=$(mktemp)
trap 'rm -f "$err"' EXIT
SDL_AUDIODRIVER=no-such-driver "$program" 2>"$err" &
pid=$!

# The box is an SDL message box titled with the caption; Return presses its one button.
for _ in $(seq 1 300); do
  kill -0 "$pid" 2>/dev/null || break
  box=$(xdotool search --onlyvisible --name '^Vantor$' 2>/dev/null | head -1)
  if [ -n "$box" ]; then
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key --window "$box" Return 2>/dev/null
    break
  fi
  sleep 0.1
done
for _ in $(seq 1 100); do
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
if kill -0 "$pid" 2>/dev/null; then
  kill "$pid"
  echo "no_audio_device.sh: the program did not end" >&2
  exit 1
fi
wait "$pid"
rc=$?
cat "$err" >&2
[ "$rc" = 0 ] || { echo "no_audio_device.sh: exit code $rc, expected 0" >&2; exit 1; }
boxes=$(grep -c '^Vantor: ' "$err")
[ "$boxes" = 1 ] || { echo "no_audio_device.sh: $boxes boxes, expected 1" >&2; exit 1; }
grep -qx 'Vantor: Программа прервана Ошибка в InitDirectSound' "$err" ||
  { echo "no_audio_device.sh: the box does not name InitDirectSound" >&2; exit 1; }
[ -z "${box:-}" ] && echo "no_audio_device.sh: (no box window appeared; the text went to standard error only)"
echo "no_audio_device.sh: one box naming InitDirectSound, exit code 0"
