#!/bin/bash
# Runs a command with DISPLAY set to a private Xvfb server and exits with the command's code.
# Usage: tools/with-xvfb.sh COMMAND [ARGS...]
#   XVFB_SCREEN   screen geometry (default 1024x768x24)
#   XVFB_TIMEOUT  seconds to wait for the server to come up (default 20)
#   XVFB_ARGS     further arguments for Xvfb, split at spaces ("-fp built-ins": a font path
#                 without the X core fonts of the machine)
# The server picks a free display number itself (-displayfd), so any number of these can
# run at once. It is killed when the command ends, also when this script is interrupted.
set -u
if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARGS...]" >&2
  exit 2
fi
command -v Xvfb >/dev/null 2>&1 || { echo "with-xvfb.sh: Xvfb is not installed (package xvfb)" >&2; exit 127; }

screen=${XVFB_SCREEN:-1024x768x24}
timeout=${XVFB_TIMEOUT:-20}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 1
xvfb_pid=
child=

cleanup() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  rm -rf "$tmp"
}
on_signal() {
  [ -n "$child" ] && kill -TERM "$child" 2>/dev/null
  [ -n "$child" ] && wait "$child" 2>/dev/null
  cleanup
  trap - EXIT
  exit "$1"
}
trap cleanup EXIT
trap 'on_signal 130' INT
trap 'on_signal 143' TERM
trap 'on_signal 129' HUP

# Xvfb writes the display number to fd 3 once it accepts connections. The file exists before
# Xvfb starts: the background job opens it only when it runs, and a read before that would
# report the missing file ("display: No such file or directory") on standard error.
: >"$tmp/display" || exit 1
# shellcheck disable=SC2086
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset ${XVFB_ARGS:-} \
  3>>"$tmp/display" >"$tmp/log" 2>&1 </dev/null &
xvfb_pid=$!

display=
deadline=$(( $(date +%s) + timeout ))
while :; do
  if read -r display 2>/dev/null <"$tmp/display" && [ -n "$display" ]; then
    break
  fi
  if ! kill -0 "$xvfb_pid" 2>/dev/null; then
    echo "with-xvfb.sh: Xvfb exited before it was ready:" >&2
    cat "$tmp/log" >&2
    xvfb_pid=
    exit 1
  fi
  if [ "$(date +%s)" -ge "$deadline" ]; then
    echo "with-xvfb.sh: Xvfb not ready after ${timeout}s:" >&2
    cat "$tmp/log" >&2
    exit 1
  fi
  sleep 0.02
done

export DISPLAY=":$display"
unset XAUTHORITY
# The command runs in the background so that a signal to this script reaches the trap at once.
"$@" <&0 &
child=$!
wait "$child"
rc=$?
# wait returns >128 when a trapped signal interrupted it; the trap has then exited already.
child=
exit "$rc"
