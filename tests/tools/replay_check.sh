#!/bin/sh
# tools/replay-check.sh against a stand-in program that writes a known screen.bmp: pictures
# named relative to the caller's folder are found, a picture that differs fails, a missing
# picture or a replay that wrote none is named as such and never as a difference.
# Usage: replay_check.sh REPOSITORY SCRATCH_DIR
set -u
check=$1/tools/replay-check.sh
work=$2
rm -rf "$work"
mkdir -p "$work/game/data" "$work/pictures"
# The stand-in: screen.bmp says where the replay stopped; a recording that says "silent"
# writes none; it must run beside the program's data/.
cat > "$work/game/game" <<'SH'
#!/bin/sh
[ -d data ] || { echo "no data/ in $(pwd)" >&2; exit 9; }
grep -q silent "$GAMELAYER_REPLAY" && exit 0
echo "frame ${GAMELAYER_REPLAY_STOP:-end}" > screen.bmp
SH
chmod +x "$work/game/game"
echo run > "$work/run.rec"
echo silent > "$work/silent.rec"
echo "frame 5" > "$work/pictures/shot5.bmp"
echo "frame end" > "$work/pictures/last shot.bmp"

failures=0
# expect CODE WORDS -- ARGUMENTS...: the exit code and words its output holds.
expect() {
  code=$1 words=$2
  shift 3
  out=$(cd "$work" && "$check" "$@" 2>&1)
  rc=$?
  if [ "$rc" != "$code" ] || ! printf '%s\n' "$out" | grep -q -- "$words"; then
    echo "FAIL: replay-check.sh $*: exit code $rc (expected $code), output:" >&2
    printf '%s\n' "$out" >&2
    failures=$((failures + 1))
  elif ! expr "$words" : '.*differs' >/dev/null && printf '%s\n' "$out" | grep -q differs; then
    echo "FAIL: replay-check.sh $*: reported a difference: $out" >&2
    failures=$((failures + 1))
  fi
}
expect 0 "frame 5: screen.bmp matches" -- game/game run.rec 5=pictures/shot5.bmp "end=pictures/last shot.bmp"
expect 1 "frame 5: screen.bmp differs" -- game/game run.rec "5=pictures/last shot.bmp"
expect 2 "no picture pictures/shot6.bmp" -- game/game run.rec 5=pictures/shot5.bmp 6=pictures/shot6.bmp
expect 1 "frame 5: the replay wrote no screen.bmp" -- game/game silent.rec 5=pictures/shot5.bmp
expect 2 "no file missing.rec" -- game/game missing.rec 5=pictures/shot5.bmp
[ "$failures" = 0 ] || exit 1
echo "replay_check.sh: all cases as expected"
