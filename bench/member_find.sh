#!/usr/bin/env bash
# member_find.sh [repetitions]: builds the native build and times one keystroke of each find
# box form over 1,000,000 generated indexed rows of 20,000 classes: the member forms next to
# plain text over the same classes (Google Benchmark, in-memory registry). Goal: under 50 ms.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
reps=${1:-5}
bash "$root/scripts/build.sh" native

echo "== native (in-memory registry, 1,000,000 indexed rows), medians of $reps"
"$builds/native/bench/core_bench" --benchmark_filter='BM_MemberKeystroke' \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true 2>/dev/null | grep -E '_median|^Benchmark'
