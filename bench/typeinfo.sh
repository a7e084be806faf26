#!/usr/bin/env bash
# typeinfo.sh [rounds]: builds the Windows build and runs the type-information benchmark
# under Wine: class inspection of a generated library (one class of 5,000 members, 200 enums
# of 100 constants, constants on) next to a bare ITypeInfo walk, with their ratio.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${TESSALINE_BUILD_ROOT:-$root/build}/windows
TESSALINE_BUILD_ROOT=$(dirname "$build") bash "$root/scripts/build.sh" windows
"$root/scripts/wine-run.sh" "$build/wineprefix" "$build/bench/typeinfo_bench.exe" "${1:-5}" </dev/null
