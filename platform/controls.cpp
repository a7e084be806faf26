/*
 * Changes the rows of a list and the nodes of a tree in memory, without drawing anything. Each
 * function that changes rows also raises the list's generation. A tree node's id is its position
 * in the nodes vector, so nodes are appended or dropped all together, and by_key leads from the
 * folded key to that position. Of the tree functions only clear_nodes raises the generation;
 * adding nodes or sorting the roots leaves it as it was.
 */
#include "platform/controls.h"

#include <algorithm>
#include <utility>

namespace tessaline::platform {

// The returned reference holds only until the next row is added, since growth may move the rows.
ListRow& add_row(ListModel& list, const Text& item_text) {
    ++list.generation;
    return list.rows.emplace_back(1, item_text);
}

void set_cell(ListModel& list, ListRow& row, std::size_t column, const Text& text) {
    ++list.generation;
    // Setting column 3 of a one-cell row grows it to four cells, with 1 and 2 empty.
    if (row.size() <= column) row.resize(column + 1);
    row[column] = text;
}

const Text& cell(const ListRow& row, std::size_t column) {
    static const Text empty;
    return column < row.size() ? row[column] : empty;
}

void clear_rows(ListModel& list) {
    ++list.generation;
    list.rows.clear();
    list.selected_rows.clear();
}

void sort_rows(ListModel& list) {
    list.sorted = true;
    ++list.generation;
    list.selected_rows.clear();
    const auto key = list.sort_key;
    std::stable_sort(list.rows.begin(), list.rows.end(), [key](const ListRow& a, const ListRow& b) {
        return text_less(cell(a, key), cell(b, key));
    });
}

TreeContent take_content(TreeModel& tree) {
    TreeContent content{std::move(tree.nodes), std::move(tree.roots), std::move(tree.by_key)};
    // A moved-from container's content is unspecified, so each is emptied explicitly.
    tree.nodes.clear();
    tree.roots.clear();
    tree.by_key.clear();
    return content;
}

void put_content(TreeModel& tree, TreeContent&& content) {
    tree.nodes = std::move(content.nodes);
    tree.roots = std::move(content.roots);
    tree.by_key = std::move(content.by_key);
}

void clear_nodes(TreeModel& tree) {
    TreeContent dropped = take_content(tree);
    // Kept for an undo, or destroyed here.
    if (tree.keep_cleared && !tree.cleared) tree.cleared = std::move(dropped);
    tree.selected.reset();
    ++tree.generation;
}

std::optional<NodeId> add_node(TreeModel& tree, std::optional<NodeId> parent, const Text& key,
                               const Text& text) {
    // Checked before the key is indexed, so a refused parent leaves no key without a node.
    if (parent && *parent >= tree.nodes.size()) return std::nullopt;
    const auto [slot, inserted] = tree.by_key.try_emplace(fold_upper(key), tree.nodes.size());
    if (!inserted) return std::nullopt;
    const NodeId id = slot->second;
    tree.nodes.push_back(TreeNode{key, text, {}, parent, {}, false});
    if (parent)
        tree.nodes[*parent].children.push_back(id);
    else
        tree.roots.push_back(id);
    return id;
}

std::optional<NodeId> find_node(const TreeModel& tree, const Text& key) {
    const auto found = tree.by_key.find(fold_upper(key));
    if (found == tree.by_key.end()) return std::nullopt;
    return found->second;
}

void sort_roots(TreeModel& tree) {
    // Only the ids change places; the nodes stay put, which keeps parent links and by_key valid.
    std::stable_sort(tree.roots.begin(), tree.roots.end(), [&tree](NodeId a, NodeId b) {
        return text_less(tree.nodes[a].text, tree.nodes[b].text);
    });
}

}  // namespace tessaline::platform
