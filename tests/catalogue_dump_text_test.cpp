/*
 * Pins down the text form of a class table and of a tree: one line per record or node, its fields
 * parted by tabs, and a tab, CR or LF inside a field written as a two-character escape so that it
 * can't be taken for a separator. One sample table feeds both dumps. The tree is built from it
 * once per grouping, into the same model.
 */
#include <gtest/gtest.h>

#include "catalogue/class_tree.h"
#include "ui/dump_text.h"

namespace tessaline::ui {
namespace {

// A backslash, a NUL and characters beyond ASCII pass through unchanged. The last row gives its
// length, 6, because a plain literal would end at the NUL and test only "nul".
TEST(EscapeField, WritesTabCrLfAsEscapes) {
    const struct {
        Text field;
        Text expected;
    } cases[] = {
        {L"", L""},
        {L"plain \\ text", L"plain \\ text"},
        {L"a\tb\rc\nd", L"a\\tb\\rc\\nd"},
        {L"\t\t", L"\\t\\t"},
        {Text(L"nul\0\x1b\u00e9", 6), Text(L"nul\0\x1b\u00e9", 6)},
    };
    for (const auto& c : cases) EXPECT_EQ(escape_field(c.field), c.expected) << to_utf8(c.expected);
}

// Class {2} goes in before {1}, yet the dumps list {1} first, so the order is not that of
// insertion. Class {1} has two ProgIDs: the second shows empty label columns and has no node in
// the tree.
catalogue::ClassTable sample_table() {
    catalogue::ClassTable table;
    add_record(table, {L"{2}", L"Zed.Thing", {}, {}, L"Tab\there (Ver 1.0)", L"C:\\zed.dll", L"{T}1.0"});
    add_record(table, {L"{1}", L"Caf\u00e9.App", {}, {}, L"Line\r\nbreak", L"app.exe", L"  "});
    add_record(table, {L"{1}", L"Caf\u00e9.App.1", {}, {}, L"Line\r\nbreak", L"app.exe", L"  "});
    catalogue::mark_groups(table);
    return table;
}

TEST(DumpText, Classes) {
    EXPECT_EQ(dump_classes(sample_table()),
              "{1}\tCaf\xc3\xa9.App\tCaf\xc3\xa9\tApp\tLine\\r\\nbreak\tapp.exe\t  \n"
              "{1}\tCaf\xc3\xa9.App.1\t\t\tLine\\r\\nbreak\tapp.exe\t  \n"
              "{2}\tZed.Thing\tZed\tThing\tTab\\there (Ver 1.0)\tC:\\zed.dll\t{T}1.0\n");
    EXPECT_EQ(dump_classes({}), "");
}

TEST(DumpText, Tree) {
    const auto table = sample_table();
    platform::TreeModel tree;
    catalogue::build_tree(table, tree, catalogue::Grouping::progid, {});
    EXPECT_EQ(dump_tree(tree),
              "Caf\xc3\xa9\t{1}Caf\xc3\xa9.App\n"
              "  App\t{1}Caf\xc3\xa9.App\n"
              "Zed\t{2}Zed.Thing\n"
              "  Thing\t{2}Zed.Thing\n");
    // Built over the tree of the first grouping, so nothing of that one may be left behind.
    catalogue::build_tree(table, tree, catalogue::Grouping::description, {});
    EXPECT_EQ(dump_tree(tree),
              "Line\\r\\nbreak\t{1}Caf\xc3\xa9.App\n"
              "  App\t{1}Caf\xc3\xa9.App\n"
              "Tab\\there (Ver 1.0)\t{2}Zed.Thing\n"
              "  Thing\t{2}Zed.Thing\n");
    EXPECT_EQ(dump_tree({}), "");
}

}  // namespace
}  // namespace tessaline::ui
