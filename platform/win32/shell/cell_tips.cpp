#include "platform/win32/shell/cell_tips.h"

#include <commctrl.h>

#include <utility>

#include "platform/win32/shell/events.h"
#include "ui/member_help.h"

namespace tessaline::platform::win32::shell {
namespace {

constexpr UINT_PTR cell_tool = 1;  // the one tool of a list, by its list window

LRESULT CALLBACK cell_tip_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                               DWORD_PTR shell);

TTTOOLINFOW tool_of(HWND list) {
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = list;
    tool.uId = cell_tool;
    return tool;
}

BoundList* bound_list(Shell& shell, HWND window) {
    for (auto& list : shell.lists)
        if (list.window == window) return &list;
    return nullptr;
}

// Column 0's bounds are the whole row's: its label is the cell.
RECT cell_rect(HWND list, int row, int column) {
    RECT rect{};
    rect.top = column;
    rect.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
    if (!SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&rect)))
        return RECT{};
    return rect;
}

// The tool covers that rectangle with that text; a tool without text shows no tip.
void set_tool(const Shell& shell, HWND list, const RECT& rect, const Text& text) {
    TTTOOLINFOW tool = tool_of(list);
    tool.rect = rect;
    SendMessageW(shell.tooltip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&tool));
    tool.lpszText = const_cast<wchar_t*>(text.c_str());
    SendMessageW(shell.tooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

// A new cell under the mouse: the tip of the last one goes, and the tool covers the new
// cell with the tip the core composes for it (every member row has one), or with none.
void follow_cell(Shell& shell, BoundList& list, POINT at) {
    LVHITTESTINFO hit{};
    hit.pt = at;
    SendMessageW(list.window, LVM_SUBITEMHITTEST, 0, reinterpret_cast<LPARAM>(&hit));
    const bool on_cell = hit.iItem >= 0 && (hit.flags & LVHT_ONITEM);
    const std::pair<int, int> cell = on_cell ? std::pair{hit.iItem, hit.iSubItem} : std::pair{-1, -1};
    if (list.tip_cell == cell) return;
    list.tip_cell = cell;
    SendMessageW(shell.tooltip, TTM_POP, 0, 0);
    const bool in_rows = on_cell && static_cast<std::size_t>(cell.first) < list.model->rows.size();
    const Text text =
        in_rows ? ui::member_cell_tip(cut_cell_text(list, cell.first, cell.second),
                                      list.model->rows[static_cast<std::size_t>(cell.first)])
                : Text();
    set_tool(shell, list.window, text.empty() ? RECT{} : cell_rect(list.window, cell.first, cell.second),
             text);
}

LRESULT cell_tip_message(Shell& shell, HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                         UINT_PTR id) {
    switch (message) {
        case WM_MOUSEMOVE:
            if (BoundList* list = bound_list(shell, window))
                follow_cell(shell, *list, POINT{static_cast<short>(LOWORD(lparam)),
                                                static_cast<short>(HIWORD(lparam))});
            [[fallthrough]];
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: {
            // The tooltip sees the mouse only through these: it shows after the hover delay
            // and goes at a click.
            MSG relayed{window, message, wparam, lparam, 0, {}};
            SendMessageW(shell.tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
            break;
        }
        case WM_MOUSEWHEEL:
        case WM_VSCROLL:
        case WM_HSCROLL:
            // Another cell comes under the mouse: found at its next move.
            if (BoundList* list = bound_list(shell, window)) forget_cell(shell, *list);
            break;
        case WM_NCDESTROY: RemoveWindowSubclass(window, cell_tip_proc, id); break;
        default: break;
    }
    return DefSubclassProc(window, message, wparam, lparam);
}

LRESULT CALLBACK cell_tip_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR id,
                               DWORD_PTR data) {
    auto& shell = *reinterpret_cast<Shell*>(data);
    return at_message_boundary(
        [&] { return cell_tip_message(shell, window, message, wparam, lparam, id); }, 0);
}

}  // namespace

void add_cell_tips(Shell& shell, const BoundList& list) {
    TTTOOLINFOW tool = tool_of(list.window);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(shell.tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    SetWindowSubclass(list.window, cell_tip_proc, 1, reinterpret_cast<DWORD_PTR>(&shell));
}

void forget_cell(const Shell& shell, BoundList& list) {
    if (!list.tip_cell) return;
    list.tip_cell.reset();
    SendMessageW(shell.tooltip, TTM_POP, 0, 0);
    set_tool(shell, list.window, RECT{}, Text());
}

Text cut_cell_text(const BoundList& list, int row, int column) {
    const auto& rows = list.model->rows;
    if (row < 0 || static_cast<std::size_t>(row) >= rows.size() || column < 0) return {};
    const Text& text = platform::cell(rows[static_cast<std::size_t>(row)], static_cast<std::size_t>(column));
    const auto column_width = static_cast<int>(SendMessageW(list.window, LVM_GETCOLUMNWIDTH, column, 0));
    const bool cut = !text.empty() && text_width(list.window, text) + cell_margins(list.window) > column_width;
    return cut ? text : Text();
}

}  // namespace tessaline::platform::win32::shell
