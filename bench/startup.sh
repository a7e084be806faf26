#!/usr/bin/env bash
# startup.sh: builds the Windows build and runs the start-up benchmark under Wine, on a
# private Xvfb display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_ROOT:-$root/build}/windows
TESSALINE_BUILD_ROOT=$(dirname "$build") bash "$root/scripts/build.sh" windows
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((90 + RANDOM % 100))
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null' EXIT
  sleep 1
fi
"$root/scripts/wine-run.sh" "$build/wineprefix" "$build/bench/startup_bench.exe" </dev/null
