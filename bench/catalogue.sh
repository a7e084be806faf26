#!/usr/bin/env bash
# catalogue.sh [repetitions]: builds the native and Windows builds and runs the catalogue
# benchmark in both: scan, mark_groups and build_tree next to a bare loop of the scan's
# registry calls, over the in-memory source natively and over a fixture hive under Wine.
# Prints both figures, their ratio and the growth from 10,000 to 100,000 root keys.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
reps=${1:-5}
bash "$root/scripts/build.sh" native windows

echo "== native (in-memory registry), medians of $reps"
"$builds/native/bench/core_bench" --benchmark_filter='BM_Catalogue' --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=csv 2>/dev/null |
  awk -F, '
    /_median"/ {
      split($1, part, "/"); name = part[1]; sub(/^"BM_Catalogue/, "", name); keys = part[2]; sub(/_median"$/, "", keys)
      ms[name, keys] = $3; seen[keys] = 1  # in the unit of the benchmark: ms
    }
    END {
      printf "%8s %14s %12s %18s %14s %14s\n", "keys", "bare calls ms", "scan ms", "scan+mark+tree ms", "scan ratio", "pass ratio"
      for (k in seen)
        printf "%8s %14.1f %12.1f %18.1f %14.3f %14.3f\n", k, ms["BareCalls", k], ms["Scan", k], ms["Pass", k],
               ms["Scan", k] / ms["BareCalls", k], ms["Pass", k] / ms["BareCalls", k]
      printf "growth 10,000 -> 100,000 keys: bare calls %.2fx, scan+mark+tree %.2fx (n log n: 12.50x)\n",
             ms["BareCalls", 100000] / ms["BareCalls", 10000], ms["Pass", 100000] / ms["Pass", 10000]
    }'

echo "== Wine (Win32 registry over a fixture hive), medians of $reps"
"$root/scripts/wine-run.sh" "$builds/windows/wineprefix" "$builds/windows/bench/catalogue_bench_win.exe" "$reps"
