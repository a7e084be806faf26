#!/usr/bin/env bash
# test.sh: installs what is missing, builds, and runs every test: the native core (also
# under ASan and UBSan) and both Windows builds under Wine. Ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
all=(native asan windows windows32)
source "$root/scripts/display.sh"
stop_all() {
  stop_display
  for b in windows windows32; do
    [ ! -d "$builds/$b/wineprefix" ] || WINEPREFIX=$builds/$b/wineprefix wineserver -k 2>/dev/null || true
  done
}
trap stop_all EXIT
bash "$root/scripts/install.sh" || exit 1
bash "$root/scripts/build.sh" "${all[@]}" || { echo "0 passed, 1 failed: build"; exit 1; }
# The window tests need a display.
start_display || { echo "0 passed, 1 failed: display"; exit 1; }

status=0
for b in "${all[@]}"; do
  echo "== $b"
  (cd "$builds/$b" && ctest -j "$(nproc)" --output-on-failure --output-junit junit.xml) || status=1
done

passed=0; failed=0
for b in "${all[@]}"; do
  x=$builds/$b/junit.xml
  [ -f "$x" ] || { failed=$((failed + 1)); continue; }
  t=$(grep -o 'tests="[0-9]*"' "$x" | head -n1 | tr -dc 0-9)
  f=$(grep -o 'failures="[0-9]*"' "$x" | head -n1 | tr -dc 0-9)
  passed=$((passed + t - f)); failed=$((failed + f))
done
[ $status -eq 0 ] || [ $failed -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
