#pragma once
#include <cstdint>

#include "ui/main_window.h"

namespace tessaline::ui {

// Shows the class of the node, after wiping what belonged to the class shown before.
void TreeView_NodeClick(MainWindow& window, platform::NodeId node);
void check_constant_Click(MainWindow& window);
void check_constant_MouseUp(MainWindow& window);
void command_class_Click(MainWindow& window);

}  // namespace tessaline::ui
