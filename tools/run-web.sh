#!/bin/sh
# Builds the star field's page (the web preset: Debian's emscripten; SDL2 and FreeType built
# once from Debian's source packages), serves it on 127.0.0.1 and prints its address; Ctrl+C
# stops the server. `tools/run-web.sh --zip` makes build/web/starfield-web.zip instead: the
# page's files, which any static host can serve.
# Settings come from the query string: http://127.0.0.1:8000/starfield.html?scale=integer&max_fps=60
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
command -v emcc >/dev/null && command -v chromium >/dev/null || "$root/tools/install-deps.sh" test
cmake --preset web >/dev/null
cmake --build --preset web -j "${JOBS:-4}" --target starfield
web=$root/build/web
files="starfield.html starfield.js starfield.wasm starfield.data page.js data"
if [ "${1:-}" = --zip ]; then
  rm -f "$web/starfield-web.zip"
  (cd "$web" && python3 -m zipfile -c starfield-web.zip $files)
  echo "run-web.sh: $web/starfield-web.zip (open starfield.html where it is served)"
  exit 0
fi
port=${PORT:-8000}
echo "run-web.sh: the star field is at http://127.0.0.1:$port/starfield.html"
exec python3 -m http.server --bind 127.0.0.1 --directory "$web" "$port"
