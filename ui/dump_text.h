#pragma once
// The text that tessaline-dump prints: UTF-8, one line per record or node, fields
// separated by tabs, each line ending with a line feed.
#include <string>

#include "catalogue/class_table.h"
#include "platform/controls.h"

namespace tessaline::ui {

// The field with each tab, carriage return and line feed written as \t, \r and \n;
// nothing else is changed.
Text escape_field(const Text& field);

// One line per record in table order: CLSID, ProgID, Server, Type, Description, File, TypeLib.
std::string dump_classes(const catalogue::ClassTable& table);

// One line per node in display order: a top-level node as its text and tag, each of its
// children below it as two spaces, its text and its key.
std::string dump_tree(const platform::TreeModel& tree);

}  // namespace tessaline::ui
