#pragma once
// Portable models of the window's controls. The ui procedures change them; the shell
// renders them. Geometry is in twips; a model never holds a window handle.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/text.h"

namespace tessaline::platform {

// Left and Top from the client area's (or the frame's) top left corner.
struct Geometry {
    float left = 0, top = 0, width = 0, height = 0;
};

struct Control {
    Text caption;   // a label's or button's caption, a text box's text
    Text tooltip;
    bool visible = true;
    Geometry geometry;
    // What assistive tools call a control that shows no caption of its own (a picture, a
    // box, a list); empty where its caption, or the label before it, names it.
    Text name;
    // The caption's letter that Alt with it reaches the control by, underlined where the
    // system shows keyboard cues; 0 for none.
    wchar_t access_key = 0;
};

using Label = Control;
using Picture = Control;
struct TextBox : Control {
    Text cue;  // shown, greyed, while the box is empty
};
using CommandButton = Control;

// A check box's value, numbered as the toolkit numbers it; grayed is neither ticked nor not.
enum class CheckState : int { unticked = 0, ticked = 1, grayed = 2 };

struct CheckBox : Control {
    CheckState value = CheckState::unticked;
};

struct OptionButton : Control {
    bool value = false;
};

// A bar filled to value out of maximum; an empty bar while maximum is 0.
struct ProgressBar : Control {
    std::uint32_t value = 0;
    std::uint32_t maximum = 0;
};

struct ListColumn {
    Text caption;
    float width = 0;  // twips; 0 for the control's default
};

using ListRow = std::vector<Text>;  // item text, then the sub-item texts

// A report list. Rows are held in display order: sorting reorders them in place. The
// functions below change the rows and their generation, which tells the shell to draw them
// anew; code that assigns rows directly (a test) draws nothing.
struct ListModel : Control {
    std::vector<ListColumn> columns;
    std::vector<ListRow> rows;
    std::uint64_t generation = 0;  // changes with every change of the rows
    bool sorted = false;
    std::size_t sort_key = 0;
    // Rows to show selected, in display order, when the rows are next drawn anew; the first
    // is brought into view. Emptied with the rows and by sorting.
    std::vector<std::size_t> selected_rows;
    bool label_edit = false;
    bool report_view = true;
};

// Appends a row with its item text and returns it; its sub-items start empty.
ListRow& add_row(ListModel& list, const Text& item_text);
// Sets column `column` of a row of the list, growing the row as needed.
void set_cell(ListModel& list, ListRow& row, std::size_t column, const Text& text);
// A column of a row; empty when the row has no such column.
const Text& cell(const ListRow& row, std::size_t column);
void clear_rows(ListModel& list);
// Switches sorting on and sorts ascending by the sort key column, in the program's text
// order; rows that tie keep their order.
void sort_rows(ListModel& list);

using NodeId = std::size_t;

struct TreeNode {
    Text key;
    Text text;
    Text tag;
    std::optional<NodeId> parent;
    std::vector<NodeId> children;  // in the order they were added
    bool expanded = false;         // its children shown; as built, not as the user left it
};

// The nodes of a tree and their indexes: what a rebuild replaces as a whole.
struct TreeContent {
    std::vector<TreeNode> nodes;              // by id
    std::vector<NodeId> roots;                // top-level nodes in display order
    std::unordered_map<Text, NodeId> by_key;  // folded key -> id
};

// A two-level tree. Node keys are unique ignoring case.
struct TreeModel : Control {
    std::vector<TreeNode> nodes;                // by id
    std::vector<NodeId> roots;                  // top-level nodes in display order
    std::unordered_map<Text, NodeId> by_key;    // folded key -> id
    std::optional<NodeId> selected;
    std::uint64_t generation = 0;               // changes with every clear
    bool label_edit = false;
    bool lines_at_root = true;
    // While keep_cleared is set, the first clear_nodes moves the content it drops here
    // instead of destroying it, so that a rebuild can be undone without a copy of the tree.
    bool keep_cleared = false;
    std::optional<TreeContent> cleared;
};

// Moves the tree's content out (leaving it empty) and back in; selection and generation stay.
TreeContent take_content(TreeModel& tree);
void put_content(TreeModel& tree, TreeContent&& content);

void clear_nodes(TreeModel& tree);
// Adds a node; nothing when the key is already there (ignoring case).
std::optional<NodeId> add_node(TreeModel& tree, std::optional<NodeId> parent, const Text& key,
                               const Text& text);
std::optional<NodeId> find_node(const TreeModel& tree, const Text& key);
// Sorts the top-level nodes by text in the program's text order.
void sort_roots(TreeModel& tree);

}  // namespace tessaline::platform
