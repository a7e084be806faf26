#!/usr/bin/env bash
# run.sh [windows32|windows]: installs what is missing, builds and opens Tessaline under Wine
# on your display: the 32-bit build unless the 64-bit one is named.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-windows32}
bash "$root/scripts/install.sh"
bash "$root/scripts/build.sh" "$build"
dir=$root/build/$build
exec "$root/scripts/wine-run.sh" "$dir/wineprefix" "$dir/platform/win32/tessaline.exe"
