#pragma once
// Library files that are not registered, opened from the command line or dropped on the
// window: each is a group at the top of the tree holding the coclasses of all its
// libraries, inspected from that file as any class is.
#include <optional>

#include "ui/main_window.h"

namespace tessaline::ui {

// Reads the coclasses of the file's libraries (its first, then "file\2", "file\3", ... up
// to the first that holds none) through the reader, puts the file's group at the top of
// the tree and shows its first class; a file with no class, or that cannot be read, is
// shown as itself, with "No information available!". A file opened before is read again
// and moves to the top.
void open_library_file(MainWindow& window, const Text& path);

// After a rebuild of the tree without a find text: the opened files' groups at its top.
void add_opened_files(MainWindow& window);

// The record of an opened file that the node stands for; null for every other node and
// for the group of a file that holds classes.
const catalogue::ClassRecord* opened_record(const MainWindow& window, platform::NodeId node);

// What the command line names: a library file (by its extension), a CLSID (in braces) or
// a ProgID.
struct StartTarget {
    enum class Kind { file, clsid, progid } kind = Kind::progid;
    Text text;
    bool operator==(const StartTarget&) const = default;
};
std::optional<StartTarget> start_target(const std::vector<Text>& arguments);

// Once the classes are read: opens the file, or selects and shows the class of the ProgID
// or CLSID; one the tree does not show changes nothing.
void open_start_target(MainWindow& window, const StartTarget& target);

}  // namespace tessaline::ui
