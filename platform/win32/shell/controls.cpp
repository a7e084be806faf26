#include "platform/win32/shell/controls.h"

#include <vector>

#include "platform/win32/resources/resource_ids.h"
#include "platform/win32/shell/cell_tips.h"
#include "platform/win32/shell/events.h"
#include "ui/member_lists.h"

namespace tessaline::platform::win32::shell {
namespace {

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

}  // namespace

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

}  // namespace tessaline::platform::win32::shell
