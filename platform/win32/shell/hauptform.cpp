#include "platform/win32/shell/hauptform.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <utility>

#include "platform/win32/resources/resource_ids.h"
#include "platform/win32/shell/cell_tips.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/events.h"
#include "platform/win32/unique_resource.h"
#include "ui/indexing.h"
#include "ui/member_lists.h"
#include "ui/opened_files.h"
#include "ui/settings.h"
#include "ui/start_up.h"

namespace tessaline::platform::win32::shell {
namespace {

constexpr wchar_t window_class[] = L"TessalineHauptform";
constexpr DWORD window_style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
constexpr DWORD window_ex_style = 0;
constexpr int first_control_id = 1000;

struct ControlPlan {
    platform::Control* model;
    ControlKind kind;
    DWORD style;  // beyond what the kind sets
    bool in_frame = false;
};

// Creation order is tab order (and z-order): the controls that take the focus first, in
// the order the user tabs through them; Frame1 last, below the labels inside it.
std::vector<ControlPlan> control_plans(ui::MainWindow& m) {
    using K = ControlKind;
    return {
        {&m.TreeView, K::tree, WS_TABSTOP | WS_GROUP},
        {&m.text_find, K::edit, WS_TABSTOP | WS_GROUP},
        {&m.button_progid, K::option, WS_GROUP},
        {&m.button_description, K::option, 0},
        {&m.check_constant, K::check, WS_TABSTOP | WS_GROUP},
        {&m.list_constant, K::list, WS_TABSTOP},
        {&m.list_property, K::list, WS_TABSTOP},
        {&m.list_method, K::list, WS_TABSTOP},
        {&m.list_event, K::list, WS_TABSTOP},
        {&m.picture_clipboard, K::picture, WS_TABSTOP},
        // The label right before the box names it for assistive tools and takes Alt+S to
        // it. A group of its own, so that the arrow keys never stop on it.
        {&m.Label5, K::label, SS_LEFT | WS_GROUP},
        {&m.text_class, K::edit, WS_TABSTOP | WS_GROUP},
        {&m.command_class, K::push, WS_TABSTOP},
        {&m.picture_showclass, K::picture, WS_TABSTOP},
        {&m.label_info, K::label, SS_LEFT | WS_GROUP},
        {&m.label_indexing, K::label, SS_LEFT},
        {&m.progress_indexing, K::progress, 0},
        {&m.Label1, K::label, SS_LEFT, true},
        {&m.Label2, K::label, SS_RIGHT, true},
        {&m.Label3, K::label, SS_RIGHT, true},
        {&m.Label4, K::label, SS_RIGHT, true},
        {&m.label_description, K::label, SS_LEFT, true},
        {&m.label_progid, K::label, SS_LEFT, true},
        {&m.label_classid, K::label, SS_LEFT, true},
        // A long path keeps its drive and its file name, as Explorer shortens it.
        {&m.label_file, K::label, SS_LEFT | SS_PATHELLIPSIS, true},
        {&m.label_subclass, K::label, SS_CENTER},
        {&m.list_collect, K::list, 0},
        {&m.label_nolist, K::label, SS_LEFT},
        {&m.label_scan, K::label, SS_CENTER},
        {&m.progress_scan, K::progress, 0},
        {&m.Frame1, K::frame, 0},
    };
}

const wchar_t* class_of(ControlKind kind) {
    switch (kind) {
        case ControlKind::label: return WC_STATICW;
        case ControlKind::edit: return WC_EDITW;
        case ControlKind::list: return WC_LISTVIEWW;
        case ControlKind::tree: return WC_TREEVIEWW;
        case ControlKind::progress: return PROGRESS_CLASSW;
        default: return WC_BUTTONW;
    }
}

// Every label notifies, so that it answers hit tests and its tooltip shows; only the
// clicks of label_progid and label_classid reach a handler. A label is one line: a text
// too long for it ends in an ellipsis (label_file's in the middle) instead of wrapping
// into a second line that the label's height cuts in half. Its "&" is a character, unless
// it marks the label's access key.
DWORD style_of(ControlKind kind, const platform::Control& model) {
    switch (kind) {
        case ControlKind::label: return SS_NOTIFY | (model.access_key ? 0 : SS_NOPREFIX);
        // A button the shell draws: it takes the focus, and Space presses it.
        case ControlKind::picture: return BS_OWNERDRAW;
        case ControlKind::option: return BS_AUTORADIOBUTTON;
        case ControlKind::check: return BS_AUTOCHECKBOX;
        case ControlKind::push: return BS_PUSHBUTTON;
        case ControlKind::frame: return BS_GROUPBOX;
        case ControlKind::edit: return ES_AUTOHSCROLL;
        case ControlKind::list:
            // Not single-selection: the rows a find matched are shown selected together.
            return LVS_REPORT | LVS_OWNERDATA | LVS_SHOWSELALWAYS;
        case ControlKind::tree:
            return TVS_HASLINES | TVS_LINESATROOT | TVS_HASBUTTONS | TVS_SHOWSELALWAYS;
        case ControlKind::progress: return PBS_SMOOTH;
    }
    return 0;
}

DWORD ex_style_of(ControlKind kind) {
    switch (kind) {
        case ControlKind::edit:
        case ControlKind::list:
        case ControlKind::tree:
        case ControlKind::picture: return WS_EX_CLIENTEDGE;
        default: return 0;
    }
}

void (*item_click_of(ui::MainWindow& m, const platform::Control* list))(ui::MainWindow&, std::size_t) {
    for (const auto& plan : ui::member_lists())
        if (list == &(m.*plan.list)) return plan.item_click;
    return nullptr;  // list_collect: not clicked
}

HFONT font_for(const Shell& shell, const platform::Control* model) {
    if (model == &shell.model.label_info) return shell.fonts.info.get();
    if (model == &shell.model.label_nolist) return shell.fonts.nolist.get();
    return shell.fonts.dialog.get();
}

void apply_fonts(Shell& shell) {
    for (const auto& bound : shell.controls)
        SendMessageW(bound.window, WM_SETFONT,
                     reinterpret_cast<WPARAM>(font_for(shell, bound.model)), TRUE);
}

// The captions that never change once the window is loaded, with the room their controls
// leave them at the layout's DPI: an option button's or check box's box and gap, a push
// button's edges.
std::vector<FixedCaption> fixed_captions(const Shell& shell) {
    const auto& m = shell.model;
    const platform::Control* const fixed[] = {&m.label_info, &m.Label1, &m.Label2, &m.Label3, &m.Label4,
                                              &m.Label5, &m.label_nolist, &m.button_progid,
                                              &m.button_description, &m.check_constant, &m.command_class};
    constexpr float box_twips = 240, edges_twips = 90;
    std::vector<FixedCaption> captions;
    for (const auto& bound : shell.controls) {
        if (std::find(std::begin(fixed), std::end(fixed), bound.model) == std::end(fixed)) continue;
        const float beside = bound.kind == ControlKind::push ? edges_twips
                             : bound.kind == ControlKind::label ? 0
                                                                : box_twips;
        const FontRole role = bound.model == &m.label_info     ? FontRole::info
                              : bound.model == &m.label_nolist ? FontRole::nolist
                                                               : FontRole::dialog;
        captions.push_back({bound.model->caption, role,
                            twips_to_pixels(shell.dpi, bound.model->geometry.width) - twips_to_pixels(shell.dpi, beside)});
    }
    return captions;
}

HBITMAP load_picture(HINSTANCE instance, int id) {
    return static_cast<HBITMAP>(
        LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_DEFAULTCOLOR));
}

// A box, a list or the tree is named by the label right before it in the z-order (the
// rule of assistive tools, which read no other text of such a control); where the window
// shows none, by a hidden one. A picture button is named by its window text, never drawn.
// https://learn.microsoft.com/windows/win32/winauto/providing-the-name-property
const wchar_t* name_label_for(const ControlPlan& plan) {
    const bool unnamed = plan.kind == ControlKind::edit || plan.kind == ControlKind::list ||
                         plan.kind == ControlKind::tree;
    return unnamed && !plan.model->name.empty() ? plan.model->name.c_str() : nullptr;
}

bool make_controls(Shell& shell) {
    int id = first_control_id;
    for (const ControlPlan& plan : control_plans(shell.model)) {
        if (const wchar_t* name = name_label_for(plan))
            CreateWindowExW(0, WC_STATICW, name, WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0, shell.window,
                            nullptr, shell.instance, nullptr);
        DWORD style = WS_CHILD | WS_CLIPSIBLINGS | style_of(plan.kind, *plan.model) | plan.style;
        if (plan.kind == ControlKind::label && !(style & SS_PATHELLIPSIS)) style |= SS_ENDELLIPSIS;
        const wchar_t* text = plan.kind == ControlKind::picture ? plan.model->name.c_str() : L"";
        HWND control = CreateWindowExW(
            ex_style_of(plan.kind), class_of(plan.kind), text, style, 0, 0, 0, 0, shell.window,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id++)), shell.instance, nullptr);
        if (!control) return false;
        BoundControl bound;
        bound.model = plan.model;
        bound.kind = plan.kind;
        bound.window = control;
        bound.in_frame = plan.in_frame;
        shell.controls.push_back(bound);
        const auto data = reinterpret_cast<DWORD_PTR>(&shell);
        switch (plan.kind) {
            case ControlKind::list: {
                SendMessageW(control, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT,
                             LVS_EX_FULLROWSELECT);
                BoundList list;
                list.model = static_cast<platform::ListModel*>(plan.model);
                list.window = control;
                list.item_click = item_click_of(shell.model, plan.model);
                shell.lists.push_back(list);
                break;
            }
            case ControlKind::tree: shell.tree.window = control; break;
            case ControlKind::edit: {
                SetWindowSubclass(control, text_box_proc, 1, data);
                // The cue never changes: given once. Shown while the box is empty.
                const Text& cue = static_cast<platform::TextBox*>(plan.model)->cue;
                if (!cue.empty())
                    SendMessageW(control, EM_SETCUEBANNER, FALSE, reinterpret_cast<LPARAM>(cue.c_str()));
                break;
            }
            case ControlKind::option:
            case ControlKind::check: SetWindowSubclass(control, mouse_up_proc, 1, data); break;
            case ControlKind::push:
            case ControlKind::picture: SetWindowSubclass(control, enter_clicks_proc, 1, data); break;
            default: break;
        }
    }
    // A cell cut by its column shows its whole text on hover.
    for (const auto& list : shell.lists)
        if (list.item_click) add_cell_tips(shell, list);
    shell.clipboard_picture = GdiObject<HBITMAP>(load_picture(shell.instance, IDB_CLIPBOARD));
    shell.showclass_picture = GdiObject<HBITMAP>(load_picture(shell.instance, IDB_SHOWCLASS));
    return true;
}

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

