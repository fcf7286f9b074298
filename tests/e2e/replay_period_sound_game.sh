#!/bin/bash
# Records a run of the sound game (tests/period_sound_game) on the X display, its window fed
# keys and the pointer by xdotool, then replays the recording twice headless on SDL's dummy
# drivers. Every run writes the platform's mixed sound to a file (the sound_file setting: a
# sixtieth of a second mixed at each presented frame) and the game's front buffer at several
# frames. The two replays' frames and sound are byte-identical, and identical to the recorded
# run's; the input reached the game (its score moved, its frames differ) and the sound is not
# silence.
# Usage: replay_period_sound_game.sh PROGRAM   (needs DISPLAY)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
[ -n "${DISPLAY:-}" ] || { echo "${0##*/}: no DISPLAY" >&2; exit 2; }
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"
work=$(mktemp -d "${TMPDIR:-/tmp}/replay-period-sound-game.XXXXXX") || exit 1
count=300
shots=(20 120 200 299)

# run NAME VAR=VALUE...: the game's run NAME with its own folder, registry and sound file.
setup() {
  mkdir -p "$work/$1/frames" "$work/$1/config"
  run_env=(XDG_CONFIG_HOME="$work/$1/config" GAMELAYER_SOUND_FILE="$work/$1/sound.raw"
    SDL_AUDIODRIVER=dummy)
}

setup recorded
e2e_start env "${run_env[@]}" GAMELAYER_RECORD="$work/run.rec" GAMELAYER_WINDOWED=1 \
  "$program" "$count" "$work/recorded/frames" "${shots[@]}"
window=
for _ in $(seq 1 300); do
  e2e_running || e2e_fail "the recorded program ended before showing its window"
  window=$(xdotool search --onlyvisible --name '^SOUND AND INPUT$' 2>/dev/null | head -1)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || e2e_fail "no window"
xdotool windowfocus --sync "$window" 2>/dev/null
for key in Right Right Right Right Down Down space Down Down Right; do
  xdotool key "$key"
  sleep 0.1
done
xdotool mousemove --window "$window" 300 200
sleep 0.1
xdotool mousemove --window "$window" 100 116 click 1
sleep 0.2
xdotool key space
e2e_wait_end 300 || e2e_fail "the recorded program did not end"
[ "$exit_code" = 0 ] || e2e_fail "the recorded run ended with exit code $exit_code"
grep -q '^score [1-9]' "$work/recorded/frames/log.txt" ||
  e2e_fail "the keys did not reach the game: $(head -2 "$work/recorded/frames/log.txt")"
cmp -s "$work/recorded/frames/frame-${shots[0]}.bmp" "$work/recorded/frames/frame-${shots[3]}.bmp" &&
  e2e_fail "the first and last frames are the same picture"

for replay in replay1 replay2; do
  setup "$replay"
  env "${run_env[@]}" GAMELAYER_REPLAY="$work/run.rec" SDL_VIDEODRIVER=dummy \
    "$program" "$count" "$work/$replay/frames" "${shots[@]}" ||
    e2e_fail "$replay ended with exit code $?"
done

status=0
for f in "${shots[@]}"; do
  for replay in replay1 replay2; do
    cmp -s "$work/recorded/frames/frame-$f.bmp" "$work/$replay/frames/frame-$f.bmp" ||
      { echo "frame $f of $replay differs from the recorded run's"; status=1; }
  done
done
bytes=$(stat -c %s "$work/replay1/sound.raw")
# A sixtieth of a second (735 stereo samples) for each present: the game's frames and the
# display's own presents at its start.
[ $((bytes % (735 * 4))) = 0 ] && [ "$bytes" -ge $((count * 735 * 4)) ] ||
  { echo "the sound file holds $bytes bytes, not $count frames or more of 735 stereo samples"; status=1; }
for sound in replay2 recorded; do
  cmp "$work/replay1/sound.raw" "$work/$sound/sound.raw" ||
    { echo "the sound of replay1 and $sound differ"; status=1; }
done
# The sound's loudness, so that two silences cannot pass for the same sound.
rms=$(python3 -c '
import struct, sys, math
data = open(sys.argv[1], "rb").read()
samples = struct.unpack("<%dh" % (len(data) // 2), data)
print(int(math.sqrt(sum(s * s for s in samples) / max(1, len(samples)))))' "$work/replay1/sound.raw")
[ "$rms" -ge 500 ] || { echo "the sound's RMS is $rms: silence"; status=1; }
if [ $status = 0 ]; then
  echo "${0##*/}: ${#shots[@]} frames and $bytes bytes of sound (RMS $rms) identical in the recorded run and two replays"
  rm -rf "$work"
else
  echo "${0##*/}: the runs are kept in $work" >&2
fi
exit $status
