#include "platform/win32/shell/hauptform.h"

#include <memory>

#include "platform/win32/resources/resource_ids.h"
#include "platform/win32/shell/controls.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/events.h"
#include "platform/win32/shell/placement.h"
#include "platform/win32/shell/scaling.h"
#include "platform/win32/shell/start_up.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32::shell {
namespace {

// A picture fills its box at any DPI: the 23 x 22 image is stretched by whole source pixels
// (the artwork has 16 colours and no shades to blend). Pressed, it moves a pixel down and
// right; focused, it shows the focus rectangle (unless the keyboard cues are hidden).
void draw_picture(const Shell& shell, const DRAWITEMSTRUCT& item) {
    const bool clipboard = item.hwndItem == window_of(shell, shell.model.picture_clipboard);
    HBITMAP picture = (clipboard ? shell.clipboard_picture : shell.showclass_picture).get();
    const RECT& box = item.rcItem;
    FillRect(item.hDC, &box, GetSysColorBrush(COLOR_BTNFACE));
    BITMAP size{};
    const MemoryDc source(CreateCompatibleDC(item.hDC));
    if (source && picture && GetObjectW(picture, sizeof size, &size)) {
        HGDIOBJ old = SelectObject(source.get(), picture);
        const int shift = (item.itemState & ODS_SELECTED) ? 1 : 0;
        SetStretchBltMode(item.hDC, COLORONCOLOR);
        StretchBlt(item.hDC, box.left + shift, box.top + shift, box.right - box.left,
                   box.bottom - box.top, source.get(), 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
        SelectObject(source.get(), old);
    }
    if ((item.itemState & ODS_FOCUS) && !(item.itemState & ODS_NOFOCUSRECT)) {
        RECT focus = box;
        const int inset = MulDiv(3, static_cast<int>(shell.dpi), USER_DEFAULT_SCREEN_DPI);
        InflateRect(&focus, -inset, -inset);
        DrawFocusRect(item.hDC, &focus);
    }
}

// Labels, option buttons, the check box and the frame: the scheme's text on the scheme's
// face (a dark or high-contrast scheme included); label_info in the title bar's colour.
LRESULT label_colours(Shell& shell, HDC dc, HWND control) {
    const bool info = control == window_of(shell, shell.model.label_info);
    SetTextColor(dc, GetSysColor(info ? COLOR_ACTIVECAPTION : COLOR_BTNTEXT));
    SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
}

// The captions' access keys are underlined only where the user has keyboard cues shown
// always; else from the first Alt on (translate_shortcut), as in a dialog. Focus rectangles
// stay as they are.
// https://learn.microsoft.com/windows/win32/menurc/wm-changeuistate
void follow_keyboard_cues(const Shell& shell) {
    BOOL always = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
    SendMessageW(shell.window, WM_CHANGEUISTATE, MAKEWPARAM(always ? UIS_CLEAR : UIS_SET, UISF_HIDEACCEL), 0);
}

// The dialog navigation asks a window of its own for this, which DefWindowProc ignores.
// An access key of a label moves the focus to the label, then on to the control after it
// in the tab order; so the shell answers those two. A move to any other control (the
// arrow keys ask for one) stays unanswered, as before.
// https://learn.microsoft.com/windows/win32/dlgbox/wm-nextdlgctl
void move_focus_as_a_dialog(const Shell& shell, WPARAM wparam, bool to_control) {
    if (to_control) {
        HWND control = reinterpret_cast<HWND>(wparam);
        wchar_t kind[16] = {};
        GetClassNameW(control, kind, 16);
        if (IsChild(shell.window, control) && lstrcmpiW(kind, WC_STATICW) == 0) SetFocus(control);
        return;
    }
    HWND focus = GetFocus();
    if (HWND next = GetNextDlgTabItem(shell.window, IsChild(shell.window, focus) ? focus : nullptr,
                                      wparam != 0))
        SetFocus(next);
}

LRESULT handle_message(Shell* shell, HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
        case WM_COMMAND:
            if (lparam) on_command(*shell, reinterpret_cast<HWND>(lparam), HIWORD(wparam));
            return 0;
        case WM_NOTIFY: {
            LRESULT result = 0;
            if (on_notify(*shell, *reinterpret_cast<const NMHDR*>(lparam), result)) return result;
            break;
        }
        case WM_APPCOMMAND:
            if (on_app_command(*shell, lparam)) return TRUE;
            break;
        case WM_CTLCOLORSTATIC:
            return label_colours(*shell, reinterpret_cast<HDC>(wparam),
                                 reinterpret_cast<HWND>(lparam));
        case WM_DPICHANGED:
            return on_dpi_changed(*shell, LOWORD(wparam), *reinterpret_cast<const RECT*>(lparam));
        case WM_DISPLAYCHANGE: on_work_area_changed(*shell); break;
        case WM_SETTINGCHANGE:
            if (wparam == SPI_SETWORKAREA) on_work_area_changed(*shell);
            if (wparam == SPI_SETKEYBOARDCUES) follow_keyboard_cues(*shell);
            break;
        case WM_NEXTDLGCTL:
            move_focus_as_a_dialog(*shell, wparam, LOWORD(lparam) != 0);
            return 0;
        case WM_DROPFILES:
            open_dropped_files(*shell, reinterpret_cast<HDROP>(wparam));
            return 0;
        case WM_DRAWITEM:
            draw_picture(*shell, *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
            return TRUE;
        case WM_ACTIVATE:
            // The focus goes back to the control that had it, as in a dialog.
            if (LOWORD(wparam) == WA_INACTIVE) {
                shell->focus_on_deactivate = GetFocus();
            } else if (shell->focus_on_deactivate && IsChild(window, shell->focus_on_deactivate)) {
                SetFocus(shell->focus_on_deactivate);
                return 0;
            }
            break;
        case WM_DESTROY:
            shell->closed_at = top_left_of(window);
            shell->rendering = true;  // the controls' last notifications are no events
            if (shell->quit_on_destroy) PostQuitMessage(0);
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            shell->window = nullptr;
            break;
        default: break;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* shell = reinterpret_cast<Shell*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        shell = static_cast<Shell*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        shell->window = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shell));
    }
    if (!shell) return DefWindowProcW(window, message, wparam, lparam);
    return at_message_boundary(
        [&] { return handle_message(shell, window, message, wparam, lparam); }, 0);
}

