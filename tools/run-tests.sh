#!/bin/sh
# Builds everything and runs every test: first the fast suites of every build (native, the same
# under AddressSanitizer and UndefinedBehaviorSanitizer, the Windows suites under Wine, the exit
# tests under ThreadSanitizer), then the end-to-end runs of both programs on a private X server,
# then the browser build's page in headless Chromium.
# Installs what it needs first. A compiler warning fails the build. Exit code 0 when all pass.
# JOBS sets how many builds and tests run at once (default: the number of cores).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
"$root/tools/install-deps.sh" test

jobs=${JOBS:-$(nproc 2>/dev/null || echo 2)}
for preset in native asan windows; do
  cmake --preset "$preset" -DGAMELAYER_WERROR=ON >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done
# Under ThreadSanitizer the exit tests (the audio thread stopped as the process ends), the
# threads and waits of kernel32, DirectSound called from two threads beside the mixer's, and the
# present's scaler sharing bands out to its threads.
cmake --preset tsan -DGAMELAYER_WERROR=ON >/dev/null
cmake --build --preset tsan -j "$jobs" --target audio_exit game_quit conformance_kernel32_tests \
  platform_dsound_tests platform_present_tests

failed=""
run() {
  name=$1
  shift
  echo "== $name"
  "$@" || failed="$failed $name"
}
xvfb="$root/tools/with-xvfb.sh"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
run native "$xvfb" ctest --preset native -j "$jobs" -LE e2e
run asan "$xvfb" ctest --preset asan -j "$jobs" -LE e2e
run windows "$xvfb" ctest --preset windows -j "$jobs" -LE e2e -E '^Input\.'
# The keyboard and mouse tests under Wine send input through the system and read its state
# back. Once in a clean run (2026-12-25) a key's WM_KEYDOWN arrived while GetKeyState and
# GetAsyncKeyState already told it up; the cause is not known yet. These tests alone get one
# rerun; wine-run.sh names any non-zero exit code.
run windows-input "$xvfb" ctest --preset windows -R '^Input\.' --repeat until-pass:2
run tsan-exit ctest --preset tsan -R '^exit\.'
run tsan-threads ctest --preset tsan -j "$jobs" -L kernel32 \
  -R '^(Events|Waits|Threads|Mutexes|Semaphores|CriticalSections|Interlocked|ThreadLocalSlots)\.'
run tsan-dsound ctest --preset tsan -j "$jobs" -L dsound -R '^(ThreadsTest|ConcurrencyTest)\.'
run tsan-present ctest --preset tsan -j "$jobs" -L present -R '^(Workers\.|Scaler/Vectors\.Bands)'

# End to end: the real programs on the X display, one at a time.
run native-e2e "$xvfb" ctest --preset native -j "$jobs" -L e2e
run windows-e2e "$xvfb" ctest --preset windows -j "$jobs" -L e2e
# The two builds, stopped at the same frames, must show the same pixels outside the status line.
run compare "$xvfb" "$root/tests/e2e/compare_builds.sh" "$root/build/native" "$root/build/windows"

# The browser build: its pages in headless Chromium, beside the Linux build's frames. SDL2 and
# FreeType are built for it once, in build/web/deps.
if command -v emcc >/dev/null && command -v chromium >/dev/null; then
  cmake --preset web -DGAMELAYER_WERROR=ON >/dev/null
  cmake --build --preset web -j "$jobs"
  run web ctest --preset web -j 2
fi

if [ -n "$failed" ]; then
  echo "FAILED:$failed" >&2
  exit 1
fi
echo "All tests passed."
