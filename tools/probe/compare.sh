#!/bin/bash
# Runs the conformance probe of both builds and counts the lines that differ.
# Usage: tools/probe/compare.sh NATIVE-BUILD-DIR WINDOWS-BUILD-DIR [OUTPUT-DIR]
# The native probe runs on SDL's dummy video driver when there is no display; the Windows
# probe runs under tools/wine-run.sh. Lines are "case: result"; a case present on one side
# only counts as differing. Prints each differing case (Linux first, then Wine) and the count.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ $# -lt 2 ]; then
  echo "usage: $0 NATIVE-BUILD-DIR WINDOWS-BUILD-DIR [OUTPUT-DIR]" >&2
  exit 2
fi
native=$1/tools/probe/conformance_probe
windows=$2/tools/probe/conformance_probe.exe
out=${3:-$(mktemp -d)}
mkdir -p "$out"
for f in "$native" "$windows"; do
  [ -x "$f" ] || [ -f "$f" ] || { echo "compare.sh: $f not built" >&2; exit 2; }
done

if [ -n "${DISPLAY:-}" ]; then
  "$native" >"$out/linux.txt" || { echo "compare.sh: the native probe failed" >&2; exit 1; }
else
  SDL_VIDEODRIVER=dummy "$native" >"$out/linux.txt" || { echo "compare.sh: the native probe failed" >&2; exit 1; }
fi
"$here/../wine-run.sh" "$windows" | tr -d '\r' >"$out/wine.txt"
[ "${PIPESTATUS[0]}" -eq 0 ] || { echo "compare.sh: the Windows probe failed" >&2; exit 1; }

python3 - "$out/linux.txt" "$out/wine.txt" <<'PY'
import sys

def cases(path):
    result = {}
    order = []
    for line in open(path, encoding="latin-1"):
        line = line.rstrip("\n")
        if not line:
            continue
        name, _, value = line.partition(": ")
        if name not in result:
            order.append(name)
        result[name] = value
    return result, order

linux, order = cases(sys.argv[1])
wine, wine_order = cases(sys.argv[2])
order += [n for n in wine_order if n not in linux]
differing = 0
for name in order:
    a, b = linux.get(name), wine.get(name)
    if a != b:
        differing += 1
        print(f"{name}\n  linux: {a if a is not None else '(missing)'}\n  wine:  {b if b is not None else '(missing)'}")
print(f"{differing} of {len(order)} lines differ")
PY
