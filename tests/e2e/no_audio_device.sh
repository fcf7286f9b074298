#!/bin/bash
# The Linux program where no audio device can be opened (SDL_AUDIODRIVER names a driver
# SDL does not have): the one fatal box names InitDirectSound and shows on the screen with
# text in it, closing it with a key ends the program with exit code 0, and nothing the
# program started is left running.
# Usage: no_audio_device.sh PROGRAM [any|sdl|own] [KEY]   (on an X display)
#   sdl: the box must be SDL's (X core fonts on the server's font path)
#   own: the box must be the platform's own (the program runs where no zenity can be found)
#   any: either (default)
#   KEY: the key that closes the box, as xdotool names it (default Return)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
program=$(realpath "$1")
want=${2:-any}
key=${3:-Return}
[ -n "${DISPLAY:-}" ] || { echo "no_audio_device.sh: no DISPLAY" >&2; exit 2; }
command -v xwininfo >/dev/null || { echo "no_audio_device.sh: xwininfo is not installed (x11-utils)" >&2; exit 2; }
# shellcheck source=SCRIPTDIR/lib.sh
. "$here/lib.sh"
cd "$(dirname "$program")" || exit 1
err=$(mktemp)
empty=$(mktemp -d)
# SDL shows its box from a forked child of the program; the program's process group goes
# whole when this script ends, however it ends.
trap 'e2e_kill_program; rm -rf "$err" "$empty"' EXIT
extra=()
[ "$want" = own ] && extra=(PATH="$empty")  # no zenity to fall back on
e2e_start env SDL_AUDIODRIVER=no-such-driver "${extra[@]}" "$program" 2>"$err"

# The box is a top-level window named with the caption. SDL's box is made by a child process
# that xdotool's search does not see; xwininfo lists every window.
find_box() {
  xwininfo -root -tree 2>/dev/null | sed -n 's/^ *\(0x[0-9a-f]*\) "Vantor": .*/\1/p' | head -1
}
box=
for _ in $(seq 1 300); do
  e2e_running || break
  box=$(find_box)
  [ -n "$box" ] && break
  sleep 0.1
done
if [ -z "$box" ]; then
  cat "$err" >&2
  echo "no_audio_device.sh: no box named Vantor appeared" >&2
  exit 1
fi
# SDL's own box sets no WM_CLASS; the platform's box is an SDL window, which does.
if xprop -id "$box" WM_CLASS 2>/dev/null | grep -q '='; then kind=own; else kind=sdl; fi
echo "no_audio_device.sh: the box is $kind (window $box)"
if [ "$want" != any ] && [ "$want" != "$kind" ]; then
  echo "no_audio_device.sh: expected the $want box" >&2
  exit 1
fi
sleep 0.3  # the box takes input once it has drawn itself
# Text is drawn in the upper part, above the button: a blank face has one grey level.
spread=$(import -window "$box" png:- 2>/dev/null |
  convert png:- -gravity north -crop 100%x45%+0+0 +repage -colorspace gray \
    -format '%[fx:int(1000*standard_deviation)]' info: 2>/dev/null)
echo "no_audio_device.sh: grey-level spread above the button ${spread:-?}/1000"
[ "${spread:-0}" -ge 20 ] || { echo "no_audio_device.sh: the box shows no text" >&2; exit 1; }
xdotool windowfocus "$box" 2>/dev/null
xdotool key "$key" 2>/dev/null
for _ in $(seq 1 100); do
  e2e_running || break
  # Until it is gone, the box is asked again (it may not have had the focus yet).
  if [ $((_ % 20)) = 0 ] && [ -n "$(find_box)" ]; then
    xdotool windowfocus "$box" 2>/dev/null
    xdotool key --window "$box" "$key" 2>/dev/null
  fi
  sleep 0.1
done
if ! e2e_ended; then
  cat "$err" >&2
  echo "no_audio_device.sh: the program did not end after $key in its box" >&2
  exit 1
fi
left=$(e2e_leftovers)
cat "$err" >&2
if [ -n "$left" ]; then
  echo "no_audio_device.sh: left running after the program ended: $left" >&2
  exit 1
fi
[ "$exit_code" = 0 ] || { echo "no_audio_device.sh: exit code $exit_code, expected 0" >&2; exit 1; }
boxes=$(grep -c '^Vantor: ' "$err")
[ "$boxes" = 1 ] || { echo "no_audio_device.sh: $boxes boxes, expected 1" >&2; exit 1; }
grep -qx 'Vantor: Программа прервана Ошибка в InitDirectSound' "$err" ||
  { echo "no_audio_device.sh: the box does not name InitDirectSound" >&2; exit 1; }
echo "no_audio_device.sh: one box ($kind) naming InitDirectSound, closed with $key; exit code 0"
