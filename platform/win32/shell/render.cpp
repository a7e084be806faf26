// Rendering: every model into its control, touching only what changed since the last
// render. Notifications the changes raise are marked as the shell's own (Shell::rendering).
#include "platform/win32/shell/cell_tips.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/unique_resource.h"

#include <algorithm>
#include <cwctype>
#include <utility>

namespace tessaline::platform::win32::shell {
namespace {

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

bool same_columns(const std::vector<platform::ListColumn>& a,
                  const std::vector<platform::ListColumn>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].caption != b[i].caption || a[i].width != b[i].width) return false;
    return true;
}

void set_style_bit(HWND window, LONG_PTR bit, bool on) {
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    const LONG_PTR wanted = on ? (style | bit) : (style & ~bit);
    if (wanted != style) SetWindowLongPtrW(window, GWL_STYLE, wanted);
}

// Position in the client area: the frame's controls are placed from its corner.
RECT pixel_rect(const Shell& shell, const BoundControl& bound) {
    const auto& g = bound.model->geometry;
    float left = g.left, top = g.top;
    if (bound.in_frame) {
        left += shell.model.Frame1.geometry.left;
        top += shell.model.Frame1.geometry.top;
    }
    const unsigned dpi = shell.dpi;
    const int x = twips_to_pixels(dpi, left), y = twips_to_pixels(dpi, top);
    return RECT{x, y, x + twips_to_pixels(dpi, g.width), y + twips_to_pixels(dpi, g.height)};
}

