#pragma once
// Tips for the member lists' cells: hovering over any cell of a row shows the tip that
// ui::member_cell_tip composes: the cell's whole text where its column cuts it, in any
// column, and the row's info tip (its help context, its DispID, why F1 opened nothing). The
// list's own info tips cannot: LVN_GETINFOTIP names no column (its iSubItem is always 0),
// and Wine does not raise it. So the shell's tooltip follows the cell under the mouse
// (LVM_SUBITEMHITTEST), one tool a list.
#include <windows.h>

#include "platform/win32/shell/hauptform.h"

namespace tessaline::platform::win32::shell {

// Gives the list its tool in the shell's tooltip and watches the mouse over it.
void add_cell_tips(Shell& shell, const BoundList& list);

// The rows, the columns or the scrolling changed: the tip of the cell under the mouse goes,
// and its next move finds the cell anew.
void forget_cell(const Shell& shell, BoundList& list);

// The whole text of the cell when its column cuts it; empty for one that fits, and for no cell.
Text cut_cell_text(const BoundList& list, int row, int column);

}  // namespace tessaline::platform::win32::shell
