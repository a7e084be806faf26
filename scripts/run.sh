#!/usr/bin/env bash
# run.sh: installs what is missing, builds the Windows build and opens Tessaline under Wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh" windows
dir=$root/build/windows
if [ -f "$dir/platform/win32/tessaline.exe" ]; then
  exec "$root/scripts/wine-run.sh" "$dir/wineprefix" "$dir/platform/win32/tessaline.exe"
fi
exec "$root/scripts/wine-run.sh" "$dir/wineprefix" "$dir/platform/win32/tessaline-dump.exe" classes