bool register_class(HINSTANCE instance) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = window_proc;
    wc.hInstance = instance;
    wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_TESSALINE));
    wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_TESSALINE),
                                               IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                               GetSystemMetrics(SM_CYSMICON), 0));
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = window_class;
    return RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

Shell::~Shell() {
    if (window) {
        rendering = true;
        DestroyWindow(window);
    }
}

std::unique_ptr<Shell> create_hauptform(ui::MainWindow& model, HINSTANCE instance) {
    if (!register_class(instance)) return nullptr;
    // The progress bar's class; the program registers the others before any window is made.
    const INITCOMMONCONTROLSEX progress{sizeof progress, ICC_PROGRESS_CLASS};
    InitCommonControlsEx(&progress);
    auto shell = std::make_unique<Shell>(model, instance);
    // Made at the origin, on the primary monitor; render gives it its size, place its position.
    CreateWindowExW(window_ex_style, window_class, L"", window_style, 0, 0, 0, 0, nullptr, nullptr,
                    instance, shell.get());
    if (!shell->window) return nullptr;
    shell->tooltip =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, shell->window, nullptr, instance, nullptr);
    shell->monitor_dpi = shell->dpi = window_dpi(shell->window);
    // A library file dropped on the window opens it.
    DragAcceptFiles(shell->window, TRUE);
    if (!make_controls(*shell)) return nullptr;
    shell->font_faces = font_faces();
    use_font(*shell, shell->font_faces);
    set_tip_width(*shell);
    follow_keyboard_cues(*shell);
    render(*shell);
    return shell;
}

void show(Shell& shell, int show_command) {
    ShowWindow(shell.window, show_command);
    UpdateWindow(shell.window);
    SetFocus(shell.tree.window);
}

HWND window_of(const Shell& shell, const platform::Control& control) {
    for (const auto& bound : shell.controls)
        if (bound.model == &control) return bound.window;
    return &control == &shell.model.Hauptform ? shell.window : nullptr;
}

}  // namespace tessaline::platform::win32::shell
