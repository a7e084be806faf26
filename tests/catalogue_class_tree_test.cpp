/*
 * Builds trees from marked class tables and checks the labels, keys and order of their nodes and
 * the record each one leads back to. Entries become a ClassTable that mark_groups has sorted and
 * marked, build_tree fills a TreeModel from it by ProgID or by description, and resolve_node takes
 * a node back to its record through the same table. The results are flattened to lines of text, so
 * that one comparison covers them all.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "catalogue/class_tree.h"

namespace tessaline::catalogue {
namespace {

struct Entry {
    Text progid;
    Text clsid;
    Text description;
};

// Marking has to come before build_tree, which makes nodes for group heads: a secondary ProgID
// such as A.B.1 beside A.B of the same class, or one with nothing before its dot such as .C, gets
// none. The description is the fifth field of ClassRecord.
ClassTable marked(const std::vector<Entry>& entries) {
    ClassTable table;
    for (const auto& e : entries) add_record(table, ClassRecord{e.clsid, e.progid, {}, {}, e.description, {}, {}});
    mark_groups(table);
    return table;
}

Text resolved(const ClassTable& table, const platform::TreeModel& tree, platform::NodeId node) {
    const auto* record = resolve_node(table, tree, node);
    return record ? record->progid : L"(none)";
}

// One line per node in display order: its text, tag or key, and the ProgID it resolves to.
std::vector<std::string> shown(const ClassTable& table, const platform::TreeModel& tree) {
    std::vector<std::string> lines;
    for (const auto root : tree.roots) {
        const auto& node = tree.nodes[root];
        lines.push_back(to_utf8(node.text + L" tag " + node.tag + L" -> " + resolved(table, tree, root)));
        for (const auto child : node.children)
            lines.push_back(to_utf8(L"  " + tree.nodes[child].text + L" key " + tree.nodes[child].key + L" -> " +
                                    resolved(table, tree, child)));
    }
    return lines;
}

TEST(BuildTree, GroupsHeadsAndResolvesNodes) {
    using enum Grouping;
    struct Case {
        const char* note;
        std::vector<Entry> table;
        Grouping grouping;
        std::vector<std::string> expected;
    };
    // Heads that share a label share a top-level node, which keeps the first head's spelling and
    // takes the last head's key as its tag: MSXML2.A and Msxml2.B give the label MSXML2 and the
    // tag {3}Msxml2.B. A top-level node with children resolves to nothing; one without resolves
    // through its tag, so of the dotless heads A and C only C is reached. Sorting by label puts "
    // (Ver 2.0)" before "<no description available>" although A.B comes first in the table.
    const Case cases[] = {
        {"by ProgID: one node, children in table order", {{L"A.C", L"{2}", L"c"}, {L"A.B", L"{1}", L"b"}}, progid,
         {"A tag {2}A.C -> (none)", "  B key {1}A.B -> A.B", "  C key {2}A.C -> A.C"}},
        {"by ProgID: a head without dot shares the node and cannot be reached",
         {{L"A", L"{1}", L"a"}, {L"A.B", L"{2}", L"b"}}, progid, {"A tag {2}A.B -> (none)", "  B key {2}A.B -> A.B"}},
        {"by ProgID: top-level nodes sorted, labels differing in case share one",
         {{L"Zed.A", L"{1}", L""}, {L"MSXML2.A", L"{2}", L""}, {L"Msxml2.B", L"{3}", L""}}, progid,
         {"MSXML2 tag {3}Msxml2.B -> (none)", "  A key {2}MSXML2.A -> MSXML2.A", "  B key {3}Msxml2.B -> Msxml2.B",
          "Zed tag {1}Zed.A -> (none)", "  A key {1}Zed.A -> Zed.A"}},
        {"by ProgID: a secondary ProgID and a leading dot give no node",
         {{L"A.B", L"{1}", L"d"}, {L"A.B.1", L"{1}", L"d"}, {L".C", L"{3}", L"e"}}, progid,
         {"A tag {1}A.B -> (none)", "  B key {1}A.B -> A.B"}},
        {"by description: heads of one description share a node",
         {{L"A.B", L"{1}", L"Same"}, {L"C.D", L"{2}", L"Same"}}, description,
         {"Same tag {2}C.D -> (none)", "  B key {1}A.B -> A.B", "  D key {2}C.D -> C.D"}},
        {"by description: children of equal text resolve to their own records",
         {{L"A.B", L"{1}", L"Same"}, {L"C.B", L"{2}", L"Same"}}, description,
         {"Same tag {2}C.B -> (none)", "  B key {1}A.B -> A.B", "  B key {2}C.B -> C.B"}},
        {"by description: heads without dot, the later one is reached",
         {{L"A", L"{1}", L"Same"}, {L"C", L"{2}", L"Same"}}, description, {"Same tag {2}C -> C"}},
        {"by description: empty description and version suffix as labels",
         {{L"A.B", L"{1}", L""}, {L"C.D", L"{2}", L" (Ver 2.0)"}}, description,
         {" (Ver 2.0) tag {2}C.D -> (none)", "  D key {2}C.D -> C.D", "<no description available> tag {1}A.B -> (none)",
          "  B key {1}A.B -> A.B"}},
        // The label of C.D is the key of the child B, ignoring case: that head gets no node.
        {"by description: a label whose key a child holds is left out",
         {{L"A.B", L"{1}", L"First"}, {L"C.D", L"{2}", L"{1}a.b"}}, description,
         {"First tag {1}A.B -> (none)", "  B key {1}A.B -> A.B"}},
        {"no group head: an empty tree", {{L".A", L"{1}", L"x"}}, progid, {}},
    };
    for (const auto& c : cases) {
        const auto table = marked(c.table);
        platform::TreeModel tree;
        // A list rather than a flag, so that a second call would show as a second entry.
        std::vector<platform::NodeId> handed;
        build_tree(table, tree, c.grouping, [&handed](platform::NodeId node) { handed.push_back(node); });
        EXPECT_EQ(shown(table, tree), c.expected) << c.note;
        // The first top-level node in sorted order is handed on, once; none when there is none.
        const std::vector<platform::NodeId> first =
            tree.roots.empty() ? std::vector<platform::NodeId>{} : std::vector{tree.roots.front()};
        EXPECT_EQ(handed, first) << c.note;
    }
}

TEST(BuildTree, RebuildsFromNothingAndLeavesTheTableAlone) {
    const auto table = marked({{L"A.B", L"{1}", L"Bee"}, {L"C.D", L"{2}", L"Dee"}});
    const auto before = table.records.size();
    platform::TreeModel tree;
    // The callback may be left empty even when there is a first node to hand on.
    build_tree(table, tree, Grouping::progid, {});
    // The same tree is filled again: the top-level nodes A and C of the first build must be gone,
    // leaving only Bee and Dee.
    build_tree(table, tree, Grouping::description, {});
    EXPECT_EQ(shown(table, tree), (std::vector<std::string>{"Bee tag {1}A.B -> (none)", "  B key {1}A.B -> A.B",
                                                            "Dee tag {2}C.D -> (none)", "  D key {2}C.D -> C.D"}));
    EXPECT_EQ(table.records.size(), before);
    // The tree still holds four nodes from the build before, so both lists must be emptied even
    // though this table adds nothing.
    build_tree(marked({}), tree, Grouping::progid, [](platform::NodeId) { FAIL() << "called on an empty tree"; });
    EXPECT_TRUE(tree.nodes.empty());
    EXPECT_TRUE(tree.roots.empty());
}

TEST(ResolveNode, UnknownNodeResolvesToNothing) {
    const auto table = marked({{L"A", L"{1}", L""}});
    platform::TreeModel tree;
    build_tree(table, tree, Grouping::progid, {});
    EXPECT_EQ(resolve_node(table, tree, 0)->progid, L"A");
    // The single head without a dot makes one node, with id 0. The id 7 lies past the end of
    // tree.nodes and must give null, not a read out of range.
    EXPECT_EQ(resolve_node(table, tree, 7), nullptr);
}

}  // namespace
}  // namespace tessaline::catalogue
