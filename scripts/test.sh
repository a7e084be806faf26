#!/usr/bin/env bash
# test.sh: installs what is missing, builds, and runs every test: the native core (also
# under ASan and UBSan) and the Windows build under Wine. Ends with one summary line.
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=${TESSALINE_BUILD_ROOT:-$root/build}
bash "$root/scripts/install.sh" || exit 1
bash "$root/scripts/build.sh" native asan windows || { echo "0 passed, 1 failed: build"; exit 1; }

# The window tests need a display; start a private one when there is none.
if [ -z "${DISPLAY:-}" ]; then
  export DISPLAY=:$((90 + RANDOM % 100))
  Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  trap 'kill $xvfb 2>/dev/null; WINEPREFIX=$builds/windows/wineprefix wineserver -k 2>/dev/null' EXIT
  sleep 1
fi

status=0
for b in native asan windows; do
  echo "== $b"
  (cd "$builds/$b" && ctest -j "$(nproc)" --output-on-failure --output-junit junit.xml) || status=1
done

passed=0; failed=0
for b in native asan windows; do
  x=$builds/$b/junit.xml
  [ -f "$x" ] || { failed=$((failed + 1)); continue; }
  t=$(grep -o 'tests="[0-9]*"' "$x" | head -n1 | tr -dc 0-9)
  f=$(grep -o 'failures="[0-9]*"' "$x" | head -n1 | tr -dc 0-9)
  passed=$((passed + t - f)); failed=$((failed + f))
done
[ $status -eq 0 ] || [ $failed -gt 0 ] || failed=1
echo "$passed passed, $failed failed"
[ $failed -eq 0 ]
