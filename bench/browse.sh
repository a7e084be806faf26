#!/usr/bin/env bash
# browse.sh [rounds]: builds the Windows build and runs the browsing benchmark under Wine:
# 50 consecutive inspections of different classes of one generated library of 200 classes,
# next to a bare ITypeInfo walk of the same classes with the library loaded once, in this
# process and through the type-library helper.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_ROOT:-$root/build}/windows
TESSALINE_BUILD_ROOT=$(dirname "$build") bash "$root/scripts/build.sh" windows
"$root/scripts/wine-run.sh" "$build/wineprefix" "$build/bench/browse_bench.exe" "${1:-5}" </dev/null
