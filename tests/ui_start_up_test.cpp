/*
 * Checks how the window comes up: the fixed set-up of labels, lists and tree, the registry scan,
 * the node it opens on, and its position on the screen. Form_Load does the whole start in one
 * call, while begin_form_load followed by repeated read_registry_slice calls does it in steps,
 * with the tree built at the last one. The option buttons and the box are plain values here, so a
 * test sets them itself before it calls their handler. Placement is two steps in a fixed order:
 * place_window computes a position, then keep_reachable may replace it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui_fixture.h"
#include "catalogue/registry_scan.h"
#include "ui/find.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

// Pairs each caption with its width in column order, so one comparison covers texts, widths, order
// and number of columns.
std::vector<std::pair<Text, float>> columns_of(const platform::ListModel& list) {
    std::vector<std::pair<Text, float>> columns;
    for (const auto& column : list.columns) columns.emplace_back(column.caption, column.width);
    return columns;
}

TEST(StartUp, PreparesLabelsListsAndTree) {
    WindowFixture f;
    auto& w = f.window;
    ui::Form_Load(w);

    EXPECT_EQ(ui::version_text(), L"1.1");
    EXPECT_EQ(w.label_info.caption, L"by Ordwyn (V1.1)");
    EXPECT_FALSE(w.list_collect.visible);
    EXPECT_EQ(columns_of(w.list_collect), (std::vector<std::pair<Text, float>>{{L"CLSID", 0},
                                                                               {L"ProgID", 0},
                                                                               {L"Server", 0},
                                                                               {L"Type", 0},
                                                                               {L"Description", 0},
                                                                               {L"File", 0},
                                                                               {L"TypeLib", 0}}));
    // The list is held by reference, so the table must not outlive the window, and the checks
    // below read the window's present state.
    struct Case {
        const char* name;
        const platform::ListModel& list;
        std::vector<std::pair<Text, float>> columns;
    };
    // The widths are whole multiples of 243.375 (10, 4 and 21 of them for the constants), which a
    // float holds exactly, so comparing with == is sound here.
    const Case cases[] = {
        {"constants",
         w.list_constant,
         {{L"Constant", 2433.75f}, {L"Value", 973.5f}, {L"Description", 5110.875f}}},
        {"properties",
         w.list_property,
         {{L"Property", 2433.75f},
          {L"Type", 973.5f},
          {L"Kind", 730.125f},
          {L"Description", 4137.375f}}},
        {"methods",
         w.list_method,
         {{L"Method", 2433.75f}, {L"Declaration", 3407.25f}, {L"Description", 2677.125f}}},
        {"events",
         w.list_event,
         {{L"Event", 2433.75f}, {L"Declaration", 3407.25f}, {L"Description", 2677.125f}}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(columns_of(c.list), c.columns) << c.name;
        EXPECT_FALSE(c.list.label_edit) << c.name;
        EXPECT_TRUE(c.list.report_view) << c.name;
        EXPECT_FALSE(c.list.visible) << c.name << ": an empty table shows no list";
    }
    EXPECT_FALSE(w.TreeView.label_edit);
    EXPECT_TRUE(w.TreeView.lines_at_root);
    EXPECT_TRUE(w.button_progid.value);
    EXPECT_FALSE(w.button_description.value);
    EXPECT_EQ(w.check_constant.value, platform::CheckState::unticked);
}

// No class at all, or none that heads a group: an empty tree, empty details, nothing
// shown, and the handlers that act on the selected node do no harm.
TEST(StartUp, EmptyTreeOpensEmpty) {
    // A plain function pointer is enough because the lambdas capture nothing and get the fixture
    // as an argument.
    struct Case {
        const char* name;
        void (*fill)(WindowFixture&);
    };
    const Case cases[] = {
        {"no class", [](WindowFixture&) {}},
        // ".Hidden" heads a group with an empty Server, so the tree does not show it.
        {"no group head shown",
         [](WindowFixture& f) {
             add_class(f.registry, L".Hidden", aardvark_clsid, "Hidden", "C:\\h.dll");
         }},
    };
    for (const auto& c : cases) {
        WindowFixture f;
        c.fill(f);
        auto& w = f.window;
        ui::Form_Load(w);
        EXPECT_TRUE(w.TreeView.roots.empty()) << c.name;
        EXPECT_FALSE(w.TreeView.selected) << c.name;
        for (const auto* label :
             {&w.label_description, &w.label_progid, &w.label_classid, &w.label_file})
            EXPECT_EQ(label->caption, L"") << c.name;
        // The explicit element type lets lists, labels and pictures be walked through one pointer
        // to Control.
        const std::vector<const platform::Control*> hidden_controls = {
            &w.list_constant, &w.list_property,  &w.list_method,       &w.list_event,
            &w.label_nolist,  &w.label_subclass, &w.picture_clipboard, &w.picture_showclass};
        for (const auto* hidden : hidden_controls) EXPECT_FALSE(hidden->visible) << c.name;

        // With no node selected the typed name has no class to apply to, so it must end up waiting
        // in class_override, as it does on a group node, and the reader must not be asked to load
        // a library.
        w.text_class.caption = L"Thing";
        ui::check_constant_Click(w);
        ui::command_class_Click(w);
        EXPECT_EQ(w.class_override, L"Thing") << c.name;
        EXPECT_TRUE(calls_of(f.reader, L"library_from_file").empty()) << c.name;
    }
}

TEST(StartUp, OpensOnFirstTopLevelNode) {
    WindowFixture f;
    f.add_world();
    auto& w = f.window;
    ui::Form_Load(w);

    // An ASSERT, not an EXPECT, because roots[0] is read next and would be out of range in an
    // empty tree. Roots hold ids, which index into nodes.
    ASSERT_EQ(w.TreeView.roots.size(), 2u);
    EXPECT_EQ(w.TreeView.nodes[w.TreeView.roots[0]].text, L"Aardvark");
    EXPECT_EQ(w.TreeView.selected, w.TreeView.roots[0]);
    EXPECT_EQ(w.label_progid.caption, L"Aardvark");
    EXPECT_EQ(w.label_classid.caption, aardvark_clsid);
    EXPECT_EQ(w.label_description.caption, L"Aardvark animal");
    EXPECT_EQ(w.label_file.caption, L"C:\\aardvark.dll");
    EXPECT_EQ(w.label_file.tooltip, L"Aardvark library");
    // Shown without constants: the box starts unticked.
    EXPECT_FALSE(w.list_constant.visible);
    EXPECT_TRUE(w.list_property.visible);
    EXPECT_TRUE(w.list_method.visible);
    EXPECT_TRUE(w.list_event.visible);
    EXPECT_FALSE(w.label_nolist.visible);
    // An unticked box must spare the search itself; a hidden list alone would not show whether the
    // constants had been read.
    EXPECT_TRUE(calls_of(f.reader, L"make_search Colours").empty());
}

TEST(StartUp, GroupNodeFirstOpensWithEmptyDetails) {
    WindowFixture f;
    // Without Aardvark the group Beta is the first top-level node. It is selected like any other,
    // but it stands for no single class, so the reader stays unused and label_nolist, the notice
    // about lists, stays hidden too.
    f.add_beta();
    auto& w = f.window;
    ui::Form_Load(w);

    ASSERT_EQ(w.TreeView.roots.size(), 1u);
    EXPECT_EQ(w.TreeView.selected, f.node(L"Beta"));
    EXPECT_EQ(w.label_progid.caption, L"");
    EXPECT_EQ(w.label_file.caption, L"");
    EXPECT_FALSE(w.list_method.visible);
    EXPECT_FALSE(w.label_nolist.visible);
    EXPECT_TRUE(f.reader.calls.empty());
}

// The window is up while the scan runs a slice at a time: the progress moves a key a slice,
// and what the user chose meanwhile (the other grouping, a find text) holds for the tree
// that the last slice builds.
TEST(StartUp, ReadsTheRegistryInSlicesWithItsProgressShown) {
    WindowFixture f;
    f.add_world();  // five keys under the root: Aardvark, CLSID and the three of Beta
    auto& w = f.window;
    catalogue::RegistryScan scan(f.registry);
    ui::begin_form_load(w, scan);
    EXPECT_EQ(w.label_info.caption, L"by Ordwyn (V1.1)");
    EXPECT_EQ(w.label_scan.caption, L"Reading the registry");
    EXPECT_TRUE(w.label_scan.visible);
    EXPECT_TRUE(w.progress_scan.visible);
    // The maximum is known before the first slice, so the bar can be scaled from the start.
    EXPECT_EQ(w.progress_scan.maximum, 5u);
    EXPECT_EQ(w.progress_scan.value, 0u);
    EXPECT_TRUE(w.TreeView.roots.empty());

    std::vector<std::uint32_t> values;
    // With a budget of one key, five calls return true and leave the values 1 to 5. The sixth
    // finds no key left, groups the table, builds the tree and returns false, so the loop body
    // does not run for it.
    while (ui::read_registry_slice(w, scan, 1)) {
        values.push_back(w.progress_scan.value);
        EXPECT_TRUE(w.progress_scan.visible);
        // The choices are made once, after the second slice, so that keys are read both before and
        // after them.
        if (values.size() != 2) continue;
        w.text_find.caption = L"beta";
        ui::text_find_Change(w);
        // Both buttons are set because the model does not switch one off when the other goes on.
        w.button_progid.value = false;
        w.button_description.value = true;
        ui::button_description_Click(w);
        EXPECT_TRUE(w.TreeView.roots.empty()) << "nothing is shown before the table is grouped";
    }
    EXPECT_EQ(values, (std::vector<std::uint32_t>{1, 2, 3, 4, 5}));
    EXPECT_FALSE(w.label_scan.visible);
    EXPECT_FALSE(w.progress_scan.visible);
    std::vector<Text> roots;
    for (const auto id : w.TreeView.roots) roots.push_back(w.TreeView.nodes[id].text);
    // The find text has dropped "Aardvark animal", which heads this grouping otherwise, and the
    // grouping by description has split Beta into its two classes. Both choices therefore reached
    // the tree built at the end.
    EXPECT_EQ(roots, (std::vector<Text>{L"First beta", L"Second beta"}));
    EXPECT_EQ(w.TreeView.selected, f.node(beta_one_clsid + L"Beta.One"));
    EXPECT_EQ(w.label_progid.caption, L"Beta.One");
    // One key still open means that the scan has closed the subkeys it went through; the remaining
    // one is released with the scan object.
    EXPECT_EQ(f.registry.open_count(), 1u) << "the root stays open until the scan object goes";
}

// Switching the grouping rebuilds the tree and shows its first node; the box keeps its
// state and the class table stays as it was.
TEST(StartUp, GroupingSwitchRebuildsAndShowsFirstNode) {
    WindowFixture f;
    f.add_world();
    auto& w = f.window;
    ui::Form_Load(w);
    const auto records = w.table.records.size();
    // Ticked without calling its handler, so constants can appear later just because the grouping
    // switch itself reads the box when it shows the first node.
    w.check_constant.value = platform::CheckState::ticked;

    w.button_progid.value = false;
    w.button_description.value = true;
    ui::button_description_Click(w);
    std::vector<Text> roots;
    for (const auto id : w.TreeView.roots) roots.push_back(w.TreeView.nodes[id].text);
    // Beta's two classes have different descriptions, so the single group by progid becomes two
    // top-level nodes here, and switching back must join them again.
    EXPECT_EQ(roots, (std::vector<Text>{L"Aardvark animal", L"First beta", L"Second beta"}));
    EXPECT_EQ(w.TreeView.selected, w.TreeView.roots[0]);
    EXPECT_EQ(w.label_progid.caption, L"Aardvark");
    EXPECT_EQ(w.check_constant.value, platform::CheckState::ticked);
    EXPECT_TRUE(w.list_constant.visible);
    EXPECT_EQ(w.table.records.size(), records);

    w.button_progid.value = true;
    w.button_description.value = false;
    ui::button_progid_Click(w);
    ASSERT_EQ(w.TreeView.roots.size(), 2u);
    EXPECT_EQ(w.TreeView.nodes[w.TreeView.roots[1]].text, L"Beta");
}

TEST(StartUp, PlacesWindowAThirdDownAndCentred) {
    struct Case {
        float outer_width, outer_height, screen_width, screen_height;
        float left, top;
    };
    // Left is half of the free width and top a third of the free height: (28800 - 15150) / 2 =
    // 6825 and (21600 - 10350) / 3 = 3750. Results are not rounded. On the small screen the free
    // space is negative, and so is the position, (12000 - 15150) / 2 = -1575; place_window does
    // not clamp it.
    const Case cases[] = {
        {15150, 10350, 28800, 21600, 6825, 3750},
        {15151, 10351, 28800, 21600, 6824.5f, 3749.6667f},  // fractional
        {15150, 10350, 12000, 9000, -1575, -450},           // screen smaller than the window
    };
    for (const auto& c : cases) {
        WindowFixture f;
        ui::place_window(f.window, c.outer_width, c.outer_height, c.screen_width, c.screen_height);
        EXPECT_FLOAT_EQ(f.window.Hauptform.geometry.left, c.left) << c.outer_width;
        EXPECT_FLOAT_EQ(f.window.Hauptform.geometry.top, c.top) << c.outer_width;
    }
}

// The work area of the monitor: the centred placement where the window fits it, the work
// area's corner where it does not, in either direction.
TEST(StartUp, KeepsTheWindowReachableOnASmallWorkArea) {
    struct Case {
        const char* note;
        platform::Geometry work;
        float left, top;
    };
    // The work area is left, top, width, height. A size equal to the window's counts as fitting.
    // Failing in one direction moves both coordinates: a height of 9000 is less than 10350, so
    // left becomes 0 as well, although the width would fit.
    const Case cases[] = {
        {"fits", {0, 0, 28800, 20880}, 6825, 3750},
        {"fits exactly", {600, 300, 15150, 10350}, 6825, 3750},
        {"too low", {0, 450, 28800, 9000}, 0, 450},
        {"too narrow", {-19200, 0, 15000, 21600}, -19200, 0},
    };
    for (const auto& c : cases) {
        WindowFixture f;
        // The centred position has to be set first, since keep_reachable leaves it alone when the
        // window fits.
        ui::place_window(f.window, 15150, 10350, 28800, 21600);
        ui::keep_reachable(f.window, 15150, 10350, c.work);
        EXPECT_FLOAT_EQ(f.window.Hauptform.geometry.left, c.left) << c.note;
        EXPECT_FLOAT_EQ(f.window.Hauptform.geometry.top, c.top) << c.note;
    }
}

TEST(StartUp, MouseUpHandsFocusToTree) {
    using Handler = void (*)(ui::MainWindow&);
    for (const Handler handler :
         {Handler{ui::button_progid_MouseUp}, Handler{ui::button_description_MouseUp},
          Handler{ui::check_constant_MouseUp}}) {
        // A new window for each handler, so that a focus request left by one cannot pass for the
        // next one's. Nothing is loaded: handing over the focus does not depend on a filled tree.
        WindowFixture f;
        handler(f.window);
        EXPECT_EQ(f.window.focus_request, &f.window.TreeView);
    }
}

}  // namespace
}  // namespace tessaline::test
