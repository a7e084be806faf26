#include "platform/win32/shell/events.h"

#include <cstdint>
#include <utility>

#include "platform/win32/shell/cell_tips.h"
#include "platform/win32/shell/help_viewer.h"
#include "ui/clip_text.h"
#include "ui/find.h"
#include "ui/history.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::platform::win32::shell {
namespace {

// A control's model and the handler of one of its events.
using ControlHandler = std::pair<const platform::Control*, void (*)(ui::MainWindow&)>;

const BoundControl* bound_of(const Shell& shell, HWND window) {
    for (const auto& bound : shell.controls)
        if (bound.window == window) return &bound;
    return nullptr;
}

BoundList* list_of(Shell& shell, HWND window) {
    for (auto& list : shell.lists)
        if (list.window == window) return &list;
    return nullptr;
}

bool is_checked(HWND button) { return SendMessageW(button, BM_GETCHECK, 0, 0) == BST_CHECKED; }

// An option button raises its Click only when it became selected. The new values are part
// of the handling, so that a failed one leaves the buttons as they were, with the tree.
void option_clicked(Shell& shell, platform::OptionButton& clicked, platform::OptionButton& other,
                    void (*click)(ui::MainWindow&)) {
    if (clicked.value || !is_checked(window_of(shell, clicked))) return;
    run_handler(shell, [&clicked, &other, click](ui::MainWindow& model) {
        clicked.value = true;
        other.value = false;
        click(model);
    });
}

void check_clicked(Shell& shell) {
    HWND box = window_of(shell, shell.model.check_constant);
    const LRESULT state = SendMessageW(box, BM_GETCHECK, 0, 0);
    using platform::CheckState;
    const CheckState value = state == BST_CHECKED         ? CheckState::ticked
                             : state == BST_INDETERMINATE ? CheckState::grayed
                                                          : CheckState::unticked;
    run_handler(shell, [value](ui::MainWindow& model) {
        model.check_constant.value = value;
        ui::check_constant_Click(model);
    });
}

void node_selected(Shell& shell, const NMTREEVIEWW& change) {
    if (!change.itemNew.hItem) return;
    const auto node = static_cast<platform::NodeId>(change.itemNew.lParam);
    if (node >= shell.model.TreeView.nodes.size()) return;
    shell.model.TreeView.selected = node;
    shell.tree.shown_selection = node;
    run_handler(shell, [node](ui::MainWindow& model) { ui::tree_node_chosen(model, node); });
}

// A click on the node that is already selected changes no selection, yet it is a node
// click. (The click is notified before a new selection is made.)
void tree_clicked(Shell& shell) {
    HWND tree = shell.tree.window;
    const DWORD at = GetMessagePos();
    TVHITTESTINFO hit{};
    hit.pt = POINT{static_cast<short>(LOWORD(at)), static_cast<short>(HIWORD(at))};
    ScreenToClient(tree, &hit.pt);
    const auto item = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
    if (!item || !(hit.flags & TVHT_ONITEM)) return;
    const auto selected =
        reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0));
    if (item != selected) return;
    TVITEMW read{};
    read.mask = TVIF_PARAM;
    read.hItem = item;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    const auto node = static_cast<platform::NodeId>(read.lParam);
    if (node >= shell.model.TreeView.nodes.size()) return;
    run_handler(shell, [node](ui::MainWindow& model) { ui::tree_node_chosen(model, node); });
}

void row_clicked(Shell& shell, BoundList& list, int row) {
    if (!list.item_click || row < 0 || static_cast<std::size_t>(row) >= list.model->rows.size())
        return;
    const auto index = static_cast<std::size_t>(row);
    auto click = list.item_click;
    run_handler(shell, [click, index](ui::MainWindow& model) { click(model, index); });
}

// The texts the virtual list draws, copied from the model's row.
void answer_display_info(const BoundList& list, NMLVDISPINFOW& info) {
    auto& item = info.item;
    if (!(item.mask & LVIF_TEXT) || !item.pszText || item.cchTextMax <= 0) return;
    const auto& rows = list.model->rows;
    const auto row = static_cast<std::size_t>(item.iItem);
    const Text& text = item.iItem >= 0 && row < rows.size() && item.iSubItem >= 0
                           ? platform::cell(rows[row], static_cast<std::size_t>(item.iSubItem))
                           : Text();
    lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
}