void render_window(Shell& shell) {
    const auto& model = shell.model.Hauptform;
    if (window_text(shell.window) != model.caption)
        SetWindowTextW(shell.window, model.caption.c_str());
    HWND w = shell.window;
    const SIZE client{twips_to_pixels(shell.dpi, model.geometry.width),
                      twips_to_pixels(shell.dpi, model.geometry.height)};
    if (shell.shown_client && shell.shown_client->cx == client.cx &&
        shell.shown_client->cy == client.cy)
        return;
    RECT outer{0, 0, client.cx, client.cy};
    adjust_window_rect(outer, static_cast<DWORD>(GetWindowLongPtrW(w, GWL_STYLE)),
                       static_cast<DWORD>(GetWindowLongPtrW(w, GWL_EXSTYLE)), shell.monitor_dpi);
    SetWindowPos(w, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    shell.shown_client = client;
}

// A control gets its tool when it first has a tooltip: the tool subclasses the control
// (TTF_SUBCLASS), and under Wine that makes every message to it slow (a tree of 20,000
// nodes fills seven times slower), so the tree's tool goes without, and the lists, which
// never have one, have none.
// https://learn.microsoft.com/windows/win32/api/commctrl/ns-commctrl-tttoolinfow
// A label whose caption it cannot show whole has the caption as its tooltip, unless the
// label has a tooltip of its own.
Text tooltip_of(const BoundControl& bound) {
    const auto& model = *bound.model;
    if (bound.kind != ControlKind::label || !model.tooltip.empty() || model.caption.empty())
        return model.tooltip;
    RECT client{};
    GetClientRect(bound.window, &client);
    return text_width(bound.window, model.caption) > client.right ? model.caption : Text();
}

void render_tooltip(Shell& shell, BoundControl& bound) {
    const Text text = tooltip_of(bound);
    if (bound.shown_tooltip == text || (!bound.shown_tooltip && text.empty())) return;
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    // The tree's mouse moves are relayed by the message loop (translate_shortcut) instead.
    tool.uFlags = bound.kind == ControlKind::tree ? TTF_IDISHWND : TTF_SUBCLASS | TTF_IDISHWND;
    tool.hwnd = shell.window;
    tool.uId = reinterpret_cast<UINT_PTR>(bound.window);
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(shell.tooltip, bound.shown_tooltip ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
                 reinterpret_cast<LPARAM>(&tool));
    bound.shown_tooltip = text;
}

// The caption as its control reads it: a button, and a label with an access key, take "&"
// as the mark of the letter after it, so there a "&" of the caption is doubled and the
// first letter of the access key marked (its letters stay as they are).
Text window_caption(const BoundControl& bound) {
    const auto& model = *bound.model;
    if (bound.kind == ControlKind::label && !model.access_key) return model.caption;
    Text text;
    bool marked = false;
    for (wchar_t c : model.caption) {
        if (c == L'&') text += L'&';
        if (!marked && model.access_key && std::towupper(c) == std::towupper(model.access_key)) {
            text += L'&';
            marked = true;
        }
        text += c;
    }
    return text;
}

bool has_caption(ControlKind kind) {
    return kind == ControlKind::label || kind == ControlKind::option ||
           kind == ControlKind::check || kind == ControlKind::push || kind == ControlKind::frame;
}

void render_progress(BoundControl& bound) {
    const auto& bar = *static_cast<const platform::ProgressBar*>(bound.model);
    const std::pair<std::uint32_t, std::uint32_t> shown{bar.value, bar.maximum};
    if (bound.shown_progress == shown) return;
    if (!bound.shown_progress || bound.shown_progress->second != bar.maximum)
        SendMessageW(bound.window, PBM_SETRANGE32, 0, static_cast<LPARAM>(bar.maximum));
    SendMessageW(bound.window, PBM_SETPOS, std::min(bar.value, bar.maximum), 0);
    bound.shown_progress = shown;
}

void render_control(Shell& shell, BoundControl& bound) {
    const RECT rect = pixel_rect(shell, bound);
    if (!bound.shown_rect || !same_rect(*bound.shown_rect, rect)) {
        SetWindowPos(bound.window, nullptr, rect.left, rect.top, rect.right - rect.left,
                     rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
        bound.shown_rect = rect;
    }
    if (has_caption(bound.kind) && bound.shown_caption != bound.model->caption) {
        SetWindowTextW(bound.window, window_caption(bound).c_str());
        bound.shown_caption = bound.model->caption;
    }
    // The user types into the box: its window holds the text, not the cache.
    if (bound.kind == ControlKind::edit && window_text(bound.window) != bound.model->caption)
        SetWindowTextW(bound.window, bound.model->caption.c_str());
    render_tooltip(shell, bound);
    if (bound.kind == ControlKind::progress) render_progress(bound);
    if (bound.shown_visible != bound.model->visible) {
        ShowWindow(bound.window, bound.model->visible ? SW_SHOWNA : SW_HIDE);
        bound.shown_visible = bound.model->visible;
    }
}

void render_check(HWND window, WPARAM state) {
    if (static_cast<WPARAM>(SendMessageW(window, BM_GETCHECK, 0, 0)) != state)
        SendMessageW(window, BM_SETCHECK, state, 0);
}

// The option buttons: only the selected one is a tab stop, so that Tab lands on it and
// the focus never selects the other one on its way.
void render_values(Shell& shell) {
    auto& m = shell.model;
    for (const platform::OptionButton* option : {&m.button_progid, &m.button_description}) {
        HWND window = window_of(shell, *option);
        render_check(window, option->value ? BST_CHECKED : BST_UNCHECKED);
        set_style_bit(window, WS_TABSTOP, option->value);
    }
    if (!m.button_progid.value && !m.button_description.value)
        set_style_bit(window_of(shell, m.button_progid), WS_TABSTOP, true);
    const auto tick = m.check_constant.value;
    render_check(window_of(shell, m.check_constant),
                 tick == platform::CheckState::ticked   ? BST_CHECKED
                 : tick == platform::CheckState::grayed ? BST_INDETERMINATE
                                                        : BST_UNCHECKED);
}

// A column without a width of its own gets an inch.
constexpr float default_column_twips = twips_per_inch;

void render_columns(Shell& shell, BoundList& list) {
    const auto& columns = list.model->columns;
    if (list.shown_columns && same_columns(*list.shown_columns, columns)) return;
    while (SendMessageW(list.window, LVM_DELETECOLUMN, 0, 0)) {
    }
    list.column_twips.clear();
    for (std::size_t i = 0; i < columns.size(); ++i) {
        LVCOLUMNW column{};
        column.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        column.pszText = const_cast<wchar_t*>(columns[i].caption.c_str());
        list.column_twips.push_back(columns[i].width > 0 ? columns[i].width : default_column_twips);
        column.cx = twips_to_pixels(shell.dpi, list.column_twips.back());
        column.iSubItem = static_cast<int>(i);
        SendMessageW(list.window, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&column));
    }
    list.shown_columns = columns;
}

// New rows: the count changes, the selection and the scroll position start afresh.
void render_rows(BoundList& list) {
    const auto& rows = list.model->rows;
    if (list.shown_generation == list.model->generation) return;
    SendMessageW(list.window, LVM_SETITEMCOUNT, rows.size(), LVSICF_NOSCROLL);
    LVITEMW none{};
    none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(list.window, LVM_SETITEMSTATE, static_cast<WPARAM>(-1),
                 reinterpret_cast<LPARAM>(&none));
    // The rows a find matched are selected, and the first of them is in view.
    LVITEMW selected{};
    selected.stateMask = LVIS_SELECTED;
    selected.state = LVIS_SELECTED;
    for (const auto row : list.model->selected_rows)
        if (row < rows.size())
            SendMessageW(list.window, LVM_SETITEMSTATE, row, reinterpret_cast<LPARAM>(&selected));
    const auto& marked = list.model->selected_rows;
    const std::size_t in_view = !marked.empty() && marked.front() < rows.size() ? marked.front() : 0;
    if (!rows.empty()) SendMessageW(list.window, LVM_ENSUREVISIBLE, in_view, FALSE);
    InvalidateRect(list.window, nullptr, TRUE);
    list.shown_generation = list.model->generation;
}

void render_list(Shell& shell, BoundList& list) {
    if (list.shown_generation != list.model->generation) forget_cell(shell, list);
    set_style_bit(list.window, LVS_EDITLABELS, list.model->label_edit);
    render_columns(shell, list);
    render_rows(list);
}

HTREEITEM insert_node(HWND tree, HTREEITEM parent, const platform::TreeNode& node,
                      platform::NodeId id, bool open) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = TVI_LAST;  // appending is the fast way; inserting in front is slow
    insert.item.mask = TVIF_TEXT | TVIF_PARAM | TVIF_STATE | TVIF_CHILDREN;
    insert.item.state = open ? TVIS_EXPANDED : 0;
    insert.item.stateMask = TVIS_EXPANDED;
    insert.item.pszText = const_cast<wchar_t*>(node.text.c_str());
    insert.item.lParam = static_cast<LPARAM>(id);
    // A group shows its button before its children are in: they come when it is opened.
    insert.item.cChildren = node.children.empty() ? 0 : 1;
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&insert)));
}

