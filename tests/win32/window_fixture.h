#pragma once
// The real window over the prefix's own registry and the real type-information
// component, made in the test process and driven by messages.
#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/win32/clipboard_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/events.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/shell/message_loop.h"
#include "platform/win32/shell/placement.h"
#include "platform/win32/shell/scaling.h"
#include "platform/win32/shell/start_up.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/variant_win32.h"
#include "ui/main_window.h"

namespace tessaline::window_test {

namespace shell = platform::win32::shell;

struct OpenWindow {
    // The window's component is the real one, or the reader given.
    explicit OpenWindow(platform::TypeLibReader* given = nullptr)
        : model({registry, given ? *given : reader, variants, clipboard}) {}

    platform::win32::Win32Registry registry;
    platform::win32::OleTypeLibReader reader;
    platform::win32::OleVariants variants;
    platform::win32::Win32Clipboard clipboard;
    ui::MainWindow model;
    std::unique_ptr<shell::Shell> window;

    // Made, loaded, placed and shown as the program does, with the registry read and the
    // tree filled; false when no window can be made (no display).
    bool open() {
        if (!show_window()) return false;
        read_registry();
        pump();
        return true;
    }

    // The window as the program first shows it, while it is still to read the registry.
    bool show_window() {
        INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
        InitCommonControlsEx(&controls);
        window = shell::create_hauptform(model, GetModuleHandleW(nullptr));
        if (!window) return false;
        clipboard.set_owner(window->window);
        shell::load(*window);
        shell::place(*window);
        shell::show(*window, SW_SHOWNORMAL);
        return true;
    }

    // The registry scan the window started, run to its end with the tree it fills.
    void read_registry() {
        while (shell::run_idle_slice(*window)) {
        }
    }

    HWND of(const platform::Control& control) const { return shell::window_of(*window, control); }

    // Handles what is queued as the program's loop does (keys through the dialog
    // navigation first), for at most a moment: every wait here is bounded.
    void pump() {
        const ULONGLONG until = GetTickCount64() + 200;
        MSG message;
        while (GetTickCount64() < until) {
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                if (window && window->window &&
                    (shell::translate_shortcut(*window, message) ||
                     IsDialogMessageW(window->window, &message)))
                    continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            Sleep(10);
        }
    }

    // A key pressed and released as the keyboard would: posted, then pumped.
    void press(HWND target, UINT key) {
        PostMessageW(target, WM_KEYDOWN, key, 1);
        PostMessageW(target, WM_KEYUP, key, 0xC0000001);
        pump();
    }
};

// The window told that its DPI changed, as a move to another monitor tells it, and drawn
// at that DPI as designed: on a work area as large as it needs, whatever the screen's.
inline void change_dpi(OpenWindow& w, unsigned dpi) {
    RECT at{};
    GetWindowRect(w.window->window, &at);
    SendMessageW(w.window->window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&at));
    shell::fit(*w.window, RECT{0, 0, 16384, 16384});
}

inline std::wstring text_of(HWND window) {
    wchar_t buffer[1024] = {};
    GetWindowTextW(window, buffer, 1024);
    return buffer;
}

// Position and size in the main window's client area.
inline RECT client_rect_of(HWND control, HWND parent) {
    RECT rect{};
    GetWindowRect(control, &rect);
    MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// Each test opens its own window; a machine without a display skips them.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
        if (shell::window_dpi(w.window->window) != 96)
            GTEST_SKIP() << "the expected pixels are those of 96 DPI";
    }
    OpenWindow w;
};

}  // namespace tessaline::window_test
