#!/usr/bin/env bash
# Starts a virtual X display (Xvfb) in the background for the tests that run
# on a real X server, and waits for it as long as a loaded machine needs:
# for the display number Xvfb reports once it listens, then for its first
# answer, both within KW_XVFB_WAIT seconds (120 by default). Prints
# "NUMBER PID": the display :NUMBER and the server's process, which the
# caller ends.
#   StartXvfb.sh [SCREEN]          SCREEN as 1280x1024x24 (the default)
# Exit 0 with a display that answers; 77 when Xvfb is not installed; 1 when
# no server started in time (the reason on stderr): callers skip then, as a
# slow machine is no fault of the program.
set -u
screen=${1:-1280x1024x24}
wait_s=${KW_XVFB_WAIT:-120}
command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; exit 77; }

reported=$(mktemp "${TMPDIR:-/tmp}/kwxvfb-XXXXXX")
Xvfb -displayfd 5 -screen 0 "$screen" -nolisten tcp 5>"$reported" </dev/null >/dev/null 2>&1 &
pid=$!
deadline=$((SECONDS + wait_s))
give_up() {
  echo "$1" >&2
  kill "$pid" 2>/dev/null
  rm -f "$reported"
  exit 1
}
waiting() {   # false once the server is gone or the time is up
  kill -0 "$pid" 2>/dev/null || give_up "Xvfb ended before $1"
  [ "$SECONDS" -lt "$deadline" ] || give_up "Xvfb did not $1 within $wait_s s"
  sleep 0.1
}
# The number is written with its line end once the server listens.
until [ "$(wc -l <"$reported")" -ge 1 ]; do waiting "report its display"; done
number=$(head -n1 "$reported")
rm -f "$reported"
if command -v xprop >/dev/null; then
  until DISPLAY=":$number" xprop -root >/dev/null 2>&1; do waiting "answer on :$number"; done
fi
echo "$number $pid"
