#!/usr/bin/env bash
# package.sh: builds both Windows builds and writes their packages,
# build/packages/tessaline-<version>-win32.zip and tessaline-<version>-win64.zip.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh" windows32 windows
out=$builds/packages
mkdir -p "$out"
for b in windows32 windows; do
  (cd "$builds/$b" && cpack -B "$out" >"$builds/$b/package.log" 2>&1) || { cat "$builds/$b/package.log"; exit 1; }
done
rm -rf "$out/_CPack_Packages"
ls -1 "$out"/tessaline-*.zip
