#!/usr/bin/env bash
# windows7_imports.sh OBJDUMP PROGRAM...: fails when a program imports from a DLL that
# Windows 7 SP1 does not have, or imports one of the functions that came after it and that a
# program of ours or its static runtime may reach for. Newer functions are looked up at run
# time instead (platform/win32/shell/dpi.cpp).
set -euo pipefail
objdump=$1; shift
# DLLs of Windows 7 SP1 that the programs may import.
allowed_dlls='^(advapi32|comctl32|comdlg32|gdi32|kernel32|ole32|oleaut32|shell32|shlwapi|user32|uxtheme|msvcrt)\.dll$'  # lower case
# Functions of Windows 8 and later (user32's DPI family of Windows 10 among them).
newer='^(GetDpiForWindow|GetDpiForSystem|GetSystemDpiForProcess|SetProcessDpiAwarenessContext|SetThreadDpiAwarenessContext|GetThreadDpiAwarenessContext|GetWindowDpiAwarenessContext|AreDpiAwarenessContextsEqual|IsValidDpiAwarenessContext|GetAwarenessFromDpiAwarenessContext|AdjustWindowRectExForDpi|GetSystemMetricsForDpi|SystemParametersInfoForDpi|EnableNonClientDpiScaling|LogicalToPhysicalPointForPerMonitorDPI|PhysicalToLogicalPointForPerMonitorDPI|GetSystemTimePreciseAsFileTime|CreateFile2|CopyFile2|GetCurrentThreadStackLimits|WaitOnAddress|WakeByAddressSingle|WakeByAddressAll|InitializeSynchronizationBarrier|EnterSynchronizationBarrier|DeleteSynchronizationBarrier|SetThreadDescription|GetThreadDescription|GetOverlappedResultEx|PrefetchVirtualMemory|GetCurrentPackageId|QueryUnbiasedInterruptTimePrecise|EnableMouseInPointer|GetPointerType)$'
status=0
for program in "$@"; do
  imports=$("$objdump" -p "$program" | awk '
    /^[ \t]*DLL Name:/ { dll = $3; print "dll " dll; next }
    dll != "" && /^[ \t]*[0-9a-f]+[ \t]+[0-9]+[ \t]+[A-Za-z_]/ { print "fn " dll " " $3 }
    /^$/ { dll = "" }')
  [ -n "$imports" ] || { echo "$program: no import table read"; status=1; continue; }
  while read -r kind dll fn; do
    if [ "$kind" = dll ] && ! [[ ${dll,,} =~ $allowed_dlls ]]; then
      echo "$(basename "$program"): imports $dll, which Windows 7 SP1 lacks"; status=1
    elif [ "$kind" = fn ] && [[ $fn =~ $newer ]]; then
      echo "$(basename "$program"): imports $dll!$fn, which Windows 7 SP1 lacks"; status=1
    fi
  done <<<"$imports"
done
[ $status -ne 0 ] || echo "no import newer than Windows 7 SP1 in $# programs"
exit $status
