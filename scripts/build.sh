#!/usr/bin/env bash
# build.sh [native|asan|windows|windows32]...: configures and builds those builds under build/
# (all four when none is named). TESSALINE_JOBS sets the parallel jobs (default: all cores).
# windows is the 64-bit Windows build, windows32 the 32-bit one; each runs its tests under
# Wine in its own private prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=${TESSALINE_JOBS:-$(nproc)}
builds=("$@")
[ ${#builds[@]} -gt 0 ] || builds=(native asan windows windows32)
for b in "${builds[@]}"; do
  dir=${TESSALINE_BUILD_ROOT:-$root/build}/$b
  windows=(-DTESSALINE_GTEST_SOURCE=/usr/src/googletest
           "-DCMAKE_CROSSCOMPILING_EMULATOR=$root/scripts/wine-run.sh;$dir/wineprefix")
  case $b in
    native)    args=() ;;
    asan)      args=(-DTESSALINE_SANITIZE=ON -DTESSALINE_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug) ;;
    windows)   args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" "${windows[@]}") ;;
    windows32) args=(-DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" "${windows[@]}") ;;
    *) echo "build.sh: unknown build $b" >&2; exit 2 ;;
  esac
  mkdir -p "$dir"
  cmake -S "$root" -B "$dir" "${args[@]}" >/dev/null
  cmake --build "$dir" -j "$jobs" >"$dir/build.log" 2>&1 || { tail -n 60 "$dir/build.log"; exit 1; }
done
