#pragma once
#include "ui/main_window.h"

namespace tessaline::ui {

// Sorts and shows the member lists that have rows and stacks them beside the tree, or shows
// label_nolist. Computed positions are 16-bit, rounded half to even.
void arrange_lists(MainWindow& window);

}  // namespace tessaline::ui
