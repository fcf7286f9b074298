#!/bin/bash
# Measures whole programs on one private X server (1024x768), in rounds that interleave every
# run, so that a loaded machine weighs on all of them alike: the scroll game (bench/programs:
# every pixel changes each frame) at 8, 16 and 32 bits and the star field (the capture program,
# tests/capture), each on the Linux build full screen, in a window and headless (SDL's dummy
# video driver) and on the Windows build under Wine; and the scroll game's scene on plain SDL2
# (scroll_sdl) at 16 and 32 bits full screen, windowed and headless. Prints, over the rounds,
# the min and median of each frame time, of each ratio taken within a round, and of the time
# from just before a program is started to the end of its first frame.
# Usage: tools/bench-programs.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [ROUNDS [FRAMES]]
#   ROUNDS  rounds of every run (default 3)
#   FRAMES  frames a run of the scroll game (default 600; the star field runs 1001)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
[ $# -ge 2 ] || { echo "usage: $0 NATIVE_BUILD_DIR WINDOWS_BUILD_DIR [ROUNDS [FRAMES]]" >&2; exit 2; }
if [ -z "${BENCH_PROGRAMS_XVFB:-}" ]; then
  BENCH_PROGRAMS_XVFB=1 XVFB_SCREEN=1024x768x24 exec "$here/with-xvfb.sh" "$0" "$@"
fi
native=$(realpath "$1")
windows=$(realpath "$2")
rounds=${3:-3}
frames=${4:-600}
field_frames=1001
for f in "$native/bench/programs/scroll_game" "$native/bench/programs/scroll_sdl" \
         "$native/tests/capture" "$windows/bench/programs/scroll_game.exe" "$windows/tests/capture.exe"; do
  [ -e "$f" ] || { echo "bench-programs.sh: no $f" >&2; exit 2; }
done
results=$(mktemp) || exit 1
trap 'rm -f "$results"' EXIT

field() {  # name text: the number after "name " in a program's report
  sed -n "s/.*\b$1 \([0-9.]*\).*/\1/p" <<<"$2" | head -1
}
# One run: records "<key>.frame", "<key>.start" (and for the scroll game "<key>.memcpy").
record() {  # key kind command...
  local key=$1 kind=$2 t0 out
  shift 2
  t0=$(date +%s%3N)
  out=$("$@" 2>/dev/null) || { echo "bench-programs.sh: $key failed" >&2; return 1; }
  local first
  first=$(field first_frame_ms "$out")
  echo "$key.start $((${first%.*} - t0))" >>"$results"
  if [ "$kind" = field ]; then
    awk -v fps="$(field fps "$out")" -v k="$key" 'BEGIN { printf "%s.frame %.4f\n", k, 1000 / fps }' >>"$results"
  else
    echo "$key.frame $(field frame_median_ms "$out")" >>"$results"
    echo "$key.memcpy $(field memcpy_median_ms "$out")" >>"$results"
  fi
}
linux() {  # mode program args...: mode full, window or headless
  local mode=$1 dir
  shift
  dir=$(dirname "$1")
  case $mode in
    full) (cd "$dir" && env -u SDL_VIDEODRIVER GAMELAYER_WINDOWED=0 SDL_AUDIODRIVER=dummy "$@") ;;
    window) (cd "$dir" && env -u SDL_VIDEODRIVER GAMELAYER_WINDOWED=1 SDL_AUDIODRIVER=dummy "$@") ;;
    headless) (cd "$dir" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$@") ;;
  esac
}
sdl() {  # mode bits
  local program=$native/bench/programs/scroll_sdl
  case $1 in
    full) env -u SDL_VIDEODRIVER "$program" "$2" "$frames" ;;
    window) env -u SDL_VIDEODRIVER "$program" "$2" "$frames" --windowed ;;
    headless) SDL_VIDEODRIVER=dummy "$program" "$2" "$frames" ;;
  esac
}
wine() {  # program args...
  (cd "$(dirname "$1")" && "$here/wine-run.sh" "$@")
}