// A tree whose open groups hold more children than this shows them closed: inserting and
// deleting items is what a keystroke in the find box waits for (30,000 cost 300 to 400 ms
// under Wine), and a user does not read thousands of rows anyway.
constexpr std::size_t open_children_limit = 300;

// The groups the model has open, if their children together stay within the limit.
bool opens_groups(const platform::TreeModel& model) {
    std::size_t children = 0;
    for (platform::NodeId root : model.roots)
        if (model.nodes[root].expanded) children += model.nodes[root].children.size();
    return children <= open_children_limit;
}

// The top-level nodes anew, without drawing until it is done, each open group followed by
// its children; the children of the others come when they are opened (show_children). A node
// the control refuses is left out, with its children.
void rebuild_tree(Shell& shell) {
    const auto& model = shell.model.TreeView;
    HWND tree = shell.tree.window;
    SendMessageW(tree, WM_SETREDRAW, FALSE, 0);
    SendMessageW(tree, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    shell.tree.items.assign(model.nodes.size(), nullptr);
    shell.tree.filled.assign(model.nodes.size(), false);
    const bool open_groups = opens_groups(model);
    for (platform::NodeId root : model.roots) {
        const auto& node = model.nodes[root];
        const bool open = open_groups && node.expanded && !node.children.empty();
        shell.tree.items[root] = insert_node(tree, TVI_ROOT, node, root, open);
        if (open) show_children(shell, root);
    }
    SendMessageW(tree, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(tree, nullptr, TRUE);
    shell.tree.shown_generation = model.generation;
    shell.tree.shown_selection.reset();
}

// The selected node in sight: a child's group is filled and opened first.
void render_tree(Shell& shell) {
    const auto& model = shell.model.TreeView;
    HWND tree = shell.tree.window;
    set_style_bit(tree, TVS_EDITLABELS, model.label_edit);
    set_style_bit(tree, TVS_LINESATROOT, model.lines_at_root);
    if (shell.tree.shown_generation != model.generation) rebuild_tree(shell);
    if (shell.tree.shown_selection == model.selected) return;
    HTREEITEM item = nullptr;
    if (model.selected && *model.selected < shell.tree.items.size()) {
        if (const auto parent = model.nodes[*model.selected].parent) {
            show_children(shell, *parent);
            SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(shell.tree.items[*parent]));
        }
        item = shell.tree.items[*model.selected];
    }
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(item));
    if (item) SendMessageW(tree, TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item));
    shell.tree.shown_selection = model.selected;
}

}  // namespace

void show_children(Shell& shell, platform::NodeId node) {
    const auto& model = shell.model.TreeView;
    auto& shown = shell.tree;
    if (node >= shown.items.size() || !shown.items[node] || shown.filled[node]) return;
    shown.filled[node] = true;
    for (platform::NodeId child : model.nodes[node].children)
        shown.items[child] = insert_node(shown.window, shown.items[node], model.nodes[child], child, false);
}

int text_width(HWND window, const Text& text) {
    const BorrowedDc borrowed = window_dc(window);
    if (!borrowed) return 0;
    HDC dc = borrowed.get().dc;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size.cx;
}

// comctl32 leaves 6 pixels at 96 DPI either side of a report cell's text.
int cell_margins(HWND list) {
    return MulDiv(12, static_cast<int>(window_dpi(list)), USER_DEFAULT_SCREEN_DPI);
}

Text window_text(HWND window) {
    Text text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(static_cast<std::size_t>(
        GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

void render(Shell& shell) {
    // Put back on every path: a render that fails must not leave every later event ignored.
    struct Rendering {
        Shell& shell;
        bool was = std::exchange(shell.rendering, true);
        ~Rendering() { shell.rendering = was; }
    } marked{shell};
    render_window(shell);
    for (auto& bound : shell.controls) render_control(shell, bound);
    render_values(shell);
    for (auto& list : shell.lists) render_list(shell, list);
    render_tree(shell);
}

}  // namespace tessaline::platform::win32::shell
