#!/bin/sh
# CPack's zip of the Windows build holds starfield.exe and data/ at its top, and nothing else.
# Usage: package_zip.sh LAYER_BUILD_DIR OUT_DIR
set -eu
rm -rf "$2"
(cd "$1" && cpack -G ZIP -B "$2" >/dev/null)
zip=$(ls "$2"/*.zip)
python3 - "$zip" <<'PY'
import sys, zipfile
names = sorted(n for n in zipfile.ZipFile(sys.argv[1]).namelist() if not n.endswith("/"))
expected = ["data/palette.bmp", "data/star.bmp", "starfield.exe"]
if names != expected:
    sys.exit("zip holds %s, expected %s" % (names, expected))
PY
