#!/bin/sh
# Runs a test program with TEST_SMALL_DISK naming a folder on a 2 MiB tmpfs, mounted in a
# mount namespace of its own. Exit code 77 (skipped) where no such file system can be made.
# Usage: small_disk.sh PROGRAM [ARGUMENTS...]
set -u
unshare -rm true 2>/dev/null || { echo "small_disk.sh: no private mount namespace here" >&2; exit 77; }
folder=$(mktemp -d)
unshare -rm sh -c 'mount -t tmpfs -o size=2m tmpfs "$0" || exit 77; TEST_SMALL_DISK="$0" "$@"' "$folder" "$@"
rc=$?
rmdir "$folder"
exit $rc
