# shellcheck shell=bash
# Steps the end-to-end scripts share when they drive a program on the X display: start it,
# find its window, press Escape, wait for its end, and leave nothing running when a run fails.
# Sourced by bash scripts: . "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
#
# The program's process id is program_pid until its end is collected. SIGTERM only asks the
# program to close (and one held in a message box stays), so what is left at exit is killed:
# a native program leads a process group of its own, which goes whole with SIGKILL (SDL's
# message box is a forked child that would outlive the program and hold the script's output
# open); a Windows program runs through wine-run.sh, which gets SIGTERM to end what it started
# itself, then SIGKILL after five seconds.

program_pid=
program_group=
program_wine=0
exit_code=

# e2e_start COMMAND...: starts a native program (COMMAND may begin with env) in the background,
# as the leader of a process group of its own.
e2e_start() {
  setsid "$@" &
  program_pid=$!
  program_group=$program_pid
  program_wine=0
}

# e2e_start_wine PROGRAM.exe [ARGS...]: starts a Windows program under Wine in the background.
e2e_start_wine() {
  "$(dirname "${BASH_SOURCE[0]}")/../../tools/wine-run.sh" "$@" &
  program_pid=$!
  program_group=
  program_wine=1
}

e2e_running() { [ -n "$program_pid" ] && kill -0 "$program_pid" 2>/dev/null; }

# e2e_find_window TENTHS: waits up to TENTHS tenths of a second for a visible window named
# "game" and sets window. Returns 1 when none appeared or the program ended first.
e2e_find_window() {
  window=
  for _ in $(seq 1 "$1"); do
    e2e_running || return 1
    window=$(xdotool search --onlyvisible --name '^game$' 2>/dev/null | head -1)
    [ -n "$window" ] && return 0
    sleep 0.1
  done
  return 1
}

# Escape held for a moment, as a player presses it, to whatever window has the focus.
e2e_press_escape() {
  xdotool keydown Escape
  sleep 0.2
  xdotool keyup Escape
}

# Whether the program has ended; once it has, exit_code is its exit code.
e2e_ended() {
  e2e_running && return 1
  if [ -n "$program_pid" ]; then
    wait "$program_pid"
    exit_code=$?
    program_pid=
  fi
  return 0
}

# e2e_wait_end TENTHS: waits up to TENTHS tenths of a second for the program to end (setting
# exit_code). Returns 1 while it still runs.
e2e_wait_end() {
  for _ in $(seq 1 "$1"); do
    e2e_ended && return 0
    sleep 0.1
  done
  e2e_ended
}

# What is left of the program's process group once the program has ended, one process a line.
e2e_leftovers() { [ -n "$program_group" ] && pgrep -a -g "$program_group"; }

# Ends whatever is left of the program (see above). The scripts' exit traps call it.
e2e_kill_program() {
  if [ -n "$program_pid" ] && [ "$program_wine" = 1 ]; then
    kill "$program_pid" 2>/dev/null
    for _ in $(seq 1 50); do
      e2e_running || break
      sleep 0.1
    done
  fi
  [ -n "$program_group" ] && kill -KILL -- "-$program_group" 2>/dev/null
  [ -n "$program_pid" ] && kill -KILL "$program_pid" 2>/dev/null
  [ -n "$program_pid" ] && wait "$program_pid" 2>/dev/null
  program_pid=
  program_group=
  return 0
}

# e2e_fail MESSAGE: names the script and the failure on standard error and exits with code 1;
# the exit trap ends the program.
e2e_fail() {
  echo "${0##*/}: $*" >&2
  exit 1
}

trap e2e_kill_program EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
