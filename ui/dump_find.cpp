/*
 * Runs a find query against the window's own state and writes the result as text. The query's form
 * picks the path: plain text filters the tree while it is built, and a member form builds the tree
 * without a text filter and tests the indexed rows of its classes. Both read the classes back from
 * the tree, which gives the output its order.
 */
#include "ui/dump_find.h"

#include <vector>

#include "catalogue/class_tree.h"
#include "ui/dump_text.h"
#include "ui/member_find.h"
#include "ui/member_lists.h"

namespace tessaline::ui {
namespace {

// The records of the tree's classes in display order: each top-level class, each child.
std::vector<const catalogue::ClassRecord*> records_in_tree_order(const MainWindow& window) {
    std::vector<const catalogue::ClassRecord*> records;
    const auto& tree = window.TreeView;
    const auto add = [&](platform::NodeId node) {
        // A node that resolves to no record, such as a mere group heading, is passed over.
        if (const auto* record = catalogue::resolve_node(window.table, tree, node)) records.push_back(record);
    };
    for (const auto root : tree.roots) {
        add(root);
        for (const auto child : tree.nodes[root].children) add(child);
    }
    return records;
}

std::string field(const Text& text) { return to_utf8(escape_field(text)); }

}  // namespace

std::string dump_find(MainWindow& window, const Text& text) {
    const auto query = parse_find_query(text);
    window.text_find.caption = text;
    window.find_query = query;
    std::string out;
    if (query.form == FindForm::plain) {
        catalogue::build_tree(window.table, window.TreeView, catalogue::Grouping::progid, {}, text);
        for (const auto* record : records_in_tree_order(window)) out += field(record->progid) + "\n";
        return out;
    }
    // What cannot find anything needs no index.
    if (!query.problem.empty()) return out;
    // Must come before the loop, which dereferences the index entry of each class in the tree.
    index_classes(window);
    build_member_tree(window, catalogue::Grouping::progid, {});
    for (const auto* record : records_in_tree_order(window)) {
        for (const auto& row : indexed_class(window.member_index, catalogue::record_key(*record))->rows) {
            if (!row_matches(query, row.list, row.columns)) continue;
            // The list's number doubles as the index into member_lists(), so the two orders must
            // agree.
            const auto& plan = member_lists()[static_cast<std::size_t>(row.list)];
            out += field(record->progid) + "\t" + field(plan.columns.front().caption) + "\t" +
                   field(platform::cell(row.columns, 0)) + "\t" + field(platform::cell(row.columns, 1)) + "\n";
        }
    }
    return out;
}

}  // namespace tessaline::ui