// Tooltips wrap at four inches instead of running as one long line.
void set_tip_width(const Shell& shell) {
    constexpr float tip_width_twips = 5760;
    const int width = twips_to_pixels(shell.dpi, tip_width_twips);
    SendMessageW(shell.tooltip, TTM_SETMAXTIPWIDTH, 0, width);
}

// The columns keep the widths the user gave them, in inches: each scaled to the new DPI,
// from the twips it was given where the user has not dragged it since.
void scale_columns(Shell& shell, unsigned old_dpi) {
    for (auto& list : shell.lists) {
        const auto count = list.shown_columns ? list.shown_columns->size() : 0;
        list.column_twips.resize(count);
        for (std::size_t i = 0; i < count; ++i) {
            const auto width = static_cast<int>(SendMessageW(list.window, LVM_GETCOLUMNWIDTH, i, 0));
            float& twips = list.column_twips[i];
            if (twips_to_pixels(old_dpi, twips) != width) twips = pixels_to_twips(old_dpi, width);
            SendMessageW(list.window, LVM_SETCOLUMNWIDTH, i, twips_to_pixels(shell.dpi, twips));
        }
        forget_cell(shell, list);
    }
}

// The layout drawn at other pixels per inch (a new DPI, or a work area it must fit): every
// control is placed and sized anew, the fonts made for it; what the user typed and the
// column widths stay. The frame is measured again, its DPI may have changed.
void rescale(Shell& shell, unsigned dpi) {
    copy_user_text(shell);  // the box's text is the user's; the model may lag a keystroke behind
    const unsigned old_dpi = std::exchange(shell.dpi, dpi);
    shell.font = choose_font(shell.font_faces, fixed_captions(shell), shell.dpi);
    // The old fonts stay alive until the controls have the new ones.
    Fonts old = std::exchange(shell.fonts, make_fonts(shell.font, shell.dpi));
    apply_fonts(shell);
    scale_columns(shell, old_dpi);
    set_tip_width(shell);
    for (auto& bound : shell.controls) bound.shown_rect.reset();
    shell.shown_client.reset();
    render(shell);
}

