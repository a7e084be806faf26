#pragma once
#include <functional>

#include "catalogue/class_table.h"
#include "platform/controls.h"

namespace tessaline::catalogue {

enum class Grouping { progid, description };

// Rebuilds the tree from the table's group heads, sorts the top-level nodes and hands the
// first of them to on_first. An empty tree (no group head) calls nothing.
void build_tree(const ClassTable& table, platform::TreeModel& tree, Grouping grouping,
                const std::function<void(platform::NodeId)>& on_first);

// The node's class record; null for a node that only groups others.
const ClassRecord* resolve_node(const ClassTable& table, const platform::TreeModel& tree,
                                platform::NodeId node);

}  // namespace tessaline::catalogue
