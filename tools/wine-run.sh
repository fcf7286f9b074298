#!/bin/bash
# Runs a Windows program under Wine and exits with the program's own exit code.
# Usage: tools/wine-run.sh PROGRAM.exe [ARGS...]
#        tools/wine-run.sh --prepare   (make the prefix now; otherwise the first run does, ~10 s)
#
# Wine runs with a private 32-bit prefix and a private HOME kept under
# ${WINE_RUN_ROOT:-$HOME/.cache/starfield-wine}:
#   - the virtual desktop turned on in the registry (SetDisplayMode works there and, unlike
#     "wine explorer /desktop=...", the program's exit code is kept),
#   - ALSA's null device as the default sound device (DirectSound opens without a sound card),
#   - the debugger disabled (a crash ends the process at once), WINEDEBUG=-all.
# Without DISPLAY the run happens on a private Xvfb (tools/with-xvfb.sh).
# The working directory stays the caller's; standard input is passed on.
#
# Runs at the same time do not share a Wine: programs in one virtual desktop take the
# activation from each other (full-screen DirectDraw surfaces get lost), and one wineserver's
# desktop cannot serve two X servers. So each run takes a free "slot": a prefix of its own
# (hard links to one template prefix, made once under a lock) with its own wineserver, which
# stays warm for the next run on the same X server.
#
# Output bound for a pipe or socket (ctest, execute_process, "| tee") goes through a file
# that is followed as it grows: Wine's background processes keep the program's standard
# error open after it exits, and the reader of the pipe would wait for them.
#
# Environment:
#   WINE_RUN_ROOT     where the template, the slots and the home live
#   WINE_RUN_SLOTS    how many runs may go at once (default: number of CPUs, at least 4)
#   WINE_RUN_TIMEOUT  seconds after which the program is killed (exit code 124); 0: no limit
#   WINE_RUN_DESKTOP  virtual desktop size (default 1024x768)
#   WINE_RUN_LOCALE   the locale Wine runs in (default ru_RU.UTF-8: code page 1251)
#   WINE_RUN_PERSIST  seconds a slot's wineserver stays up after its last program (default 30)
# Exit code: the program's (modulo 256; a crash with 0xC0000005 gives 5), 124 on timeout,
# 128+n when this script gets signal n (the program is killed).
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

if [ $# -eq 0 ]; then
  echo "usage: $0 PROGRAM.exe [ARGS...]   or: $0 --prepare" >&2
  exit 2
fi
for tool in wine wineserver wineboot flock; do
  command -v $tool >/dev/null 2>&1 || { echo "wine-run.sh: $tool is not installed" >&2; exit 127; }
done

root=${WINE_RUN_ROOT:-${HOME:-/tmp}/.cache/starfield-wine}
desktop=${WINE_RUN_DESKTOP:-1024x768}
slots=${WINE_RUN_SLOTS:-$(nproc 2>/dev/null || echo 4)}
[ "$slots" -ge 4 ] 2>/dev/null || slots=4
mkdir -p "$root" || exit 1
root=$(cd "$root" && pwd)
export WINE_RUN_ROOT="$root"  # for the runs of this script started below, after HOME changes

export WINEARCH=win32
export HOME="$root/home"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="winedbg.exe=d;mscoree=d;mshtml=d"
unset WINEPREFIX XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME WINESERVER WINELOADER

# What the template was made with; when it changes, the template and the slots are made again.
# (wine.inf's time is what Wine itself compares to decide that a prefix needs updating.)
stamp="wine-run 2; $(wine --version 2>/dev/null); $(stat -c %Y /usr/share/wine/wine.inf 2>/dev/null); desktop $desktop"

# --- the template prefix, made once --------------------------------------------------------
template_ready() {
  [ -f "$root/template.stamp" ] && [ "$(cat "$root/template.stamp")" = "$stamp" ] &&
    [ -f "$HOME/.asoundrc" ]
}

make_template() {
  # Called with the lock held on fd 9. No Wine process may inherit fd 9 (9>&- below),
  # or a lingering wineserver would hold the lock for ever.
  # Whatever an interrupted attempt left running in the template goes first.
  if [ -d "$root/template" ]; then
    WINEPREFIX="$root/template" wineserver -k >/dev/null 2>&1 9>&-
    WINEPREFIX="$root/template" wineserver -w >/dev/null 2>&1 9>&-
  fi
  rm -rf "$root/template" "$root/template.stamp"
  mkdir -p "$HOME" || return 1
  printf '%s\n' 'pcm.!default { type null }' 'ctl.!default { type hw card 0 }' \
    >"$HOME/.asoundrc" || return 1
  (
    export WINEPREFIX="$root/template"
    # The prefix needs no X server; with DISPLAY empty no dialog is shown while it is made.
    export DISPLAY=
    wineboot -i &&
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f &&
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d "$desktop" /f &&
    wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f &&
    wineserver -w
  ) </dev/null >"$root/template.log" 2>&1 9>&-
  local rc=$?
  if [ $rc -ne 0 ]; then
    echo "wine-run.sh: making the Wine prefix failed ($rc); see $root/template.log" >&2
    return 1
  fi
  printf '%s\n' "$stamp" >"$root/template.stamp"
}

case $1 in
  --prepare)         # public: make the template now, waiting for anyone else making it
    exec 9>>"$root/template.lock" && flock 9 || exit 1
    template_ready || make_template
    exit ;;
  --prepare-locked)  # internal: started below with the lock already held on fd 9
    template_ready || make_template
    exit ;;
