#!/bin/sh
# Replays a recording headless and compares the screenshot the program wrote (screen.bmp) at
# chosen frames with stored pictures: a regression test of a game from one recorded run.
# Usage: replay-check.sh PROGRAM RECORDING FRAME=PICTURE.bmp [FRAME=PICTURE.bmp...]
#   FRAME  the frame after which screen.bmp must equal PICTURE, byte for byte (the last frame
#          of F12 held; gamelayer-replay RECORDING prints the frames)
#   FRAME may be "end": the picture the whole replay leaves.
# Runs the program in a scratch folder beside which its data/ is linked. Exit code 0 when
# every picture matches and the replay ends as the recorded run did; 1 when one does not;
# 2 when an argument names no file (nothing is replayed then).
set -u
[ $# -ge 3 ] || { sed -n '2,10p' "$0" >&2; exit 2; }
for file in "$1" "$2"; do
  [ -f "$file" ] || { echo "replay-check.sh: no file $file" >&2; exit 2; }
done
program=$(realpath "$1")
recording=$(realpath "$2")
shift 2
# Pictures are named from the caller's folder: each is found before the replays leave it.
given=$#
for check in "$@"; do
  case $check in
    ?*=?*) ;;
    *) echo "replay-check.sh: not FRAME=PICTURE: $check" >&2; exit 2 ;;
  esac
  picture=${check#*=}
  [ -f "$picture" ] || { echo "replay-check.sh: frame ${check%%=*}: no picture $picture" >&2; exit 2; }
  set -- "$@" "${check%%=*}=$(realpath "$picture")"
done
shift "$given"
work=$(mktemp -d "${TMPDIR:-/tmp}/replay-check.XXXXXX") || exit 1
trap 'rm -rf "$work"' EXIT
[ -d "$(dirname "$program")/data" ] && ln -s "$(dirname "$program")/data" "$work/data"
cd "$work" || exit 1
failed=0
for check in "$@"; do
  frame=${check%%=*}
  picture=${check#*=}
  rm -f screen.bmp
  if [ "$frame" = end ]; then
    GAMELAYER_REPLAY=$recording SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program"
  else
    GAMELAYER_REPLAY=$recording GAMELAYER_REPLAY_STOP=$frame SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$program"
  fi
  rc=$?
  if [ "$rc" != 0 ]; then
    echo "replay-check.sh: the replay to frame $frame ended with exit code $rc" >&2
    failed=1
  elif [ ! -f screen.bmp ]; then
    echo "replay-check.sh: frame $frame: the replay wrote no screen.bmp" >&2
    failed=1
  elif ! cmp -s screen.bmp "$picture"; then
    echo "replay-check.sh: frame $frame: screen.bmp differs from $picture" >&2
    failed=1
  else
    echo "replay-check.sh: frame $frame: screen.bmp matches $picture"
  fi
done
exit $failed
