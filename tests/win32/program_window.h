#pragma once
// The main window of a program that a test, the crawl or a benchmark started: the first
// visible window of the process of the shell's class, looked for every 50 ms until it
// shows or `wait_ms` has passed (then null).
#include <windows.h>

#include <string>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::test {

struct ProgramWindowSearch {
    DWORD process;
    HWND found = nullptr;
};

inline BOOL CALLBACK take_program_window(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<ProgramWindowSearch*>(data);
    DWORD owner = 0;
    GetWindowThreadProcessId(window, &owner);
    wchar_t kind[64] = {};
    GetClassNameW(window, kind, 64);
    if (owner != search.process || std::wstring(kind) != platform::win32::shell::window_class ||
        !IsWindowVisible(window))
        return TRUE;
    search.found = window;
    return FALSE;
}

inline HWND program_window(DWORD process, DWORD wait_ms) {
    ProgramWindowSearch search{process};
    for (const ULONGLONG until = GetTickCount64() + wait_ms;; Sleep(50)) {
        EnumWindows(take_program_window, reinterpret_cast<LPARAM>(&search));
        if (search.found || GetTickCount64() >= until) return search.found;
    }
}

}  // namespace tessaline::test
