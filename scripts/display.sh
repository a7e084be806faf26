# display.sh, sourced: start_display gives the window tests a display. When there is none it
# starts a private Xvfb, waits until it is ready (-displayfd) and exports DISPLAY; stop_display
# ends that Xvfb again (and does nothing when none was started).
display_pid=""
start_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  local fifo number=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  display_pid=$!
  read -r number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "display.sh: Xvfb did not start" >&2
    return 1
  fi
  export DISPLAY=:$number
}
stop_display() {
  [ -z "$display_pid" ] || kill "$display_pid" 2>/dev/null || true
}
