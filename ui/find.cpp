#include "ui/find.h"

#include "ui/start_up.h"

namespace tessaline::ui {

namespace {

constexpr std::uint16_t escape_key = 27;
constexpr std::uint16_t down_key = 40;

}  // namespace

void text_find_Change(MainWindow& window) {
    // Emptied: the whole tree comes back around the class the user found.
    if (window.text_find.caption.empty())
        rebuild_class_tree_keeping_selection(window);
    else
        build_class_tree(window);
}

void text_find_KeyPress(MainWindow& window, std::uint16_t key) {
    // An empty box shows the whole tree already: Esc leaves the user's selection alone.
    if (key != escape_key || window.text_find.caption.empty()) return;
    window.text_find.caption.clear();
    text_find_Change(window);
}

void text_find_KeyDown(MainWindow& window, std::uint16_t key) {
    if (key == down_key) window.focus_request = &window.TreeView;
}

void find_shortcut(MainWindow& window) {
    window.focus_request = &window.text_find;
    window.select_on_focus = true;
}

}  // namespace tessaline::ui
