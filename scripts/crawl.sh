#!/usr/bin/env bash
# crawl.sh [--build DIR]... [--nodes N]: the crawl of the real window (tests/win32/crawl)
# under Wine, in each Windows build (both when none is named), each in a prefix of its own
# (DIR/crawlprefix) over Wine's own registry. Every node in both groupings with
# "Constants" off and on (at most N nodes a walk with --nodes). Afterwards the prefix's
# registry files must be what they were, apart from the lines Wine rewrites whenever its
# server writes them out (see same_registry). Builds nothing: build first.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds=()
nodes=()
while [ $# -gt 0 ]; do
  case $1 in
    --build) builds+=("$(realpath "$2")"); shift 2 ;;
    --nodes) nodes=(--nodes "$2"); shift 2 ;;
    *) echo "crawl.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
[ ${#builds[@]} -gt 0 ] || builds=("$root/build/windows" "$root/build/windows32")
source "$root/scripts/display.sh"
trap stop_display EXIT
start_display

# The registry files without what Wine rewrites at every start: the time stamps of the
# file and of its keys, and the display adapter's driver date, which its display driver
# writes whenever a program starts the desktop.
registry_text() {
  sed -e 's/^#time=.*$//' -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^"DriverDateData"=/d' "$1"
}

status=0
for build in "${builds[@]}"; do
  prefix=$build/crawlprefix
  program=$build/platform/win32/tessaline.exe
  crawler=$build/tests/win32/crawler.exe
  [ -x "$program" ] && [ -x "$crawler" ] || { echo "crawl.sh: build $build first" >&2; exit 2; }
  "$root/scripts/wine-run.sh" "$prefix" "$build/platform/win32/tessaline-dump.exe" classes >/dev/null
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  before=$(mktemp -d)
  for f in system.reg user.reg userdef.reg; do registry_text "$prefix/$f" >"$before/$f"; done
  echo "== crawl of $(basename "$build")"
  "$root/scripts/wine-run.sh" "$prefix" "$crawler" "Z:$program" "${nodes[@]}" || status=1
  WINEPREFIX=$prefix wineserver -k 2>/dev/null || true
  WINEPREFIX=$prefix wineserver -w 2>/dev/null || true
  for f in system.reg user.reg userdef.reg; do
    if ! registry_text "$prefix/$f" | diff -q "$before/$f" - >/dev/null; then
      echo "the crawl changed $f:"
      registry_text "$prefix/$f" | diff "$before/$f" - | head -n 20
      status=1
    fi
  done
  rm -rf "$before"
done
exit $status
