#!/bin/sh
# Builds everything and runs every test: the native suites, the same under AddressSanitizer and
# UndefinedBehaviorSanitizer, the Windows suites under Wine, and the end-to-end runs of both
# programs on a private X server. Installs what it needs first. Exit code 0 when all pass.
# JOBS sets how many builds and tests run at once (default: the number of cores).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh" test

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
for preset in native asan windows; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

failed=""
run() {
  name=$1
  shift
  echo "== $name"
  "$@" || failed="$failed $name"
}
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
run native "$root/tools/with-xvfb.sh" ctest --preset native -j "$jobs"
run asan "$root/tools/with-xvfb.sh" ctest --preset asan -j "$jobs" -LE e2e
run windows "$root/tools/with-xvfb.sh" ctest --preset windows -j "$jobs" -E '^Input\.'
# The keyboard and mouse tests under Wine send input through the system and read its state
# back. Once in a clean run (2026-12-25) a key's WM_KEYDOWN arrived while GetKeyState and
# GetAsyncKeyState already told it up; the cause is not known yet. These tests alone get one
# rerun; wine-run.sh names any non-zero exit code.
run windows-input "$root/tools/with-xvfb.sh" ctest --preset windows -R '^Input\.' --repeat until-pass:2
# The two builds, stopped at the same frames, must show the same pixels outside the status line.
run compare "$root/tools/with-xvfb.sh" "$root/tests/e2e/compare_builds.sh" "$root/build/native" "$root/build/windows"

if [ -n "$failed" ]; then
  echo "FAILED:$failed" >&2
  exit 1
fi
echo "All tests passed."
