#include "platform/win32/shell/dpi.h"

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32::shell {
namespace {

// user32's per-monitor DPI functions came with Windows 10 (1607; the V2 awareness context
// with 1703). They are looked up at run time so that the programs start on Windows 7 SP1.
// https://learn.microsoft.com/windows/win32/hidpi/high-dpi-desktop-application-development-on-windows
struct DpiFunctions {
    UINT(WINAPI* dpi_for_window)(HWND) = nullptr;
    BOOL(WINAPI* adjust_window_rect_for_dpi)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
    BOOL(WINAPI* set_awareness_context)(HANDLE) = nullptr;
};

template <typename Function>
void look_up(HMODULE module, const char* name, Function& function) {
    function = reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

const DpiFunctions& dpi_functions() {
    static const DpiFunctions functions = [] {
        DpiFunctions f;
        // user32 is loaded in every process that has a window, and stays loaded.
        if (HMODULE user32 = GetModuleHandleW(L"user32.dll")) {
            look_up(user32, "GetDpiForWindow", f.dpi_for_window);
            look_up(user32, "AdjustWindowRectExForDpi", f.adjust_window_rect_for_dpi);
            look_up(user32, "SetProcessDpiAwarenessContext", f.set_awareness_context);
        }
        return f;
    }();
    return functions;
}

unsigned system_dpi() {
    const BorrowedDc screen = window_dc(nullptr);
    const int dpi = screen ? GetDeviceCaps(screen.get().dc, LOGPIXELSX) : 0;
    return dpi > 0 ? static_cast<unsigned>(dpi) : USER_DEFAULT_SCREEN_DPI;
}

}  // namespace

void become_dpi_aware() {
    // DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, spelled out: older SDK headers lack it.
    const auto per_monitor_v2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
    // When the manifest already made the process aware, the call fails (ERROR_ACCESS_DENIED)
    // and is harmless.
    // https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-setprocessdpiawarenesscontext
    if (auto set = dpi_functions().set_awareness_context) {
        set(per_monitor_v2);
        return;
    }
    SetProcessDPIAware();
}

unsigned window_dpi(HWND window) {
    if (!IsWindow(window)) return USER_DEFAULT_SCREEN_DPI;
    if (auto dpi_for = dpi_functions().dpi_for_window) {
        const UINT dpi = dpi_for(window);
        return dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
    }
    return system_dpi();
}

void adjust_window_rect(RECT& rect, DWORD style, DWORD ex_style, unsigned dpi) {
    if (auto adjust = dpi_functions().adjust_window_rect_for_dpi) {
        adjust(&rect, style, FALSE, ex_style, dpi);
        return;
    }
    // Without per-monitor DPI the frame is drawn at the system DPI, as this computes it.
    AdjustWindowRectEx(&rect, style, FALSE, ex_style);
}

float pixels_to_twips(unsigned dpi, int pixels) {
    return static_cast<float>(pixels) * static_cast<float>(twips_per_inch) /
           static_cast<float>(dpi);
}

}  // namespace tessaline::platform::win32::shell
