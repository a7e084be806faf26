#include "platform/win32/shell/message_loop.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "platform/win32/shell/events.h"

namespace tessaline::platform::win32::shell {

bool run_idle_slice(Shell& shell) {
    if (shell.idle_work.empty() || !shell.window) return false;
    // In turn: the work that ran goes to the back, or away when it is done.
    auto work = std::move(shell.idle_work.front());
    shell.idle_work.erase(shell.idle_work.begin());
    if (work()) shell.idle_work.push_back(std::move(work));
    return true;
}

namespace {

// Every message that has come: false once the loop is to end (WM_QUIT), with its code.
bool handle_messages(Shell& shell, int& quit_code) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            quit_code = static_cast<int>(message.wParam);
            return false;
        }
        if (shell.window && translate_shortcut(shell, message)) continue;
        if (shell.window && IsDialogMessageW(shell.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return true;
}

}  // namespace

int run_message_loop(Shell& shell) {
    shell.quit_on_destroy = true;
    int quit_code = 0;
    while (handle_messages(shell, quit_code)) {
        std::vector<HANDLE> handles;
        std::vector<std::size_t> owners;  // the awaited work of each handle
        ULONGLONG now = GetTickCount64();
        // Idle work waits for nothing: the wait only looks whether anything else came.
        ULONGLONG wait = !shell.idle_work.empty() && shell.window ? 0 : INFINITE;
        for (std::size_t i = 0; i < shell.awaited.size(); ++i) {
            for (HANDLE handle : shell.awaited[i].handles())
                if (handles.size() < MAXIMUM_WAIT_OBJECTS - 1) {
                    handles.push_back(handle);
                    owners.push_back(i);
                }
            if (const auto due = shell.awaited[i].due()) wait = std::min<ULONGLONG>(wait, *due > now ? *due - now : 0);
        }
        // MWMO_INPUTAVAILABLE: input that came before the wait (and was seen, not taken, by a
        // peek) ends it too.
        // https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-msgwaitformultipleobjectsex
        const DWORD woken = MsgWaitForMultipleObjectsEx(
            static_cast<DWORD>(handles.size()), handles.data(),
            wait == INFINITE ? INFINITE : static_cast<DWORD>(std::min<ULONGLONG>(wait, INFINITE - 1)),
            QS_ALLINPUT, MWMO_INPUTAVAILABLE);
        if (woken == WAIT_OBJECT_0 + handles.size()) continue;  // messages first
        if (woken < WAIT_OBJECT_0 + handles.size()) shell.awaited[owners[woken - WAIT_OBJECT_0]].work();
        now = GetTickCount64();
        for (const auto& work : shell.awaited)
            if (const auto due = work.due(); due && *due <= now) work.work();
        run_idle_slice(shell);
    }
    return quit_code;
}

}  // namespace tessaline::platform::win32::shell
