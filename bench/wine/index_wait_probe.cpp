// The longest wait of a message while the window indexes, as a user's program would see
// it: the real program is started, a member form is typed into its find box (so that the
// tree follows the index as it grows), and a message is sent to the window every 20 ms
// until indexing has ended and the window has stood idle for as long again: the waits
// while the progress bar shows next to those after it, in the same run.
//   index_wait_probe
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/win32/index_file.h"
#include "platform/win32/settings_file.h"
#include "platform/win32/unique_resource.h"
#include "tests/win32/program_window.h"

namespace {

using Clock = std::chrono::steady_clock;

struct ChildSearch {
    const wchar_t* wanted;
    HWND found = nullptr;
};

BOOL CALLBACK find_child(HWND child, LPARAM search) {
    auto& s = *reinterpret_cast<ChildSearch*>(search);
    wchar_t name[64] = {};
    GetClassNameW(child, name, 64);
    if (lstrcmpiW(name, s.wanted) != 0) return TRUE;
    s.found = child;
    return FALSE;
}

// The first child of the class: the find box is the first edit box, as it is made first.
HWND child_of_class(HWND parent, const wchar_t* wanted) {
    ChildSearch search{wanted};
    EnumChildWindows(parent, find_child, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

struct Waits {
    std::vector<double> ms;
    void print(const char* what) const {
        if (ms.empty()) return (void)std::printf("%s: no messages\n", what);
        auto sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        std::printf("%s: %zu messages, median %6.1f ms, 99th %6.1f ms, longest %6.1f ms\n", what, sorted.size(),
                    sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back());
    }
};

}  // namespace

int wmain() {
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(TESSALINE_PROGRAM, MAX_PATH * 4, full, nullptr);
    std::wstring line = L"\"" + std::wstring(full, n) + L"\"";
    // A folder of its own for the program's files, emptied: the window indexes from nothing,
    // as on a first start, whatever an earlier run kept.
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    const std::wstring folder = std::wstring(temp) + L"tessaline-wait-probe";
    CreateDirectoryW(folder.c_str(), nullptr);
    DeleteFileW((folder + L"\\" + tessaline::platform::win32::index_file_name()).c_str());
    DeleteFileW((folder + L"\\" + tessaline::platform::win32::settings_file_name()).c_str());
    SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", folder.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started)) {
        std::fprintf(stderr, "index_wait_probe: the program did not start\n");
        return 1;
    }
    const tessaline::platform::win32::ChildProcess program(started.hProcess);
    const tessaline::platform::win32::UniqueHandle thread(started.hThread);
    const HWND window = tessaline::test::program_window(started.dwProcessId, 30000);
    HWND progress = window ? child_of_class(window, L"msctls_progress32") : nullptr;
    HWND box = window ? child_of_class(window, L"Edit") : nullptr;
    if (!progress || !box) {
        std::fprintf(stderr, "index_wait_probe: no window with a progress bar and a find box\n");
        return 1;
    }
    const wchar_t form[] = L".open";
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(form));

    Waits indexing, idle;
    bool seen_indexing = false;
    Clock::time_point ended{};
    const auto start = Clock::now();
    for (;;) {
        const bool running = IsWindowVisible(progress);
        seen_indexing = seen_indexing || running;
        const auto sent = Clock::now();
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, 10000, &result)) {
            std::fprintf(stderr, "index_wait_probe: the window did not answer in 10 s\n");
            return 1;
        }
        const double waited = std::chrono::duration<double, std::milli>(Clock::now() - sent).count();
        if (running) {
            indexing.ms.push_back(waited);
        } else if (seen_indexing) {
            if (ended == Clock::time_point{}) ended = Clock::now();
            idle.ms.push_back(waited);
            if (Clock::now() - ended > std::chrono::seconds(5) && idle.ms.size() >= indexing.ms.size() / 2) break;
        } else if (Clock::now() - start > std::chrono::seconds(60)) {
            std::fprintf(stderr, "index_wait_probe: indexing never showed\n");
            return 1;
        }
        Sleep(20);
    }
    const double indexing_s = std::chrono::duration<double>(ended - start).count();
    std::printf("a message to the window every 20 ms; indexing showed for %.1f s after the window was found\n",
                indexing_s);
    indexing.print("while indexing runs (the tree following \".open\")");
    idle.print("after it ended (baseline)                        ");
    PostMessageW(window, WM_CLOSE, 0, 0);
    if (WaitForSingleObject(program.get(), 10000) != WAIT_OBJECT_0) {
        std::fprintf(stderr, "index_wait_probe: the program did not end\n");
        return 1;
    }
    return 0;
}
