#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGS...]: runs a Windows program under Wine in the private
# prefix PREFIX (made on first use), never in ~/.wine. CMake's emulator for the Windows builds.
# With wine32 installed the prefix is a WoW64 one: 32-bit and 64-bit programs both run in it.
set -euo pipefail
prefix=$(realpath -m "$1"); shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No installer dialog for Mono or Gecko may wait for a click.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
export WINEARCH=win64
source "$(dirname "$0")/wine-loader.sh"
mkdir -p "$(dirname "$prefix")"
# A prefix made without wine32 cannot run 32-bit programs once it is installed, and one made
# with it fails at once without it: the stamp records which Wine made the prefix.
kind="wow64=$([ -e /usr/lib/wine/wine ] && echo yes || echo no)"  # the 32-bit loader comes with wine32
(
  flock 9
  if [ ! -f "$prefix/system.reg" ] || [ "$(cat "$prefix/.tessaline-ready" 2>/dev/null)" != "$kind" ]; then
    rm -rf "$prefix"
    if ! "${wine_command[@]}" wineboot -i >"$prefix.boot.log" 2>&1 || ! wineserver -w; then
      echo "wine-run.sh: wineboot failed to make $prefix (see $prefix.boot.log)" >&2
      exit 1
    fi
    echo "$kind" >"$prefix/.tessaline-ready"
  fi
  # Debian's Wine looks for its own fonts (fonts-wine: MS Sans Serif, Tahoma, ...) where
  # they are not, and maps every face to a system font of other metrics. In the prefix's
  # Fonts folder, where its registry names them, it finds them.
  fonts=/usr/share/wine/fonts
  if [ -d "$fonts" ] && [ ! -e "$prefix/drive_c/windows/Fonts/sserife.fon" ]; then
    mkdir -p "$prefix/drive_c/windows/Fonts"
    cp -n "$fonts"/*.ttf "$fonts"/*.fon "$prefix/drive_c/windows/Fonts/" 2>/dev/null || true
  fi
) 9>"$prefix.lock"
# Keeps the server up between the many short test processes.
wineserver -p </dev/null >/dev/null 2>&1 || true
# Wine's service processes, started by the first program of a server, inherit that
# program's standard handles and outlive it: a caller that waits for the end of its output
# (CTest does) would wait for them. So the program writes to files, passed on when it ends.
out=$(mktemp); err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
status=0
"${wine_command[@]}" "$@" >"$out" 2>"$err" || status=$?
cat "$out"; cat "$err" >&2
exit $status
