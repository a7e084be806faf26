#!/usr/bin/env bash
# find.sh [repetitions]: builds the native and Windows builds and times one keystroke in
# the find box at 30,000 classes: natively the window's handler next to build_tree alone
# (Google Benchmark, in-memory registry), under Wine the same keystroke typed into the shown
# window, with the rebuild of the shown tree, on a private Xvfb display when there is none.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
reps=${1:-5}
bash "$root/scripts/build.sh" native windows

echo "== native (in-memory registry), medians of $reps"
"$builds/native/bench/core_bench" --benchmark_filter='BM_BuildTree|BM_FindKeystroke' \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^Benchmark'

echo "== Wine (Win32 registry over a fixture hive, the shown window)"
source "$root/scripts/display.sh"
trap stop_display EXIT
start_display
"$root/scripts/wine-run.sh" "$builds/windows/wineprefix" "$builds/windows/bench/find_bench_win.exe" </dev/null
