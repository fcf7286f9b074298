#!/bin/sh
# Builds the fuzz preset (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs every fuzz target for the given time, all at once, each from its committed seed corpus
# (fuzz/corpus/<target>/ or fuzz/corpus/<target>_fuzz/) into a working corpus under the output folder, which later runs
# continue from. Prints the executions, the coverage reached and the edges covered in each
# reader function. Exit code 1 when a target found a crash (its input is in the output folder).
# Usage: tools/run-fuzz.sh [SECONDS]      (default 60 per target)
#   FUZZ_TARGETS  targets to run (default: every fuzz/*_fuzz.cpp, e.g. "bitmap wave_file")
#   FUZZ_JOBS     worker processes per target: "N" for all, "target=N" for one (default 1)
#   FUZZ_OUT      output folder (default build/fuzz/runs)
#   FUZZ_NO_BUILD set to 1 to skip the build
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
out=${FUZZ_OUT:-$root/build/fuzz/runs}
cd "$root"

if [ "${FUZZ_NO_BUILD:-0}" != 1 ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j 6
fi
bin=$root/build/fuzz/fuzz
targets=${FUZZ_TARGETS:-$(for f in "$root"/fuzz/*_fuzz.cpp; do basename "$f" _fuzz.cpp; done)}

jobs_for() {
  n=1
  for word in ${FUZZ_JOBS:-1}; do
    case $word in
      "$1"=*) n=${word#*=} ;;
      *=*) ;;
      *) n=$word ;;
    esac
  done
  echo "$n"
}

# Inputs are written to files: put them on a memory file system where there is one.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"

pids=""
for t in $targets; do
  [ -x "$bin/${t}_fuzz" ] || { echo "run-fuzz.sh: no fuzz target $t" >&2; exit 2; }
  dir=$out/$t
  seeds=$root/fuzz/corpus/$t
  [ -d "$seeds" ] || seeds=$root/fuzz/corpus/${t}_fuzz
  [ -d "$seeds" ] || { echo "run-fuzz.sh: no seed corpus for $t" >&2; exit 2; }
  mkdir -p "$dir/corpus"
  rm -f "$dir"/fuzz-*.log "$dir/run.log"
  n=$(jobs_for "$t")
  echo "== $t: $n worker(s), ${seconds} s"
  (
    cd "$dir"
    set -- -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 -artifact_prefix="$dir/"
    if [ "$n" -gt 1 ]; then set -- "$@" -jobs="$n" -workers="$n"; fi
    exec "$bin/${t}_fuzz" "$@" "$dir/corpus" "$seeds" >"$dir/run.log" 2>&1
  ) &
  pids="$pids $!"
done
status=0
for p in $pids; do wait "$p" || status=1; done

# Executions: the final stats of every worker. Coverage: one pass over the working corpus.
echo
printf '%-12s %14s %8s %8s  %s\n' target executions cov ft crashes
for t in $targets; do
  dir=$out/$t
  # With several workers run.log repeats their logs: count those alone.
  logs=$dir/run.log
  if ls "$dir"/fuzz-*.log >/dev/null 2>&1; then logs=$(ls "$dir"/fuzz-*.log); fi
  runs=$(cat $logs | sed -n 's/^stat::number_of_executed_units: *//p' | awk '{s += $1} END {print s + 0}')
  crashes=$(ls "$dir" | grep -c -E '^(crash|leak|timeout|oom)-' || true)
  seeds=$root/fuzz/corpus/$t
  [ -d "$seeds" ] || seeds=$root/fuzz/corpus/${t}_fuzz
  "$bin/${t}_fuzz" -runs=0 -max_len=4096 -print_coverage=1 "$dir/corpus" "$seeds" \
    >"$dir/coverage.log" 2>&1 || true
  cov=$(sed -n 's/.*INITED cov: \([0-9]*\) ft: \([0-9]*\).*/\1 \2/p' "$dir/coverage.log" | tail -1)
  printf '%-12s %14s %8s %8s  %s\n' "$t" "$runs" ${cov:-? ?} "$crashes"
  [ "$crashes" -eq 0 ] || status=1
done
echo
echo "Edges covered in each reader's functions (covered/total, from the working corpus):"
for t in $targets; do
  case $t in
    bitmap) functions='LoadBitmapSurface|HoldsWhatTheHeaderDescribes|StretchDIBits' ;;
    palette) functions='CreateDirectDrawPalette' ;;
    bitmap_size) functions='ReadBitmapSize' ;;
    wave_file) functions='WaveFile::|FindChunks' ;;
    *) functions="^COVERED_FUNC.* $root/(app|display|input|sound|platform)/" ;;  # the layer's and platform's own
  esac
  echo "  $t:"
  grep -E '^(UN)?COVERED_FUNC' "$out/$t/coverage.log" 2>/dev/null | grep -E "$functions" |
    sed 's/(anonymous namespace):://g' | sed -n 's/^[A-Z_]*: hits: [0-9]* edges: \([0-9]*\/[0-9]*\) \([^(]*\).*/    \1  \2/p' | sort -u -k2
done
exit $status
