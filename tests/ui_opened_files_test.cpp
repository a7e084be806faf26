/*
 * Tests how a library file that the user opens joins the class tree. open_library_file puts the
 * file at the head of the tree with the classes of its libraries under it, and selecting one reads
 * its members from the file. The tests run in a window after Form_Load has built the tree, with a
 * fake reader in place of files on disk. The last test covers the start of the program, where
 * start_target sorts an argument into a file, a CLSID or a ProgID and open_start_target acts on
 * it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui_fixture.h"
#include "ui/opened_files.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

const Text gadget_clsid = L"{00000C01-0000-0000-0000-000000000000}";
const Text widget_clsid = L"{00000C02-0000-0000-0000-000000000000}";
const Text extra_clsid = L"{00000C03-0000-0000-0000-000000000000}";

// A control that no registry entry names: two classes in its first library, one in its
// second; a type library that declares no class; and a file that holds no library.
void add_unregistered(FakeReader& reader) {
    using enum platform::InvokeKind;
    auto& first = reader.files[L"C:\\new\\gadgets.ocx"];
    // Widget is declared before Gadget, against the alphabet, so the tests can tell that the tree
    // keeps the file's own order.
    first.coclasses = {{L"Widget", widget_clsid}, {L"Gadget", gadget_clsid}};
    first.types[L"Widget"].members = {method(L"Spin", INVOKE_FUNC, {}, scalar(platform::vt_void), L"", 1)};
    first.types[L"Gadget"].members = {method(L"Beep", INVOKE_FUNC, {}, scalar(platform::vt_void), L"", 1)};
    // A number after the file's path names a further type library inside the same file, in the
    // form that LoadTypeLib accepts.
    auto& second = reader.files[L"C:\\new\\gadgets.ocx\\2"];
    second.coclasses = {{L"Extra", extra_clsid}};
    second.types[L"Extra"].members = {method(L"More", INVOKE_FUNC, {}, scalar(platform::vt_void), L"", 1)};
    // Naming the key is enough to create an empty entry: a library that can be read but declares
    // no class.
    reader.files[L"C:\\new\\types.tlb"];
}

// The tree as lines: a group's children indented under it.
std::vector<Text> tree_lines(const platform::TreeModel& tree) {
    std::vector<Text> lines;
    for (const auto root : tree.roots) {
        lines.push_back(tree.nodes[root].text);
        for (const auto child : tree.nodes[root].children) lines.push_back(L"  " + tree.nodes[child].text);
    }
    return lines;
}

std::vector<Text> rows(const platform::ListModel& list) {
    std::vector<Text> names;
    for (std::size_t row = 0; row < list.rows.size(); ++row) names.push_back(list.rows[row].front());
    return names;
}

TEST(OpenedFiles, AFileHeadsTheTreeWithTheClassesOfAllItsLibraries) {
    WindowFixture f;
    f.add_world();
    add_unregistered(f.reader);
    auto& w = f.window;
    ui::Form_Load(w);
    // Taken before the file is opened, so the comparison below also proves that the registry's
    // part follows unchanged.
    const auto registry_tree = tree_lines(w.TreeView);

    ui::open_library_file(w, L"C:\\new\\gadgets.ocx");
    std::vector<Text> expected = {L"gadgets.ocx", L"  Widget", L"  Gadget", L"  Extra"};
    expected.insert(expected.end(), registry_tree.begin(), registry_tree.end());
    EXPECT_EQ(tree_lines(w.TreeView), expected);
    // The first class is shown, from the file.
    EXPECT_EQ(w.label_progid.caption, L"Widget");
    EXPECT_EQ(w.label_classid.caption, widget_clsid);
    EXPECT_EQ(w.label_file.caption, L"C:\\new\\gadgets.ocx");
    EXPECT_EQ(rows(w.list_method), std::vector<Text>{L"Spin"});

    // A class of its second library is read from that library.
    TreeView_NodeClick(w, f.node(L"C:\\new\\gadgets.ocx|" + extra_clsid));
    EXPECT_EQ(rows(w.list_method), std::vector<Text>{L"More"});
    EXPECT_EQ(w.label_file.caption, L"C:\\new\\gadgets.ocx\\2");

    // The other grouping keeps it at the top; a find looks at the registry only.
    w.button_progid.value = false;
    w.button_description.value = true;
    ui::button_description_Click(w);
    EXPECT_EQ(w.TreeView.nodes[w.TreeView.roots.front()].text, L"gadgets.ocx");
    w.text_find.caption = L"Beta";
    ui::build_class_tree(w);
    // The tree is still grouped by description, so the class found by Beta stands under First
    // beta, and the file's root no longer comes first.
    EXPECT_EQ(tree_lines(w.TreeView).front(), L"First beta");
}

TEST(OpenedFiles, AFileWithoutAClassOrALibraryShowsNoInformation) {
    // The first file has an empty entry in the reader and the second has none at all; both must
    // end in the same display.
    for (const Text path : {L"C:\\new\\types.tlb", L"C:\\new\\nothing.dll"}) {
        WindowFixture f;
        f.add_world();
        add_unregistered(f.reader);
        auto& w = f.window;
        ui::Form_Load(w);
        ui::open_library_file(w, path);
        const auto& first = w.TreeView.nodes[w.TreeView.roots.front()];
        EXPECT_TRUE(first.children.empty()) << to_utf8(path);
        // With no class under it to select, the file's own node takes the selection.
        EXPECT_EQ(w.TreeView.selected, w.TreeView.roots.front()) << to_utf8(path);
        EXPECT_TRUE(w.label_nolist.visible) << to_utf8(path);
        EXPECT_EQ(w.label_file.caption, path) << to_utf8(path);
        for (const auto* list : {&w.list_constant, &w.list_property, &w.list_method, &w.list_event})
            EXPECT_FALSE(list->visible) << to_utf8(path);
    }
}

TEST(OpenedFiles, AFileOpenedAgainIsReadAgainAndMovesToTheTop) {
    WindowFixture f;
    f.add_world();
    add_unregistered(f.reader);
    auto& w = f.window;
    ui::Form_Load(w);
    ui::open_library_file(w, L"C:\\new\\gadgets.ocx");
    ui::open_library_file(w, L"C:\\new\\types.tlb");
    // The class dropped is Gadget, the last of the first library. A tree built from what was read
    // before would still list it.
    f.reader.files[L"C:\\new\\gadgets.ocx"].coclasses.pop_back();  // rebuilt with one class less
    ui::open_library_file(w, L"C:\\new\\gadgets.ocx");
    const auto lines = tree_lines(w.TreeView);
    EXPECT_EQ(std::vector<Text>(lines.begin(), lines.begin() + 4),
              (std::vector<Text>{L"gadgets.ocx", L"  Widget", L"  Extra", L"types.tlb"}));
}

TEST(OpenedFiles, TheCommandLineNamesAFileAClsidOrAProgId) {
    using Kind = ui::StartTarget::Kind;
    struct Case {
        std::vector<Text> arguments;
        std::optional<ui::StartTarget> target;
    };
    // A single non-empty argument is needed, else there is no target. The extension decides for a
    // file whatever its case and even without a folder; braces make a CLSID; the rest is a ProgID,
    // so the dot in Beta.Two does not make it a file.
    const Case cases[] = {
        {{}, std::nullopt},
        {{L""}, std::nullopt},
        {{L"a", L"b"}, std::nullopt},
        {{L"C:\\x\\lib.TLB"}, ui::StartTarget{Kind::file, L"C:\\x\\lib.TLB"}},
        {{L"excel.olb"}, ui::StartTarget{Kind::file, L"excel.olb"}},
        {{L"C:\\a b\\c.dll"}, ui::StartTarget{Kind::file, L"C:\\a b\\c.dll"}},
        {{L"mscomctl.Ocx"}, ui::StartTarget{Kind::file, L"mscomctl.Ocx"}},
        {{L"server.exe"}, ui::StartTarget{Kind::file, L"server.exe"}},
        {{L"{0000000A-0000-0000-0000-000000000000}"}, ui::StartTarget{Kind::clsid, L"{0000000A-0000-0000-0000-000000000000}"}},
        {{L"Beta.Two"}, ui::StartTarget{Kind::progid, L"Beta.Two"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::start_target(c.arguments), c.target) << (c.arguments.empty() ? "" : to_utf8(c.arguments[0]));

    struct Opened {
        ui::StartTarget target;
        Text progid_shown;
    };
    // ProgID and CLSID are found whatever their case, as beta.two and the small b in the CLSID
    // show; a ProgID that no class has leaves Aardvark on show.
    const Opened opened[] = {
        {{Kind::progid, L"beta.two"}, L"Beta.Two"},
        {{Kind::clsid, L"{000000b1-0000-0000-0000-000000000000}"}, L"Beta.One"},
        {{Kind::progid, L"No.Such.Class"}, L"Aardvark"},
        {{Kind::file, L"C:\\new\\gadgets.ocx"}, L"Widget"},
    };
    for (const auto& c : opened) {
        WindowFixture f;
        f.add_world();
        add_unregistered(f.reader);
        ui::Form_Load(f.window);
        ui::open_start_target(f.window, c.target);
        EXPECT_EQ(f.window.label_progid.caption, c.progid_shown) << to_utf8(c.target.text);
    }
}

}  // namespace
}  // namespace tessaline::test
