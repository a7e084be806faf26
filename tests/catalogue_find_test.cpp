/*
 * Checks which nodes a search text leaves in the class tree. Classes are written into a memory
 * registry, scanned into a table and grouped, then build_tree gets that table with a grouping and
 * a text. The resulting tree is flattened to one line per node, so that labels, tags, expansion
 * and the record each node resolves to are compared together. A last test holds the tree for an
 * empty text against one built with no text at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "platform/memory/memory_registry.h"

namespace tessaline::catalogue {
namespace {

struct Class {
    Text progid;
    std::string clsid;
    std::string description;
    std::string version;  // "" for none
};

// The classes registered as the scan finds them, grouped as at start-up.
ClassTable scanned(const std::vector<Class>& classes) {
    // The registry lasts for this call alone; the table is what the tests go on with. Two ProgIDs
    // of one class write the same CLSID key twice with equal values, which is harmless.
    platform::MemoryRegistry registry;
    for (const auto& c : classes) {
        // Widened byte by byte, which is right for ASCII identifiers such as "{1}".
        const Text clsid(c.clsid.begin(), c.clsid.end());
        registry.set(c.progid + L"\\CLSID", c.clsid);
        registry.set(L"CLSID\\" + clsid, c.description);
        // Each class needs a server file here, since the scan makes no record of a class without
        // one.
        registry.set(L"CLSID\\" + clsid + L"\\InprocServer32", "C:\\x.dll");
        // A version ends up as a suffix of the description, which is why "(ver 2.8" can be
        // searched for. With no version the key is left out rather than written empty.
        if (!c.version.empty()) registry.set(L"CLSID\\" + clsid + L"\\Version", c.version);
    }
    ClassTable table;
    scan_registry(registry, table);
    mark_groups(table);
    return table;
}

// One line per node in display order: "+" before an expanded node, its text, and the
// ProgID it resolves to (its tag's record for a top-level node).
std::vector<std::string> shown(const ClassTable& table, const platform::TreeModel& tree) {
    // A label with children resolves to no record and shows "(none)"; its tag still names one, so
    // the two are printed apart.
    const auto resolved = [&](platform::NodeId node) -> Text {
        const auto* record = resolve_node(table, tree, node);
        return record ? record->progid : L"(none)";
    };
    std::vector<std::string> lines;
    for (const auto root : tree.roots) {
        const auto& node = tree.nodes[root];
        const auto* tagged = find_record(table, node.tag);
        // For example "+ADODB tag ADODB.Recordset -> (none)": expanded, tagged with the Recordset
        // record, resolving to nothing itself.
        lines.push_back(to_utf8((node.expanded ? L"+" : L"") + node.text + L" tag " +
                                (tagged ? tagged->progid : L"?") + L" -> " + resolved(root)));
        for (const auto child : node.children)
            lines.push_back(to_utf8(L"  " + tree.nodes[child].text + L" -> " + resolved(child)));
    }
    return lines;
}

TEST(FindInTree, OnlyTheHeadsThatHoldTheTextCount) {
    using enum Grouping;
    // The list holds the awkward shapes: class {2} with a second ProgID, Shell without a dot
    // beside Shell.Application under one label, a label beyond ASCII, and a class with no
    // description.
    const std::vector<Class> world = {
        {L"ADODB.Connection", "{1}", "ADO Connection", "2.8"},
        {L"ADODB.Recordset", "{2}", "ADO Recordset", "2.8"},
        {L"ADODB.Recordset.6.0", "{2}", "ADO Recordset", "2.8"},
        {L"Scripting.Dictionary", "{3}", "Scripting Dictionary", ""},
        {L"Scripting.FileSystemObject", "{4}", "FileSystem Object", ""},
        {L"Shell", "{5}", "Shell Automation", ""},
        {L"Shell.Application", "{6}", "Shell Application Object", ""},
        {L"\xC4pfel.Kiste", "{7}", "Obst", ""},
        {L"Empty.Description", "{8}", "", ""},
    };
    struct Case {
        const char* note;
        Text find;
        Grouping grouping;
        std::vector<std::string> expected;
    };
    // A label's tag follows the matches: "(ver 2.8" finds Connection and Recordset and tags the
    // later one, "ion" finds just Connection of the two and tags that. "ion" is also in "Shell
    // Automation", but next to Shell.Application the head Shell gets no line of its own.
    const Case cases[] = {
        {"a ProgID part, ignoring case; groups without a match vanish", L"recordSET", progid,
         {"+ADODB tag ADODB.Recordset -> (none)", "  Recordset -> ADODB.Recordset"}},
        {"a secondary ProgID that alone holds the text gives no node", L"6.0", progid, {}},
        {"the description, its version suffix included", L"(ver 2.8", progid,
         {"+ADODB tag ADODB.Recordset -> (none)", "  Connection -> ADODB.Connection",
          "  Recordset -> ADODB.Recordset"}},
        {"ProgID or description: several groups, each expanded", L"ion", progid,
         {"+ADODB tag ADODB.Connection -> (none)", "  Connection -> ADODB.Connection",
          "+Empty tag Empty.Description -> (none)", "  Description -> Empty.Description",
          "+Scripting tag Scripting.Dictionary -> (none)", "  Dictionary -> Scripting.Dictionary",
          "+Shell tag Shell.Application -> (none)", "  Application -> Shell.Application"}},
        // Shell.Application holds the text, Shell does not: the label keeps one child.
        {"the tag names the last matching head", L"application", progid,
         {"+Shell tag Shell.Application -> (none)", "  Application -> Shell.Application"}},
        // Without Shell.Application the head Shell, which the whole tree cannot reach, is a
        // leaf of its own and resolves to its record.
        {"a head without dot alone under its label is reached", L"automation", progid,
         {"Shell tag Shell -> Shell"}},
        {"folding beyond ASCII, as the node keys fold", L"\xE4PFEL", progid,
         {"+\xC3\x84pfel tag \xC3\x84pfel.Kiste -> (none)", "  Kiste -> \xC3\x84pfel.Kiste"}},
        {"description grouping keeps the rule", L"dictionary", description,
         {"+Scripting Dictionary tag Scripting.Dictionary -> (none)", "  Dictionary -> Scripting.Dictionary"}},
        {"an empty description matches by its ProgID, labelled as ever", L"empty", description,
         {"+<no description available> tag Empty.Description -> (none)", "  Description -> Empty.Description"}},
        {"nothing matches: no node at all", L"zzz", progid, {}},
        {"the label alone is not searched", L"no description", description, {}},
    };
    const auto table = scanned(world);
    for (const auto& c : cases) {
        platform::TreeModel tree;
        std::vector<platform::NodeId> handed;
        // The callback collects the nodes that build_tree hands out, to be compared with the roots
        // below.
        build_tree(table, tree, c.grouping, [&](platform::NodeId node) { handed.push_back(node); }, c.find);
        EXPECT_EQ(shown(table, tree), c.expected) << c.note;
        // Exactly one node is expected, the first root, however many groups match; with an empty
        // tree the callback must not be called.
        const std::vector<platform::NodeId> first =
            tree.roots.empty() ? std::vector<platform::NodeId>{} : std::vector{tree.roots.front()};
        EXPECT_EQ(handed, first) << c.note;
    }
}

// The whole tree again, node for node: keys, texts, tags, order and nothing expanded.
TEST(FindInTree, EmptyTextBuildsTheWholeTree) {
    // A has two children while D has no dot, so both kinds of label are compared.
    const auto table = scanned({{L"A.B", "{1}", "b", ""}, {L"A.C", "{2}", "c", ""}, {L"D", "{3}", "d", ""}});
    for (const auto grouping : {Grouping::progid, Grouping::description}) {
        platform::TreeModel whole, filtered;
        build_tree(table, whole, grouping, {});
        // The narrow search for "b" comes first so that the rebuild with an empty text must also
        // clear what it left, its expanded nodes included.
        build_tree(table, filtered, grouping, {}, L"b");
        build_tree(table, filtered, grouping, {}, L"");
        // Fatal on a mismatch, because the loop below uses the indexes of one tree in the other.
        ASSERT_EQ(filtered.nodes.size(), whole.nodes.size());
        EXPECT_EQ(filtered.roots, whole.roots);
        for (std::size_t i = 0; i < whole.nodes.size(); ++i) {
            const auto &a = filtered.nodes[i], &b = whole.nodes[i];
            // Both trees come from the same table, so tags and node numbers can be compared
            // directly.
            EXPECT_EQ(std::tie(a.key, a.text, a.tag, a.parent, a.children, a.expanded),
                      std::tie(b.key, b.text, b.tag, b.parent, b.children, b.expanded))
                << to_utf8(b.key);
            // Equality alone would also hold if both trees were expanded; this rules that out.
            EXPECT_FALSE(a.expanded) << to_utf8(b.key);
        }
    }
}

}  // namespace
}  // namespace tessaline::catalogue
