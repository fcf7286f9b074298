#!/bin/bash
# Runs the capture program of the Linux build (headless) and of the Windows build (under Wine)
# to the same frames and compares their screenshots in every pixel, the status line included.
# The first frame shows the frame rate as 000 on both builds and must be identical throughout;
# later frames show the rate each build measured on its own clock, so there the status line's
# differing pixels are counted and reported, and only pixels elsewhere fail the comparison.
# Usage: compare_builds.sh NATIVE_BUILD_DIR WINDOWS_BUILD_DIR
# Without DISPLAY the Windows run gets a private Xvfb. Exit code 0 when every pair matches.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tools=$here/../../tools
[ $# -eq 2 ] || { echo "usage: $0 NATIVE_BUILD_DIR WINDOWS_BUILD_DIR" >&2; exit 2; }
native=$(realpath "$1")/tests
windows=$(realpath "$2")/tests
[ -x "$native/capture" ] || { echo "compare_builds.sh: no $native/capture" >&2; exit 2; }
[ -f "$windows/capture.exe" ] || { echo "compare_builds.sh: no $windows/capture.exe" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ]; then
  exec "$tools/with-xvfb.sh" "$0" "$@"
fi

# The first frame, a growing field, the peak, the empty frame of the cycle and the one after.
frames=(1 400 1001 2002 2003)
shots=()
for f in "${frames[@]}"; do shots+=(--shot "$f" "compare-$f.bmp"); done
last=${frames[-1]}
out=$(mktemp -d "${TMPDIR:-/tmp}/compare-builds.XXXXXX") || exit 1

run() {  # name dir command...: runs a capture in its folder, moves its shots to $out/name-N.bmp
  local name=$1 dir=$2
  shift 2
  (cd "$dir" && rm -f compare-*.bmp && "$@" "$last" "${shots[@]}") || {
    echo "compare_builds.sh: the $name capture failed" >&2
    return 1
  }
  for f in "${frames[@]}"; do mv "$dir/compare-$f.bmp" "$out/$name-$f.bmp" || return 1; done
}
run native "$native" env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ./capture || exit 1
run windows "$windows" "$tools/wine-run.sh" ./capture.exe || exit 1

status=0
for f in "${frames[@]}"; do
  echo "frame $f:"
  may_differ=--status-may-differ
  [ "$f" = 1 ] && may_differ=
  python3 "$here/compare_screenshots.py" $may_differ "$out/native-$f.bmp" "$out/windows-$f.bmp" || status=1
done
if [ $status = 0 ]; then
  rm -rf "$out"
  echo "compare_builds.sh: the two builds' frames are identical apart from the frame-rate figures"
else
  echo "compare_builds.sh: the screenshots are kept in $out" >&2
fi
exit $status
