#include "platform/win32/shell/help_viewer.h"

#include <string>

namespace tessaline::platform::win32::shell {
namespace {

constexpr UINT hh_help_context = 0x000F;  // HH_HELP_CONTEXT of htmlhelp.h

template <typename Function>
Function look_up(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

// From the system folder by its full path, never from the program's folder or the current
// one. Loaded at the first F1 and kept: an HTML Help window needs it while it is open.
HMODULE hhctrl() {
    static const HMODULE module = [] {
        wchar_t folder[MAX_PATH];
        const UINT length = GetSystemDirectoryW(folder, MAX_PATH);
        if (length == 0 || length >= MAX_PATH) return HMODULE{};
        return LoadLibraryW((std::wstring(folder, length) + L"\\hhctrl.ocx").c_str());
    }();
    return module;
}

}  // namespace

OpenHelp open_help = open_in_help_viewer;

bool open_in_help_viewer(HWND owner, const ui::HelpRequest& request) {
    // A missing file would have the viewer report it in a window of its own, or not at all.
    if (GetFileAttributesW(request.file.c_str()) == INVALID_FILE_ATTRIBUTES) return false;
    if (request.viewer == ui::HelpViewer::html_help) {
        // https://learn.microsoft.com/windows/win32/api/htmlhelp/nf-htmlhelp-htmlhelpw
        using HtmlHelpW = HWND(WINAPI*)(HWND, LPCWSTR, UINT, DWORD_PTR);
        const auto html_help = look_up<HtmlHelpW>(hhctrl(), "HtmlHelpW");
        return html_help && html_help(owner, request.file.c_str(), hh_help_context, request.context);
    }
    // Windows Vista and later have WinHelp only with the viewer installed apart.
    using WinHelpW = BOOL(WINAPI*)(HWND, LPCWSTR, UINT, ULONG_PTR);
    const auto win_help = look_up<WinHelpW>(GetModuleHandleW(L"user32.dll"), "WinHelpW");
    return win_help && win_help(owner, request.file.c_str(), HELP_CONTEXT, request.context);
}

}  // namespace tessaline::platform::win32::shell