# Warm-up: the Wine prefix and wineserver, the file cache.
wine "$windows/tests/capture.exe" 1 >/dev/null || { echo "bench-programs.sh: the Windows capture does not run" >&2; exit 1; }
linux full "$native/tests/capture" 1 >/dev/null || { echo "bench-programs.sh: the Linux capture does not run" >&2; exit 1; }

for ((round = 1; round <= rounds; round++)); do
  echo "round $round of $rounds" >&2
  for bits in 8 16 32; do
    for mode in full window headless; do
      record "scroll$bits.$mode" scroll linux $mode "$native/bench/programs/scroll_game" "$bits" "$frames"
      if [ $bits != 8 ]; then record "sdl$bits.$mode" scroll sdl $mode $bits; fi
    done
    record "scroll$bits.wine" scroll wine "$windows/bench/programs/scroll_game.exe" "$bits" "$frames"
  done
  for mode in full window headless; do
    record "field.$mode" field linux $mode "$native/tests/capture" $field_frames --timing
  done
  record "field.wine" field wine "$windows/tests/capture.exe" $field_frames --timing
  # The round's ratios.
  awk -v r="$round" '
    { v[$1] = $2 }
    END {
      for (b = 8; b <= 32; b *= 2) {
        s = "scroll" b
        ratio["full screen " b " bits: Linux / Wine"] = v[s ".full.frame"] / v[s ".wine.frame"]
        if (b != 8)
          for (m = 0; m < 3; m++) {
            mode = m == 0 ? "full" : m == 1 ? "window" : "headless"
            ratio[mode " " b " bits: Linux / plain SDL2"] = v[s "." mode ".frame"] / v["sdl" b "." mode ".frame"]
          }
      }
      ratio["headless 16 bits: Linux / memcpy of 800x600x2"] = v["scroll16.headless.frame"] / v["scroll16.headless.memcpy"]
      ratio["star field full screen: Linux / Wine"] = v["field.full.frame"] / v["field.wine.frame"]
      ratio["star field headless: Linux / memcpy of 800x600x2"] = v["field.headless.frame"] / v["scroll16.headless.memcpy"]
      for (b = 8; b <= 32; b *= 2)
        for (m = 0; m < 2; m++) {
          mode = m == 0 ? "full" : "window"
          ratio["start-up " b " bits " mode ": Linux / Wine"] = v["scroll" b "." mode ".start"] / v["scroll" b ".wine.start"]
        }
      ratio["start-up star field full: Linux / Wine"] = v["field.full.start"] / v["field.wine.start"]
      ratio["start-up star field window: Linux / Wine"] = v["field.window.start"] / v["field.wine.start"]
      for (k in ratio) printf "ratio:%s\t%.4f\n", k, ratio[k]
    }' <(grep -v "^ratio:" "$results") >"$results.round"
  cat "$results.round" >>"$results"
  rm -f "$results.round"
done

# Min and median over the rounds.
awk -F'\t' '
  /^ratio:/ { k = substr($1, 7); n[k]++; x[k, n[k]] = $2; next }
  { split($0, p, " "); k = p[1]; n[k]++; x[k, n[k]] = p[2] }
  END {
    for (k in n) {
      m = n[k]
      for (i = 1; i <= m; i++) a[i] = x[k, i] + 0
      for (i = 2; i <= m; i++) for (j = i; j > 1 && a[j - 1] > a[j]; j--) { t = a[j]; a[j] = a[j - 1]; a[j - 1] = t }
      printf "%-52s %10.4f %10.4f\n", k, a[1], a[int((m + 1) / 2)]
    }
  }' "$results" | sort >"$results.sorted"
printf "%-52s %10s %10s   (%s rounds, interleaved)\n" "" min median "$rounds"
echo "frame times, ms (.frame), start to first frame, ms (.start), memcpy of the frame, ms:"
grep -v ': ' "$results.sorted"
echo "ratios, each taken within a round:"
grep ': ' "$results.sorted"
rm -f "$results.sorted"