bool on_list_notify(Shell& shell, BoundList& list, const NMHDR& header) {
    switch (header.code) {
        case LVN_GETDISPINFOW:
            answer_display_info(
                list, const_cast<NMLVDISPINFOW&>(reinterpret_cast<const NMLVDISPINFOW&>(header)));
            return true;
        case NM_CLICK:
            if (!shell.rendering)
                row_clicked(shell, list, reinterpret_cast<const NMITEMACTIVATE&>(header).iItem);
            return true;
        case LVN_ITEMCHANGED: {
            // A row selected by the keyboard is an item click too; one selected by the mouse
            // is handled at its NM_CLICK.
            const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
            const bool selected = (change.uChanged & LVIF_STATE) &&
                                  (change.uNewState & LVIS_SELECTED) &&
                                  !(change.uOldState & LVIS_SELECTED);
            if (!shell.rendering && selected && GetKeyState(VK_LBUTTON) >= 0)
                row_clicked(shell, list, change.iItem);
            return true;
        }
        default: return false;
    }
}

}  // namespace

namespace {

// The focus never rests on a control that is hidden (nor on the window itself, where
// hiding the focused control leaves it): it goes to the tree.
void keep_focus_shown(const Shell& shell) {
    HWND focus = GetFocus();
    if (!focus || !IsWindowVisible(shell.window)) return;
    if (focus == shell.window || (IsChild(shell.window, focus) && !IsWindowVisible(focus)))
        SetFocus(shell.tree.window);
}

bool is_text_box(HWND window) {
    wchar_t name[16] = {};
    GetClassNameW(window, name, 16);
    return lstrcmpiW(name, WC_EDITW) == 0;
}

}  // namespace

void copy_user_text(Shell& shell) {
    for (auto* box : {&shell.model.text_class, &shell.model.text_find})
        box->caption = window_text(window_of(shell, *box));
}

void after_handler(Shell& shell) {
    render(shell);
    if (const platform::Control* wanted = shell.model.focus_request) {
        shell.model.focus_request = nullptr;
        HWND window = window_of(shell, *wanted);
        if (window) SetFocus(window);  // a failure is ignored
        if (window && std::exchange(shell.model.select_on_focus, false))
            SendMessageW(window, EM_SETSEL, 0, -1);
    }
    keep_focus_shown(shell);
}

namespace {

bool in_window(const Shell& shell, HWND window) {
    return window == shell.window || IsChild(shell.window, window);
}

bool run_shortcut(Shell& shell, void (*handler)(ui::MainWindow&)) {
    return at_message_boundary(
        [&] {
            run_handler(shell, handler);
            return TRUE;
        },
        TRUE);
}

// The tree's tool has no subclass of the tooltip's (it slows every message to the tree
// under Wine): the mouse's moves over the tree reach the tooltip from here.
void relay_tree_mouse(const Shell& shell, const MSG& message) {
    if (message.hwnd != shell.tree.window || message.message < WM_MOUSEFIRST || message.message > WM_MOUSELAST)
        return;
    SendMessageW(shell.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&message));
}

// Back and forward: Alt+Left and Alt+Right, and the mouse's side buttons over any control.
// The release of a side button is taken here, so that no WM_APPCOMMAND follows it.
void (*history_handler(const MSG& message))(ui::MainWindow&) {
    if (message.message == WM_SYSKEYDOWN && GetKeyState(VK_CONTROL) >= 0 && GetKeyState(VK_SHIFT) >= 0) {
        if (message.wParam == VK_LEFT) return ui::history_back;
        if (message.wParam == VK_RIGHT) return ui::history_forward;
    }
    if (message.message == WM_XBUTTONUP) {
        if (GET_XBUTTON_WPARAM(message.wParam) == XBUTTON1) return ui::history_back;
        if (GET_XBUTTON_WPARAM(message.wParam) == XBUTTON2) return ui::history_forward;
    }
    return nullptr;
}

// F1: the clicked member row's help topic, or the reason noted in its info tip, which the
// mouse's next move over the list shows.
bool help_key_pressed(Shell& shell) {
    return at_message_boundary(
        [&] {
            const auto request = ui::member_help_F1(shell.model);
            if (request && !open_help(shell.window, *request)) ui::member_help_failed(shell.model, *request);
            for (auto& list : shell.lists) forget_cell(shell, list);
            return TRUE;
        },
        TRUE);
}

}  // namespace

