#!/bin/sh
# Installs, from Debian's packages, everything the builds, the tests and the runs need.
# Usage: tools/install-deps.sh [run|test]   (run: the native program only; test: everything)
set -eu
what=${1:-test}
if [ "$(id -u)" -eq 0 ]; then SUDO=; else SUDO=sudo; fi

native="build-essential cmake pkg-config libsdl2-dev libxext-dev libfreetype-dev libfontconfig-dev
        fonts-liberation xvfb xauth xdotool imagemagick python3 python3-pil"
# The browser build: Debian's emscripten and chromium; SDL2 and FreeType are built for it from
# Debian's source packages (tools/web/build-deps.sh), which need a deb-src entry.
web="emscripten chromium dpkg-dev"
tests="googletest libgtest-dev libgmock-dev libbenchmark-dev libsdl2-ttf-dev sox openbox
       g++-mingw-w64-i686-posix mingw-w64-tools wine wine32:i386 clang xfonts-base x11-utils"
# MIDI: the synthesiser's library and a small General MIDI sound font.
tests="$tests libfluidsynth-dev timgm6mb-soundfont"

export DEBIAN_FRONTEND=noninteractive
pkgs=$native
if [ "$what" = test ]; then
  $SUDO dpkg --add-architecture i386
  pkgs="$native $tests $web"
  src=/etc/apt/sources.list.d/gamelayer-src.sources
  if [ ! -e "$src" ] && ! grep -rqs '^Types:.*deb-src\|^deb-src' /etc/apt/sources.list /etc/apt/sources.list.d/; then
    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm' \
      'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' |
      $SUDO tee "$src" >/dev/null
    $SUDO apt-get update -qq
  fi
fi
# Skip the index update and install when every package is already present.
missing=""
for p in $pkgs; do
  dpkg-query -W -f='${Status}\n' "$p" 2>/dev/null | grep -q '^install ok installed' || missing="$missing $p"
done
[ -z "$missing" ] && exit 0
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends $missing