esac
if ! template_ready; then
  exec 9>>"$root/template.lock" && flock 9 || exit 1
  if ! template_ready; then
    # The template is made by a process that is neither our child nor in our session: it
    # inherits fd 9, and with it the lock, and finishes even when this run is killed (ctest
    # and execute_process kill the whole process tree on a timeout, gtest discovery after
    # 5 s); otherwise every killed attempt would start it again from the beginning.
    ( setsid "$here/wine-run.sh" --prepare-locked </dev/null >/dev/null 2>&1 & )
  fi
  exec 9>&-
  # A shared lock is granted once the maker has finished.
  exec 9>>"$root/template.lock" && flock -s 9 || exit 1
  exec 9>&-
  if ! template_ready; then
    echo "wine-run.sh: making the Wine prefix failed; see $root/template.log" >&2
    exit 1
  fi
fi

if [ -z "${DISPLAY:-}" ]; then
  exec "$here/with-xvfb.sh" "$here/wine-run.sh" "$@"
fi

# --- a slot of our own for the whole run (lock on fd 8, released when this script ends) ----
slot=
while [ -z "$slot" ]; do
  for ((i = 0; i < slots; i++)); do
    exec 8>"$root/slot$i.lock" || exit 1
    if flock -n 8; then slot=$i; break; fi
    exec 8>&-
  done
  [ -n "$slot" ] || sleep 0.1
done
export WINEPREFIX="$root/slot$slot"

stop_wineserver() {  # ends the slot's wineserver and every process it runs
  wineserver -k >/dev/null 2>&1 8>&-
  wineserver -w >/dev/null 2>&1 8>&-
}

if [ ! -f "$WINEPREFIX/.wine-run-stamp" ] || [ "$(cat "$WINEPREFIX/.wine-run-stamp")" != "$stamp" ]; then
  [ -d "$WINEPREFIX" ] && stop_wineserver
  rm -rf "$WINEPREFIX"
  # A shared lock keeps the template from being made again while it is copied.
  exec 7>>"$root/template.lock" && flock -s 7 || exit 1
  # Hard links for Wine's binaries (about 590 MB); real copies of everything else, since
  # wineserver rewrites the registry files in place.
  cp -al "$root/template" "$WINEPREFIX" || exit 1
  find "$WINEPREFIX" -type f ! \( -iname '*.dll' -o -iname '*.exe' -o -iname '*.drv' \
      -o -iname '*.sys' -o -iname '*.nls' -o -iname '*.vxd' -o -iname '*.ocx' -o -iname '*.cpl' \
      -o -iname '*.acm' -o -iname '*.tlb' -o -iname '*.ax' -o -iname '*.ds' -o -iname '*.com' \
      -o -iname '*16' \) -exec sh -c 'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} + ||
    exit 1
  exec 7>&-
  printf '%s\n' "$stamp" >"$WINEPREFIX/.wine-run-stamp"
fi

