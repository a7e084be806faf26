#!/usr/bin/env bash
# crawl.sh [--build DIR]... [--nodes N]: the crawl of the real window (tests/win32/crawl)
# under Wine, in each Windows build (both when none is named), each in a prefix of its own
# (DIR/crawlprefix) over Wine's own registry and a fixture of odd entries and damaged
# libraries (odd_fixture). Every node in both groupings with
# "Constants" off and on (at most N nodes a walk with --nodes). Afterwards the prefix's
# registry files must be what they were, apart from the lines Wine rewrites whenever its
# server writes them out (scripts/registry-files.sh). Builds nothing: build first.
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
source "$root/scripts/wine-loader.sh"
source "$root/scripts/registry-files.sh"
trap stop_display EXIT
start_display

# The fixture of odd entries: classes whose servers are damaged libraries (the first of each
# family the damage tool makes from the widgets fixture), a missing file, a folder, a text
# file, a resource number the file lacks, an empty entry, and one class whose registered
# type library is a damaged file. Imported into both registry views of the crawl's prefix.
odd_fixture() {
  local prefix=$1 build=$2 odd=$1/drive_c/tessaline-odd reg n=0 clsid
  rm -rf "$odd"
  mkdir -p "$odd"
  python3 "$root/tools/typelib_damage.py" --tlb "$build/fixtures/widgets.tlb" \
    --dll "$prefix/drive_c/windows/system32/scrrun.dll" --families "$odd/all" >/dev/null
  reg=$odd/odd.reg
  printf 'Windows Registry Editor Version 5.00\r\n' >"$reg"
  add_class() {  # description, server entry, [TypeLib text]
    n=$((n + 1))
    clsid=$(printf '{7E55C0DE-0000-4000-8000-%012d}' "$n")
    printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\Tessaline.Odd%d]\r\n@="%s"\r\n' "$n" "$1" >>"$reg"
    printf '[HKEY_LOCAL_MACHINE\\Software\\Classes\\Tessaline.Odd%d\\CLSID]\r\n@="%s"\r\n' "$n" "$clsid" >>"$reg"
    printf '[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\%s]\r\n@="%s"\r\n' "$clsid" "$1" >>"$reg"
    printf '[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\%s\\InprocServer32]\r\n@="%s"\r\n' "$clsid" "$2" >>"$reg"
    if [ -n "${3:-}" ]; then
      printf '[HKEY_LOCAL_MACHINE\\Software\\Classes\\CLSID\\%s\\TypeLib]\r\n@="%s"\r\n' "$clsid" "$3" >>"$reg"
    fi
  }
  local seen="" name kind what family
  while IFS=$'\t' read -r name kind what; do
    family=$(printf '%s' "$what" | sed -e 's/^in the resource, //' -e 's/^[^:]*: //' -e 's/[@0-9].*//')
    case " $seen " in *" $family|"*) continue ;; esac
    seen="$seen $family|"
    cp "$odd/all/$name" "$odd/$name"
    add_class "Damaged: $what" "C:\\\\tessaline-odd\\\\$name"
  done <"$odd/all/corpus.tsv"
  rm -rf "$odd/all"
  mkdir -p "$odd/folder.dll"
  printf 'no library\r\n' >"$odd/notes.dll"
  add_class "A missing file" "C:\\\\tessaline-odd\\\\missing.dll"
  add_class "A folder" "C:\\\\tessaline-odd\\\\folder.dll"
  add_class "A text file" "C:\\\\tessaline-odd\\\\notes.dll"
  add_class "A resource the file lacks" "C:\\\\windows\\\\system32\\\\scrrun.dll\\\\9"
  add_class "An empty server" ""
  add_class "A registered library that is damaged" "C:\\\\tessaline-odd\\\\missing.dll" \
    "{7E55C0DE-0000-4000-8000-0000000000FF}1.0"
  printf '\r\n[HKEY_LOCAL_MACHINE\\Software\\Classes\\TypeLib\\{7E55C0DE-0000-4000-8000-0000000000FF}\\1.0\\0\\win32]\r\n@="C:\\\\tessaline-odd\\\\%s"\r\n' \
    "$(ls "$odd" | grep -m1 '\.tlb$')" >>"$reg"
  for view in 64 32; do
    WINEPREFIX=$prefix WINEDEBUG=-all "${wine_command[@]}" reg import "C:\\tessaline-odd\\odd.reg" /reg:$view >/dev/null 2>&1
  done
  echo "$n odd classes"
}

status=0
for build in "${builds[@]}"; do
  prefix=$build/crawlprefix
  program=$build/platform/win32/tessaline.exe
  crawler=$build/tests/win32/crawler.exe
  [ -x "$program" ] && [ -x "$crawler" ] || { echo "crawl.sh: build $build first" >&2; exit 2; }
  "$root/scripts/wine-run.sh" "$prefix" "$build/platform/win32/tessaline-dump.exe" classes >/dev/null
  odd_fixture "$prefix" "$build"
  before=$(mktemp -d)
  save_registry "$prefix" "$before"
  echo "== crawl of $(basename "$build")"
  "$root/scripts/wine-run.sh" "$prefix" "$crawler" "Z:$program" "${nodes[@]}" || status=1
  registry_changes "$prefix" "$before" || status=1
  rm -rf "$before"
done
exit $status
