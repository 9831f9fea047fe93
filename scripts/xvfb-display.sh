# Sourced by the scripts that need a virtual display of their own (tests and benchmarks); safe
# under set -eu.
# start_xvfb FOLDER: starts Xvfb on a free display, waits until it answers, and sets DISPLAY and
# XVFB_PID. stop_xvfb ends it and waits until it is gone.
# The display number is picked at random, not the lowest free one (as -displayfd does): a server
# that is ending gives up its number before it removes its socket, so a new server on the same
# number can lose its socket to the old one. A number already taken makes the server end at once;
# then another number is tried.
start_xvfb() {
  local folder=$1 try number
  for try in $(seq 20); do
    number=$((100 + RANDOM % 900))
    [ -e "/tmp/.X$number-lock" ] && continue
    # -noreset: a server resets when its last client leaves (the check below is one), and a
    # program that connects during the reset is refused.
    Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp -noreset 2> "$folder/xvfb.log" &
    XVFB_PID=$!
    for _ in $(seq 300); do
      kill -0 "$XVFB_PID" 2> /dev/null || break
      if xdpyinfo -display ":$number" > /dev/null 2>&1; then
        export DISPLAY=":$number"
        return 0
      fi
      sleep 0.1
    done
    stop_xvfb
  done
  cat "$folder/xvfb.log" >&2
  return 1
}

stop_xvfb() {
  [ -n "${XVFB_PID:-}" ] || return 0
  kill "$XVFB_PID" 2> /dev/null || true
  wait "$XVFB_PID" 2> /dev/null || true
  XVFB_PID=
}
