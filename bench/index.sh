#!/usr/bin/env bash
# index.sh [rounds]: builds both Windows builds and runs, under Wine over each build's own
# prefix: the first index of the registry next to a bare pass over its libraries, one
# inspection while indexing runs next to it alone (index_bench), and the longest wait of a
# message sent every 20 ms to the real window while it indexes, next to its waits after
# (index_wait_probe), and a start with the saved index next to
# the first index (saved_index_bench), on a private Xvfb display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
TESSALINE_BUILD_ROOT=$builds bash "$root/scripts/build.sh" windows windows32
source "$root/scripts/display.sh"
trap stop_display EXIT
start_display
for b in windows windows32; do
  echo "== $b"
  "$root/scripts/wine-run.sh" "$builds/$b/wineprefix" "$builds/$b/bench/index_bench.exe" "${1:-3}" </dev/null
  "$root/scripts/wine-run.sh" "$builds/$b/wineprefix" "$builds/$b/bench/index_wait_probe.exe" </dev/null
  "$root/scripts/wine-run.sh" "$builds/$b/wineprefix" "$builds/$b/bench/saved_index_bench.exe" "${1:-3}" </dev/null
done
