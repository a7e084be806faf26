#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/main_window.h"

namespace tessaline::ui {

void label_progid_Click(MainWindow& window);
void label_classid_Click(MainWindow& window);
// row: the index of the clicked row in the list's display order.
void list_constant_ItemClick(MainWindow& window, std::size_t row);
void list_property_ItemClick(MainWindow& window, std::size_t row);
void list_method_ItemClick(MainWindow& window, std::size_t row);
void list_event_ItemClick(MainWindow& window, std::size_t row);
void picture_clipboard_Click(MainWindow& window);
// Ctrl+C in the window: the copy a click on picture_clipboard makes, while it is shown.
void copy_key_pressed(MainWindow& window);
void picture_showclass_Click(MainWindow& window);
// key: the 16-bit character code typed into text_class; Enter (13) runs command_class_Click.
void text_class_KeyPress(MainWindow& window, std::uint16_t key);

// A constant row (Constant, Value, Description and its literal) as one line of Basic source:
// "Const <name> = <literal>", or, for a value without a literal, the comment
// "' Const <name> = <value>"; "     ' <help>" follows when the row has help text. Line
// breaks in the texts that go into comments are escaped, since a comment ends at one.
Text constant_line(const platform::ListRow& row);

// The class that a function declaration returns: the text after its last ") As ".
Text return_class(const Text& declaration);
void offer_class(MainWindow& window, const Text& name);

}  // namespace tessaline::ui
