#!/bin/bash
# Runs the sound game (tests/period_sound_game) of the Linux build (headless) and of the Windows
# build (under Wine) with its scripted moves and clicks and compares their front buffers in
# every pixel at several frames; the input DirectInput reports is drawn too (none reaches
# either run). Then reads each run's log: the streamed buffer's notifications fired, its play
# cursor moved from frame to frame and the thread refilled it past its first fill, the blips
# played, the registry holds the play count and the best score, which a second run reads back.
# Both builds' frames are a function of the frame number and the script alone, so the runs
# need no synchronising.
# Usage: compare_period_sound_game.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
# Without DISPLAY the Windows run gets a private Xvfb. Exit code 0 when every check passes.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools
[ $# -eq 2 ] || { echo "usage: $0 NATIVE_BUILD_DIR WINDOWS_BUILD_DIR" >&2; exit 2; }
native=$(realpath "$1")/tests/period_sound_game
windows=$(realpath "$2")/tests/period_sound_game
[ -x "$native/period_sound_game" ] || { echo "${0##*/}: no $native/period_sound_game" >&2; exit 2; }
# Exit code 77 (skipped) when the Windows build has not been made.
[ -f "$windows/period_sound_game.exe" ] || {
  echo "${0##*/}: no $windows/period_sound_game.exe" >&2
  exit 77
}
if [ -z "${DISPLAY:-}" ]; then
  exec "$tools/with-xvfb.sh" "$0" "$@"
fi

count=120
frames=(0 12 35 45 66 90 119)
out=$(mktemp -d "${TMPDIR:-/tmp}/compare-period-sound-game.XXXXXX") || exit 1
mkdir "$out/native" "$out/windows" "$out/config" || exit 1

(cd "$native" && env XDG_CONFIG_HOME="$out/config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ./period_sound_game "$count" "$out/native" fresh script "${frames[@]}") || {
  echo "${0##*/}: the Linux build failed" >&2
  exit 1
}
(cd "$windows" && "$tools/wine-run.sh" ./period_sound_game.exe "$count" "Z:${out//\//\\}\\windows" \
  fresh script "${frames[@]}") || {
  echo "${0##*/}: the Windows build failed" >&2
  exit 1
}

# A second, short run of each in the same registry reads the first run's play count and best
# score back.
mkdir "$out/native-again" "$out/windows-again" || exit 1
(cd "$native" && env XDG_CONFIG_HOME="$out/config" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
  ./period_sound_game 2 "$out/native-again") || { echo "${0##*/}: the Linux build's second run failed" >&2; exit 1; }
(cd "$windows" && "$tools/wine-run.sh" ./period_sound_game.exe 2 "Z:${out//\//\\}\\windows-again") ||
  { echo "${0##*/}: the Windows build's second run failed" >&2; exit 1; }

status=0
for build in native windows; do
  if tr -d '\r' < "$out/$build-again/log.txt" | grep -q '^plays 2 best 102$'; then
    echo "$build: the second run read plays 2 and best 102 from the registry"
  else
    echo "FAILED: $build: the second run did not read the first run's registry values:"
    sed 's/^/  /' "$out/$build-again/log.txt"
    status=1
  fi
done
for f in "${frames[@]}"; do
  echo "frame $f:"
  python3 "$here/compare_frames.py" "$out/native/frame-$f.bmp" "$out/windows/frame-$f.bmp" ||
    status=1
done

# A line of the log: its words after the given ones.
value() { sed -n "s/^$2 //p" "$1" | head -n 1; }
check_log() {
  local log=$1.unix build=$2
  tr -d '\r' < "$1" > "$log"  # the Windows build writes its lines with CR LF
  echo "$build log:"
  sed 's/^/  /' "$log"
  local notified positions bytes
  notified=$(value "$log" "stream notifications")
  positions=$(value "$log" "stream positions")
  bytes=$(value "$log" "stream bytes")
  [ "${notified:-0}" -ge 4 ] || { echo "  FAILED: $build: ${notified:-no} notifications, expected 4 or more"; status=1; }
  [ "${positions:-0}" -ge 4 ] || { echo "  FAILED: $build: the play cursor was seen at ${positions:-no} places"; status=1; }
  # The first fill is three quarters of the 32768-byte buffer.
  [ "${bytes:-0}" -gt 24576 ] || { echo "  FAILED: $build: ${bytes:-no} bytes streamed, the first fill only"; status=1; }
  local wraps
  wraps=$(value "$log" "stream wraps")
  [ "${wraps:-0}" -ge 1 ] || { echo "  FAILED: $build: no refill ran across the buffer's end"; status=1; }
  grep -q '^stream prime write cursor 0$' "$log" ||
    { echo "  FAILED: $build: a stopped buffer's write cursor is not at its start"; status=1; }
  grep -q '^blips 5$' "$log" || { echo "  FAILED: $build: not the 5 blips of the script"; status=1; }
  grep -q '^registry 2 values, longest name 5: Best=102 Plays=1$' "$log" ||
    { echo "  FAILED: $build: the registry does not hold the play count and the best score"; status=1; }
  grep -q '^icon loaded$' "$log" || { echo "  FAILED: $build: no icon"; status=1; }
}
check_log "$out/native/log.txt" Linux
check_log "$out/windows/log.txt" Windows

if [ $status = 0 ]; then
  rm -rf "$out"
  echo "${0##*/}: the two builds' frames are identical and both played their sound"
else
  echo "${0##*/}: the frames and logs are kept in $out" >&2
fi
exit $status
