#pragma once
// tessaline-dump find: what the find box finds, as text.
#include <string>

#include "ui/main_window.h"

namespace tessaline::ui {

// After Form_Load: the classes that the text finds, in the order of the tree by ProgID, in
// UTF-8 with "\n" line ends. Plain text gives one line per class, its ProgID. A member form
// first indexes every class as the window does, then gives one line per matching row, in
// the lists' order: ProgID, list ("Constant", "Property", "Method", "Event"), the row's
// name and its value, type or declaration, separated by tabs. Nothing found: nothing.
std::string dump_find(MainWindow& window, const Text& text);

}  // namespace tessaline::ui
