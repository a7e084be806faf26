#pragma once
#include <cstdint>
#include <functional>

#include "catalogue/class_table.h"
#include "ui/main_window.h"

namespace tessaline::ui {

// Shows the class of the node, after wiping what belonged to the class shown before. A
// node that only groups others shows nothing.
void TreeView_NodeClick(MainWindow& window, platform::NodeId node);
// The same for a record of window.table directly, also for one that has no node of its
// own (a secondary ProgID).
void select_record(MainWindow& window, const catalogue::ClassRecord& record);

// Selects and shows the first class node of the tree whose record `which` accepts, its
// group opened; false, nothing changed, where the tree shows none.
bool select_class(MainWindow& window, const std::function<bool(const catalogue::ClassRecord&)>& which);

// Wipes what belonged to the class shown before and shows nothing: the window of a tree
// without nodes.
void show_nothing(MainWindow& window);

// Both re-inspect the tree's selected node; with no node selected the check box does
// nothing and "now" only sets class_override.
void check_constant_Click(MainWindow& window);
void check_constant_MouseUp(MainWindow& window);
void command_class_Click(MainWindow& window);

}  // namespace tessaline::ui
