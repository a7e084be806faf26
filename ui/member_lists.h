#pragma once
// The four member lists, in the order they stack beside the tree: which list of the window
// each is, its columns and the handler of a click on one of its rows. The start-up, the
// selection, the layout, the shell, the dump and the tests all take them from here.
#include <array>
#include <cstddef>
#include <span>

#include "ui/main_window.h"

namespace tessaline::ui {

struct MemberColumn {
    const wchar_t* caption;
    double fraction;  // of the list's width at start-up
};

struct MemberList {
    platform::ListModel MainWindow::*list;
    // The list whose width the columns are fractions of: list_constant takes list_property's.
    platform::ListModel MainWindow::*width_from;
    std::span<const MemberColumn> columns;
    void (*item_click)(MainWindow& window, std::size_t row);
};

// Which of the four member lists; their order in member_lists().
enum class MemberListKind : std::size_t { constants, properties, methods, events };

// list_constant, list_property, list_method, list_event.
const std::array<MemberList, 4>& member_lists();
const MemberList& member_list(MemberListKind kind);

}  // namespace tessaline::ui
