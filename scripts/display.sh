# display.sh, sourced: displays for the window tests.
# start_display: when there is no display, starts a private one and exports DISPLAY.
# private_display VAR: starts a private display and sets VAR to its name (":N").
# stop_display: ends every display started here (and does nothing when none was).
# Each is an Xvfb that says when it is ready (-displayfd): no guessed sleep.
display_pids=()
private_display() {
  local fifo number=""
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  display_pids+=($!)
  read -r number <"$fifo" || true
  rm -f "$fifo"
  if [ -z "$number" ]; then
    echo "display.sh: Xvfb did not start" >&2
    return 1
  fi
  printf -v "$1" ':%s' "$number"
}
start_display() {
  [ -z "${DISPLAY:-}" ] || return 0
  private_display DISPLAY && export DISPLAY
}
stop_display() {
  local pid
  for pid in "${display_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  display_pids=()
}
