#pragma once
#include <functional>

#include "catalogue/class_table.h"
#include "platform/controls.h"

namespace tessaline::catalogue {

enum class Grouping { progid, description };

// True when the record's ProgID or Description holds the text, ignoring case by the fold
// of the tree's node keys. Every record holds the empty text.
bool holds_text(const ClassRecord& record, const Text& text);

// Rebuilds the tree from the table's group heads, sorts the top-level nodes and hands the
// first of them to on_first. An empty tree (no group head) calls nothing. With a find
// text only the heads that hold it count, and every group node is expanded; without one
// no node is.
void build_tree(const ClassTable& table, platform::TreeModel& tree, Grouping grouping,
                const std::function<void(platform::NodeId)>& on_first, const Text& find = {});
// The same with the heads that `found` accepts instead of those that hold a find text; with
// `found`, every group node is expanded.
void build_tree(const ClassTable& table, platform::TreeModel& tree, Grouping grouping,
                const std::function<void(platform::NodeId)>& on_first,
                const std::function<bool(const ClassRecord&)>& found);

// The node's class record; null for a node that only groups others.
const ClassRecord* resolve_node(const ClassTable& table, const platform::TreeModel& tree,
                                platform::NodeId node);

}  // namespace tessaline::catalogue
