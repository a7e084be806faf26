#!/usr/bin/env bash
# damage_campaign.sh [--build DIR] [--count N] [--families] [--jobs N] [--keep] [--require-clean]
#
# Makes a fixed-seed corpus of damaged type libraries (tools/typelib_damage.py, from the
# widgets fixture, as a file and as a DLL's resource, and from the custom-data fixture),
# inspects each one with the build's tessaline-dump ("library FILE", in the corpus's
# folder), one process each, in parallel, and prints the counts:
#   clean      the dump exited 0 and its type-library helper never died
#   contained  the dump exited 0 and said its helper crashed or did not answer
#   crashed    the dump itself ended otherwise, or did not end within 60 s (hung)
# Exits 1 when any run crashed or hung, when 1 % or more were contained (with
# --require-clean: when any was), or when the prefix's registry files changed.
# --build: a Windows build folder (default build/windows); --count: the corpus size
# (default 20000); --families: only the known families of damage, each variant;
# --jobs: parallel runs (default TESSALINE_JOBS or 4); --keep: leave the corpus.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/windows
count=20000
families=()
jobs=${TESSALINE_JOBS:-4}
keep=0
most_contained=1  # in percent
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$(realpath "$2"); shift 2 ;;
    --count) count=$2; shift 2 ;;
    --families) families=(--families); shift ;;
    --jobs) jobs=$2; shift 2 ;;
    --keep) keep=1; shift ;;
    --require-clean) most_contained=0; shift ;;
    *) echo "damage_campaign.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
dump=$build/platform/win32/tessaline-dump.exe
prefix=$build/wineprefix
[ -x "$dump" ] || { echo "damage_campaign.sh: no $dump (build it first)" >&2; exit 2; }
# The prefix is made, and its server kept up, as for the tests.
"$root/scripts/wine-run.sh" "$prefix" "$dump" classes >/dev/null 2>&1 || true
export WINEPREFIX=$prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree=;mshtml="
source "$root/scripts/wine-loader.sh"
source "$root/scripts/registry-files.sh"
wine=${wine_command[*]}  # exported as one word: the arguments hold no spaces

corpus=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-campaign.XXXXXX")
[ $keep -eq 1 ] || trap 'rm -rf "$corpus"' EXIT
# The DLL source: the fixture as the TYPELIB resource of a DLL of nothing else, small enough
# for thousands of copies.
sources=$(mktemp -d "${TMPDIR:-/tmp}/tessaline-sources.XXXXXX")
cp "$build/fixtures/widgets.tlb" "$sources/"
printf '1 TYPELIB "widgets.tlb"\n' >"$sources/widgets.rc"
(cd "$sources" && x86_64-w64-mingw32-windres widgets.rc -O coff -o widgets.o &&
  x86_64-w64-mingw32-gcc -shared -nostdlib -Wl,-e,0 -o widgets.dll widgets.o)
# The libraries that import cases name by full path lie in C:\t of the prefix.
imports=$prefix/drive_c/t
rm -rf "$imports"
python3 "$root/tools/typelib_damage.py" --tlb "$sources/widgets.tlb" --dll "$sources/widgets.dll" \
  --custom "$build/fixtures/custom_data.tlb" --imports "$imports" \
  --seed 9 --count "$count" "${families[@]}" "$corpus" >/dev/null
rm -rf "$sources"
# No inspection may write the registry, whatever the library imports.
registry=$(mktemp -d)
save_registry "$prefix" "$registry"

# One run: its case, then clean, contained, crashed (with the status) or hung.
run_one() {
  local name=$1 err status
  err=$(mktemp)
  status=0
  timeout -k 5 60 $wine "$dump" library "Z:$corpus/$name" >/dev/null 2>"$err" </dev/null || status=$?
  if [ $status -eq 124 ] || [ $status -eq 137 ]; then
    echo "hung	$name"
  elif [ $status -ne 0 ]; then
    echo "crashed($status)	$name	$(tr '\n\t' '  ' <"$err" | cut -c1-200)"
  elif grep -q "type-library helper crashed or did not answer" "$err"; then
    echo "contained	$name"
  else
    echo "clean	$name"
  fi
  rm -f "$err"
}
export -f run_one
export corpus dump wine

start=$(date +%s)
(cd "$corpus" && cut -f1 corpus.tsv | xargs -d '\n' -P "$jobs" -I{} bash -c 'run_one "$1"' _ {} >results.tsv)
took=$(( $(date +%s) - start ))
registry_changed=0
registry_changes "$prefix" "$registry" || registry_changed=1
rm -rf "$registry" "$imports"

total=$(wc -l <"$corpus/results.tsv")
clean=$(grep -c '^clean' "$corpus/results.tsv" || true)
contained=$(grep -c '^contained' "$corpus/results.tsv" || true)
crashed=$(grep -c -v -e '^clean' -e '^contained' "$corpus/results.tsv" || true)
echo "$total runs in ${took} s with $jobs at a time: $clean clean, $contained contained, $crashed crashed or hung"
# What the contained and crashed cases were.
awk -F'\t' 'NR == FNR { what[$1] = $2 "\t" $3; next }
            $1 != "clean" { print "  " $1 "\t" what[$2] ($3 == "" ? "" : "\t" $3) }' "$corpus/corpus.tsv" "$corpus/results.tsv" | sort | head -n 40
[ $keep -eq 0 ] || echo "corpus and results kept in $corpus"
[ "$crashed" -eq 0 ] && [ "$registry_changed" -eq 0 ] &&
  { [ "$contained" -eq 0 ] || [ $((contained * 100)) -lt $((most_contained * total)) ]; }
