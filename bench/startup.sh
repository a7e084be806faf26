#!/usr/bin/env bash
# startup.sh: builds the Windows build and runs the start-up benchmark under Wine (the
# shown window, the filled tree and the bare registry pass at 30,000 classes), on a private
# Xvfb display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_ROOT:-$root/build}/windows
TESSALINE_BUILD_ROOT=$(dirname "$build") bash "$root/scripts/build.sh" windows
source "$root/scripts/display.sh"
trap stop_display EXIT
start_display
"$root/scripts/wine-run.sh" "$build/wineprefix" "$build/bench/startup_bench.exe" </dev/null