bool on_app_command(Shell& shell, LPARAM lparam) {
    const auto command = GET_APPCOMMAND_LPARAM(lparam);
    if (command == APPCOMMAND_BROWSER_BACKWARD) return run_shortcut(shell, ui::history_back);
    if (command == APPCOMMAND_BROWSER_FORWARD) return run_shortcut(shell, ui::history_forward);
    return false;
}

bool translate_shortcut(Shell& shell, const MSG& message) {
    relay_tree_mouse(shell, message);
    if (const auto handler = history_handler(message); handler && in_window(shell, message.hwnd))
        return run_shortcut(shell, handler);
    if (message.message == WM_KEYDOWN && message.wParam == VK_F1 && in_window(shell, message.hwnd))
        return help_key_pressed(shell);
    // Alt shows the access keys' underlines from then on, as in a dialog.
    if (message.message == WM_SYSKEYDOWN && message.wParam == VK_MENU &&
        (message.hwnd == shell.window || IsChild(shell.window, message.hwnd)))
        SendMessageW(shell.window, WM_CHANGEUISTATE, MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL), 0);
    // Ctrl alone: Ctrl+Alt is AltGr on many keyboards, a character of its own.
    if (message.message != WM_KEYDOWN || GetKeyState(VK_CONTROL) >= 0 ||
        GetKeyState(VK_MENU) < 0 || GetKeyState(VK_SHIFT) < 0)
        return false;
    if (message.hwnd != shell.window && !IsChild(shell.window, message.hwnd)) return false;
    void (*handler)(ui::MainWindow&) = nullptr;
    if (message.wParam == 'F')
        handler = ui::find_shortcut;
    // Inside a text box Ctrl+C copies the box's selection.
    else if (message.wParam == 'C' && !is_text_box(message.hwnd))
        handler = ui::copy_key_pressed;
    if (!handler) return false;
    return run_shortcut(shell, handler);
}

void on_command(Shell& shell, HWND control, UINT code) {
    if (shell.rendering) return;
    // Every change of the find box's text: typed, pasted, cut or undone.
    if (code == EN_CHANGE && control == window_of(shell, shell.model.text_find)) {
        run_handler(shell, ui::text_find_Change);
        return;
    }
    // BN_CLICKED and STN_CLICKED are the same code.
    if (code != BN_CLICKED) return;
    auto& m = shell.model;
    const BoundControl* bound = bound_of(shell, control);
    if (!bound) return;
    const platform::Control* model = bound->model;
    if (model == &m.button_progid) {
        option_clicked(shell, m.button_progid, m.button_description, ui::button_progid_Click);
        return;
    }
    if (model == &m.button_description) {
        option_clicked(shell, m.button_description, m.button_progid, ui::button_description_Click);
        return;
    }
    if (model == &m.check_constant) {
        check_clicked(shell);
        return;
    }
    const ControlHandler clicks[] = {
        {&m.command_class, ui::command_class_Click},
        {&m.label_progid, ui::label_progid_Click},
        {&m.label_classid, ui::label_classid_Click},
        {&m.picture_clipboard, ui::picture_clipboard_Click},
        {&m.picture_showclass, ui::picture_showclass_Click},
    };
    for (const auto& [clicked, handler] : clicks)
        if (model == clicked) run_handler(shell, handler);
}

bool on_notify(Shell& shell, const NMHDR& header, LRESULT& result) {
    result = 0;
    if (header.hwndFrom == shell.tree.window) {
        // Also while rendering: opening a group is how its children reach the control.
        if (header.code == TVN_ITEMEXPANDINGW) {
            const auto& change = reinterpret_cast<const NMTREEVIEWW&>(header);
            if (change.action & TVE_EXPAND)
                show_children(shell, static_cast<platform::NodeId>(change.itemNew.lParam));
            return false;
        }
        if (shell.rendering) return false;
        if (header.code == TVN_SELCHANGEDW)
            node_selected(shell, reinterpret_cast<const NMTREEVIEWW&>(header));
        else if (header.code == NM_CLICK)
            tree_clicked(shell);
        return false;
    }
    if (BoundList* list = list_of(shell, header.hwndFrom))
        return on_list_notify(shell, *list, header);
    return false;
}