unsigned fitting_dpi(const Shell& shell, const RECT& work_area) {
    RECT frame{};
    adjust_window_rect(frame, window_style, window_ex_style, shell.monitor_dpi);
    return ui::layout_dpi(shell.monitor_dpi, shell.model.Hauptform.geometry,
                          {frame.right - frame.left, frame.bottom - frame.top},
                          {work_area.right - work_area.left, work_area.bottom - work_area.top});
}

RECT work_area_of(HMONITOR monitor) {
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (!GetMonitorInfoW(monitor, &info)) SystemParametersInfoW(SPI_GETWORKAREA, 0, &info.rcWork, 0);
    return info.rcWork;
}

RECT work_area_of(HWND window) {
    return work_area_of(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY));
}

// Moves the window, which fits the work area, inside it where it reaches over an edge.
void keep_on_work_area(const Shell& shell, const RECT& work) {
    RECT outer{};
    GetWindowRect(shell.window, &outer);
    const LONG width = outer.right - outer.left, height = outer.bottom - outer.top;
    const LONG left = std::max(work.left, std::min(outer.left, work.right - width));
    const LONG top = std::max(work.top, std::min(outer.top, work.bottom - height));
    if (left != outer.left || top != outer.top)
        SetWindowPos(shell.window, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The window moved to a monitor of another DPI (or its DPI changed): drawn for it, at the
// place Windows suggests, within that monitor's work area.
LRESULT on_dpi_changed(Shell& shell, unsigned dpi, const RECT& suggested) {
    shell.monitor_dpi = dpi ? dpi : USER_DEFAULT_SCREEN_DPI;
    const RECT work = work_area_of(MonitorFromRect(&suggested, MONITOR_DEFAULTTONEAREST));
    SetWindowPos(shell.window, nullptr, suggested.left, suggested.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // Drawn afresh even at the same pixels per inch: the frame changed.
    rescale(shell, fitting_dpi(shell, work));
    keep_on_work_area(shell, work);
    return 0;
}

// The screen's resolution or the taskbar changed: the window still fits, and stays on it.
void on_work_area_changed(Shell& shell) {
    const RECT work = work_area_of(shell.window);
    fit(shell, work);
    keep_on_work_area(shell, work);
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

// A minimised window's own rectangle is off the screen; its normal one is where it comes
// back to (in workspace coordinates: the screen's, but for a taskbar at the top or left).
std::optional<POINT> top_left_of(HWND window) {
    RECT outer{};
    if (IsIconic(window)) {
        WINDOWPLACEMENT placement{};
        placement.length = sizeof placement;
        if (!GetWindowPlacement(window, &placement)) return std::nullopt;
        outer = placement.rcNormalPosition;
    } else if (!GetWindowRect(window, &outer)) {
        return std::nullopt;
    }
    return POINT{outer.left, outer.top};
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

namespace {

// A slice of the scan lasts about this long: a key typed meanwhile waits at most that, and
// the progress is drawn once a slice, which costs the scan next to nothing.
constexpr auto scan_slice = std::chrono::milliseconds(40);
// Keys read between looks at the clock.
constexpr std::uint32_t keys_per_look = 32;

bool read_registry_slice(Shell& shell, catalogue::RegistryScan& scan) {
    bool more = true;
    at_message_boundary(
        [&] {
            run_handler(shell, [&](ui::MainWindow& model) {
                const auto until = std::chrono::steady_clock::now() + scan_slice;
                do more = ui::read_registry_slice(model, scan, keys_per_look);
                while (more && std::chrono::steady_clock::now() < until);
            });
            return 0;
        },
        0);
    return more;
}

}  // namespace

void load(Shell& shell) {
    auto scan = std::make_shared<catalogue::RegistryScan>(shell.model.services.registry);
    at_message_boundary(
        [&] {
            run_handler(shell, [&scan](ui::MainWindow& model) { ui::begin_form_load(model, *scan); });
            use_font(shell, shell.font_faces);  // label_info has its version now
            return 0;
        },
        0);
    shell.idle_work.push_back([&shell, scan] { return read_registry_slice(shell, *scan); });
}

void when_loaded(Shell& shell, std::function<void(ui::MainWindow&)> handler) {
    const auto run = [&shell, handler] {
        at_message_boundary(
            [&] {
                run_handler(shell, handler);
                return 0;
            },
            0);
    };
    if (ui::classes_known(shell.model) && shell.idle_work.empty()) {
        run();
        return;
    }
    shell.idle_work.push_back([&shell, run] {
        if (!ui::classes_known(shell.model)) return true;  // its turn again after a slice of the scan
        run();
        return false;
    });
}

void open_dropped_files(Shell& shell, HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<Text> paths;
    for (UINT i = 0; i < count; ++i) {
        Text path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        if (path.empty()) continue;
        // The count has no NUL; the call writes one.
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1)));
        paths.push_back(std::move(path));
    }
    DragFinish(drop);
    // The first file dropped ends at the top.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        when_loaded(shell, [path = *path](ui::MainWindow& model) { ui::open_library_file(model, path); });
}

void place(Shell& shell) { place(shell, work_area_of(shell.window)); }

void place(Shell& shell, const RECT& work) {
    fit(shell, work);
    RECT outer{};
    GetWindowRect(shell.window, &outer);
    const unsigned dpi = shell.dpi;
    ui::place_window(shell.model, pixels_to_twips(dpi, outer.right - outer.left),
                     pixels_to_twips(dpi, outer.bottom - outer.top),
                     pixels_to_twips(dpi, GetSystemMetrics(SM_CXSCREEN)),
                     pixels_to_twips(dpi, GetSystemMetrics(SM_CYSCREEN)));
    ui::keep_reachable(shell.model, pixels_to_twips(dpi, outer.right - outer.left),
                       pixels_to_twips(dpi, outer.bottom - outer.top),
                       {pixels_to_twips(dpi, work.left), pixels_to_twips(dpi, work.top),
                        pixels_to_twips(dpi, work.right - work.left),
                        pixels_to_twips(dpi, work.bottom - work.top)});
    const auto& placed = shell.model.Hauptform.geometry;
    SetWindowPos(shell.window, nullptr, twips_to_pixels(dpi, placed.left),
                 twips_to_pixels(dpi, placed.top), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A third down the screen may reach under a taskbar: the window stays on the work area.
    keep_on_work_area(shell, work);
}

bool place_at(Shell& shell, POINT top_left) {
    HMONITOR monitor = MonitorFromPoint(top_left, MONITOR_DEFAULTTONULL);
    if (!monitor) return false;
    const RECT work = work_area_of(monitor);
    fit(shell, work);
    RECT outer{};
    GetWindowRect(shell.window, &outer);
    const ui::ScreenRect placed{top_left.x, top_left.y, top_left.x + (outer.right - outer.left),
                                top_left.y + (outer.bottom - outer.top)};
    if (!ui::lies_within(placed, {work.left, work.top, work.right, work.bottom})) return false;
    shell.model.Hauptform.geometry.left = pixels_to_twips(shell.dpi, top_left.x);
    shell.model.Hauptform.geometry.top = pixels_to_twips(shell.dpi, top_left.y);
    SetWindowPos(shell.window, nullptr, top_left.x, top_left.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    return true;
}

void use_font(Shell& shell, const std::vector<Text>& faces) {
    const ui::CaptionFont font = choose_font(faces, fixed_captions(shell), shell.dpi);
    if (shell.fonts.dialog && font.face == shell.font.face && font.twips == shell.font.twips) return;
    shell.font = font;
    // The old fonts stay alive until the controls have the new ones.
    Fonts old = std::exchange(shell.fonts, make_fonts(shell.font, shell.dpi));
    apply_fonts(shell);
    render(shell);
}

void fit(Shell& shell, const RECT& work_area) {
    const unsigned dpi = fitting_dpi(shell, work_area);
    if (dpi != shell.dpi) rescale(shell, dpi);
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
