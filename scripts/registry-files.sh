# registry-files.sh, sourced: the registry files of a Wine prefix, compared before and after.
# save_registry PREFIX DIR: ends the prefix's server, which writes the registry out, and
#   keeps its files in DIR without what Wine rewrites at every start: the time stamps of
#   the file and of its keys, the display adapter's driver date, which its display driver
#   writes whenever a program starts the desktop, and the monitors' keys, where it writes
#   the size of the screen of the moment.
# registry_changes PREFIX DIR: the same again, compared with DIR; says what changed and
#   fails when anything did.
registry_text() {
  awk '/^\[/ { monitor = index($0, "[System\\\\CurrentControlSet\\\\Enum\\\\DISPLAY\\\\") == 1 } !monitor' "$1" |
    sed -e 's/^#time=.*$//' -e 's/^\(\[.*\]\) [0-9]*$/\1/' -e '/^"DriverDateData"=/d'
}
save_registry() {
  local f
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  WINEPREFIX=$1 wineserver -w 2>/dev/null || true
  mkdir -p "$2"
  for f in system.reg user.reg userdef.reg; do registry_text "$1/$f" >"$2/$f"; done
}
registry_changes() {
  local f changed=0
  WINEPREFIX=$1 wineserver -k 2>/dev/null || true
  WINEPREFIX=$1 wineserver -w 2>/dev/null || true
  for f in system.reg user.reg userdef.reg; do
    if ! registry_text "$1/$f" | diff -q "$2/$f" - >/dev/null; then
      echo "the registry changed: $f"
      registry_text "$1/$f" | diff "$2/$f" - | head -n 20
      changed=1
    fi
  done
  return $changed
}