namespace {

// WM_GETDLGCODE of a control that takes `key` for itself, not for the dialog navigation.
LRESULT dialog_code_wanting(HWND window, WPARAM wparam, LPARAM lparam, WPARAM key) {
    LRESULT code = DefSubclassProc(window, WM_GETDLGCODE, wparam, lparam);
    const auto* pending = reinterpret_cast<const MSG*>(lparam);
    if (pending && pending->message == WM_KEYDOWN && pending->wParam == key) code |= DLGC_WANTALLKEYS;
    return code;
}

LRESULT text_box_message(Shell& shell, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         UINT_PTR id) {
    const bool find_box = window == window_of(shell, shell.model.text_find);
    switch (message) {
        case WM_GETDLGCODE:
            // Enter belongs to the class box and Esc to the find box, not to the dialog
            // navigation.
            return dialog_code_wanting(window, wparam, lparam, find_box ? VK_ESCAPE : VK_RETURN);
        case WM_CHAR: {
            // KeyPress comes first; the key then goes on to the box unchanged, except Enter
            // and Esc, which a single-line box answers with the error beep.
            const auto key = static_cast<std::uint16_t>(wparam);
            const auto key_press = find_box ? ui::text_find_KeyPress : ui::text_class_KeyPress;
            if (!shell.rendering)
                run_handler(shell, [key, key_press](ui::MainWindow& model) { key_press(model, key); });
            if (key == VK_RETURN || key == VK_ESCAPE) return 0;
            break;
        }
        case WM_KEYDOWN: {
            // Down leaves the find box for the tree; the box itself has no use for it.
            if (!find_box || wparam != VK_DOWN) break;
            const auto key = static_cast<std::uint16_t>(wparam);
            if (!shell.rendering)
                run_handler(shell, [key](ui::MainWindow& model) { ui::text_find_KeyDown(model, key); });
            return 0;
        }
        case WM_NCDESTROY: RemoveWindowSubclass(window, text_box_proc, id); break;
        default: break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

LRESULT mouse_up_message(Shell& shell, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         UINT_PTR id) {
    switch (message) {
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP: {
            // The button's own handling of the release raises its Click; MouseUp follows.
            const LRESULT result = DefSubclassProc(window, message, wparam, lparam);
            if (shell.rendering) return result;
            auto& m = shell.model;
            const BoundControl* bound = bound_of(shell, window);
            if (!bound) return result;
            const ControlHandler mouse_ups[] = {
                {&m.button_progid, ui::button_progid_MouseUp},
                {&m.button_description, ui::button_description_MouseUp},
                {&m.check_constant, ui::check_constant_MouseUp},
            };
            for (const auto& [released, handler] : mouse_ups)
                if (bound->model == released) run_handler(shell, handler);
            return result;
        }
        case WM_NCDESTROY: RemoveWindowSubclass(window, mouse_up_proc, id); break;
        default: break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

// A push button outside a dialog is not pressed by Enter: the dialog navigation would
// press only a default button. Enter on the focused button clicks it, as Space does.
// https://learn.microsoft.com/windows/win32/api/winuser/nf-winuser-isdialogmessagew
LRESULT enter_clicks_message(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                             UINT_PTR id) {
    switch (message) {
        case WM_GETDLGCODE: return dialog_code_wanting(window, wparam, lparam, VK_RETURN);
        case WM_KEYDOWN:
            if (wparam != VK_RETURN) break;
            SendMessageW(GetParent(window), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window), BN_CLICKED),
                         reinterpret_cast<LPARAM>(window));
            return 0;
        case WM_CHAR:
            if (wparam == VK_RETURN) return 0;
            break;
        case WM_NCDESTROY: RemoveWindowSubclass(window, enter_clicks_proc, id); break;
        default: break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

}  // namespace

LRESULT CALLBACK text_box_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                               DWORD_PTR data) {
    auto& shell = *reinterpret_cast<Shell*>(data);
    return at_message_boundary(
        [&] { return text_box_message(shell, window, message, wparam, lparam, id); }, 0);
}

LRESULT CALLBACK mouse_up_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                               DWORD_PTR data) {
    auto& shell = *reinterpret_cast<Shell*>(data);
    return at_message_boundary(
        [&] { return mouse_up_message(shell, window, message, wparam, lparam, id); }, 0);
}

LRESULT CALLBACK enter_clicks_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                   UINT_PTR id, DWORD_PTR) {
    return at_message_boundary(
        [&] { return enter_clicks_message(window, message, wparam, lparam, id); }, 0);
}

}  // namespace tessaline::platform::win32::shell
