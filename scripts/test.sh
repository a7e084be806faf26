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
# Runs the tests of one build on the given display; its output goes to test.log there.
run_build() {
  rm -f "$builds/$1/junit.xml"
  (cd "$builds/$1" && DISPLAY=$2 ctest -j "$(nproc)" --output-on-failure --output-junit junit.xml) \
    >"$builds/$1/test.log" 2>&1
}
status=0
for b in native asan; do
  run_build "$b" "${DISPLAY:-}" || status=1
done
# The window tests of one build run one at a time, since they share the focus and the
# clipboard. Each Windows build has its own prefix; given a display of its own too, the two
# builds run side by side. On the user's own display they take turns.
if [ -n "${DISPLAY:-}" ]; then
  run_build windows "$DISPLAY" || status=1
  run_build windows32 "$DISPLAY" || status=1
else
  private_display display64 && private_display display32 || { echo "0 passed, 1 failed: display"; exit 1; }
  run_build windows "$display64" & windows_job=$!
  run_build windows32 "$display32" || status=1
  wait $windows_job || status=1
fi
for b in "${all[@]}"; do
  echo "== $b"
  cat "$builds/$b/test.log"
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
