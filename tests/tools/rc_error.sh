#!/bin/sh
# Builds tests/tools/rc_error, whose resource script is wrong on line 4, and passes when the
# build fails and its output names the script and the line.
# Usage: rc_error.sh SOURCE_ROOT WORK_DIR [TOOLCHAIN_FILE]
set -u
root=$1
work=$2
toolchain=${3:-}
rm -rf "$work"
set -- -S "$root/tests/tools/rc_error" -B "$work" -DGAMELAYER_ROOT="$root"
[ -n "$toolchain" ] && set -- "$@" -DCMAKE_TOOLCHAIN_FILE="$toolchain"
cmake "$@" >"$work.log" 2>&1 || { cat "$work.log"; echo "rc_error.sh: configuring failed" >&2; exit 1; }
if cmake --build "$work" >"$work.log" 2>&1; then
  cat "$work.log"
  echo "rc_error.sh: a wrong resource script was built" >&2
  exit 1
fi
if ! grep -q 'bad\.rc:4:' "$work.log"; then
  cat "$work.log"
  echo "rc_error.sh: the build failed without naming bad.rc:4" >&2
  exit 1
fi
echo "rc_error.sh: the build failed at bad.rc:4, as it should"
