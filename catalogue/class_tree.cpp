#include "catalogue/class_tree.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace tessaline::catalogue {
namespace {

const Text& label_of(const ClassRecord& head, Grouping grouping) {
    static const Text no_description = L"<no description available>";
    if (grouping == Grouping::progid) return head.server;
    return head.description.empty() ? no_description : head.description;
}

// folded: the find text folded already, so that each keystroke folds it once.
bool holds_folded(const Text& field, const Text& folded) {
    return std::search(field.begin(), field.end(), folded.begin(), folded.end(),
                       [](wchar_t c, wchar_t f) { return fold_upper(c) == f; }) != field.end();
}

bool holds_folded(const ClassRecord& record, const Text& folded) {
    return holds_folded(record.progid, folded) || holds_folded(record.description, folded);
}

}  // namespace

bool holds_text(const ClassRecord& record, const Text& text) {
    return holds_folded(record, fold_upper(text));
}

void build_tree(const ClassTable& table, platform::TreeModel& tree, Grouping grouping,
                const std::function<void(platform::NodeId)>& on_first, const Text& find) {
    if (find.empty()) {
        build_tree(table, tree, grouping, on_first, std::function<bool(const ClassRecord&)>());
        return;
    }
    const Text folded_find = fold_upper(find);
    build_tree(table, tree, grouping, on_first,
               [&folded_find](const ClassRecord& record) { return holds_folded(record, folded_find); });
}

void build_tree(const ClassTable& table, platform::TreeModel& tree, Grouping grouping,
                const std::function<void(platform::NodeId)>& on_first,
                const std::function<bool(const ClassRecord&)>& found) {
    platform::clear_nodes(tree);
    // At most a label node and a child per record.
    tree.nodes.reserve(2 * table.records.size());
    tree.by_key.reserve(2 * table.records.size());
    // A label node's tag is the key of the last head that reached it: remembered per node
    // and written once at the end, not at every head.
    std::vector<const ClassRecord*> last_head;
    // The node of the previous head's label: heads of one label mostly follow each other.
    const Text* last_label = nullptr;
    std::optional<platform::NodeId> node;
    Text key;  // reused from head to head: add_node keeps its own copy
    for (const auto& record : table.records) {
        if (record.server.empty()) continue;
        if (found && !found(record)) continue;
        const Text& label = label_of(record, grouping);
        if (!last_label || *last_label != label) {
            // Fails when a head of the same label made the node already: the heads share it.
            node = platform::add_node(tree, std::nullopt, label, label);
            if (!node) node = platform::find_node(tree, label);
            last_label = &label;
        }
        // The label's key may be taken by a child (a record key equal to the label ignoring
        // case): that head gets neither child nor tag, and the build goes on.
        if (!node || tree.nodes[*node].parent) continue;
        // A child whose key is taken already is left out.
        if (!record.type.empty()) {
            key.assign(record.clsid).append(record.progid);
            platform::add_node(tree, *node, key, record.type);
        }
        if (last_head.size() <= *node) last_head.resize(*node + 1);
        last_head[*node] = &record;
    }
    for (platform::NodeId id = 0; id < last_head.size(); ++id)
        if (last_head[id]) tree.nodes[id].tag = record_key(*last_head[id]);
    // A found class is in sight at once: its group is open.
    if (found)
        for (const auto root : tree.roots) tree.nodes[root].expanded = !tree.nodes[root].children.empty();
    platform::sort_roots(tree);
    // No group head, no node: nothing to hand on.
    if (!tree.roots.empty() && on_first) on_first(tree.roots.front());
}

const ClassRecord* resolve_node(const ClassTable& table, const platform::TreeModel& tree,
                                platform::NodeId node) {
    if (node >= tree.nodes.size()) return nullptr;
    const auto& n = tree.nodes[node];
    if (n.parent) return find_record(table, n.key);
    if (!n.children.empty()) return nullptr;
    return find_record(table, n.tag);
}

}  // namespace tessaline::catalogue
