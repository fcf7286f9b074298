#!/bin/sh
# CPack's zip of the Windows build holds bin/starfield.exe and its data in bin/data/, and
# nothing else; unpacked, the program runs from its folder to its first frame and ends with
# Escape.
# Usage: package_zip.sh LAYER_BUILD_DIR OUT_DIR
set -eu
rm -rf "$2"
(cd "$1" && cpack -G ZIP -B "$2" >/dev/null)
zip=$(ls "$2"/*.zip)
python3 - "$zip" "$2/unpacked" <<'PY'
import sys, zipfile
archive = zipfile.ZipFile(sys.argv[1])
names = sorted(n for n in archive.namelist() if not n.endswith("/"))
expected = ["bin/data/palette.bmp", "bin/data/star.bmp", "bin/starfield.exe"]
if names != expected:
    sys.exit("zip holds %s, expected %s" % (names, expected))
archive.extractall(sys.argv[2])
PY
exec "$(dirname "$0")/../../tools/drive-program.sh" "$2/unpacked/bin/starfield.exe"