# The slot's wineserver stays warm between runs on one X server. When the X server differs
# from that of the slot's last run, the wineserver and everything it runs go first, also when
# its desktop (explorer.exe) is gone already: Wine's service processes keep the old DISPLAY,
# and one that starts the desktop again gives it the old X server, which is gone, so the
# desktop falls back to no display driver and the program's windows fail ("no driver could
# be loaded"). An X server is known by its display and its socket's inode and change time.
xsock=${DISPLAY#*:}
xsock=/tmp/.X11-unix/X${xsock%%.*}
xserver="$DISPLAY $(stat -c %d:%i:%.9Z "$xsock" 2>/dev/null)"
if [ "$(cat "$WINEPREFIX/.wine-run-display" 2>/dev/null)" != "$xserver" ]; then
  stop_wineserver
  printf '%s\n' "$xserver" >"$WINEPREFIX/.wine-run-display"
fi
# Debian's wineserver wrapper passes -p0, so an auto-started wineserver shuts Wine's services
# down about a second after the last program ends and the next start is cold (about 1-2 s
# instead of 0.03 s). Start it ourselves with a persistence; when one runs already, this is
# a no-op.
wineserver -p"${WINE_RUN_PERSIST:-30}" </dev/null >/dev/null 2>&1 8>&-

# --- the run --------------------------------------------------------------------------------
[ -e "/proc/$$/fd/0" ] || exec </dev/null
# Output bound for a pipe or socket goes through a file, followed by tail (so it still appears
# as it is written), because Wine's background processes keep the program's standard error
# open after it exits: a reader of the pipe (ctest, execute_process, "| tee") would wait for
# them. stdout and stderr that are the same pipe share one file, so their order is kept.
is_stream() { [ -p "/proc/$$/fd/$1" ] || [ -S "/proc/$$/fd/$1" ]; }
cap1=0 cap2=0
is_stream 1 && cap1=1
is_stream 2 && cap2=1
if [ $cap1 = 1 ] && [ $cap2 = 1 ] && [ "/proc/$$/fd/1" -ef "/proc/$$/fd/2" ]; then cap1=both; fi
# Per-run files live in $root/runs/PID; those of runs that were killed outright go here.
mkdir -p "$root/runs" || exit 1
for d in "$root"/runs/*; do
  [ -d "$d" ] && ! kill -0 "${d##*/}" 2>/dev/null && rm -rf "$d"
done
tmp="$root/runs/$$"
rm -rf "$tmp"
mkdir "$tmp" || exit 1
: >"$tmp/out"
: >"$tmp/err"

prog=$1
timeout=${WINE_RUN_TIMEOUT:-0}
pid=
watchdog=
relays=
finish() {  # $1: exit code
  [ -n "$watchdog" ] && kill "$watchdog" 2>/dev/null
  # shellcheck disable=SC2086
  [ -n "$relays" ] && wait $relays  # they end once they have copied everything
  [ -f "$tmp/timed-out" ] && echo "wine-run.sh: $prog still running after ${timeout}s; killed" >&2
  rm -rf "$tmp"
  exit "$1"
}
on_signal() {  # $1: exit code
  trap - INT TERM HUP
  if [ -n "$pid" ]; then
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  fi
  finish "$1"
}
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

# The program is made for Russian Windows: Wine takes its ANSI code page (1251) from the
# locale's name, which need not be installed. Set only for wine, so no shell here changes locale.
locale=${WINE_RUN_LOCALE:-ru_RU.UTF-8}
# "<&0": a background command would otherwise read /dev/null.
case $cap1$cap2 in
  both1) LC_ALL=$locale wine "$@" <&0 >"$tmp/out" 2>&1 8>&- & ;;
  11)    LC_ALL=$locale wine "$@" <&0 >"$tmp/out" 2>"$tmp/err" 8>&- & ;;
  10)    LC_ALL=$locale wine "$@" <&0 >"$tmp/out" 8>&- & ;;
  01)    LC_ALL=$locale wine "$@" <&0 2>"$tmp/err" 8>&- & ;;
  *)     LC_ALL=$locale wine "$@" <&0 8>&- & ;;
esac
pid=$!
relay() { tail -c +1 -f --pid="$pid" -s 0.05 "$1" </dev/null 8>&- & relays="$relays $!"; }
[ $cap1 != 0 ] && relay "$tmp/out"
[ $cap2 != 0 ] && [ $cap1 != both ] && relay "$tmp/err" >&2
if [ "$timeout" != 0 ]; then
  ( trap 'kill "$s"; exit 0' TERM
    sleep "$timeout" & s=$!
    wait "$s" && : >"$tmp/timed-out" && kill -KILL "$pid" ) </dev/null >/dev/null 2>&1 8>&- &
  watchdog=$!
fi
wait "$pid" 2>/dev/null  # (no "Killed" notice from the shell)
rc=$?
pid=
if [ -f "$tmp/timed-out" ]; then
  rc=124
elif [ "$rc" != 0 ]; then
  # Said here, so that a failed test's output shows how its process ended even where the
  # program's own output looks complete.
  # Above 128 the code may also be a signal that ended Wine's process (139: SIGSEGV, a crash
  # outside the program's exception handling).
  sig=
  [ "$rc" -gt 128 ] && sig=$(kill -l $((rc - 128)) 2>/dev/null) && sig=" (128 + SIG$sig)"
  echo "wine-run.sh: $prog exited with code $rc$sig" >&2
fi
finish "$rc"
