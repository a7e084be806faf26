#pragma once
// The find box: the tree shows only the classes whose ProgID or description holds its text.
#include <cstdint>

#include "ui/main_window.h"

namespace tessaline::ui {

// Every change of the box's text, by the user or by Esc, builds the tree anew with it and
// shows its first class; an empty box gives the whole tree, as the grouping buttons build
// it, with the class (or group) that was selected still selected.
void text_find_Change(MainWindow& window);
// key: the 16-bit character code typed into text_find; Esc (27) empties the box.
void text_find_KeyPress(MainWindow& window, std::uint16_t key);
// key: the virtual key code pressed in text_find; Down (40) moves the focus to the tree.
void text_find_KeyDown(MainWindow& window, std::uint16_t key);
// Ctrl+F anywhere in the window: the focus to the box, with its text selected.
void find_shortcut(MainWindow& window);

}  // namespace tessaline::ui
