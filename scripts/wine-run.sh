#!/usr/bin/env bash
# wine-run.sh PREFIX PROGRAM [ARGS...]: runs a Windows program under Wine in the private
# prefix PREFIX (made on first use), never in ~/.wine. CMake's emulator for the Windows build.
set -euo pipefail
prefix=$1; shift
export WINEPREFIX=$prefix
export WINEDEBUG=${WINEDEBUG:--all}
# No installer dialog for Mono or Gecko may wait for a click.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree=;mshtml="}
export WINEARCH=win64
mkdir -p "$(dirname "$prefix")"
(
  flock 9
  if [ ! -f "$prefix/system.reg" ] || [ ! -f "$prefix/.tessaline-ready" ]; then
    wineboot -i >/dev/null 2>&1 || true
    wineserver -w
    touch "$prefix/.tessaline-ready"
  fi
) 9>"$prefix.lock"
# Keeps the server up between the many short test processes.
wineserver -p >/dev/null 2>&1 || true
exec wine "$@"
