/*
 * Checks what the window shows when the inspected class changes: by a click on a tree node, by the
 * constants box, by the "now" button with a typed class name, or by a record passed in directly.
 * The tests set control values by hand, call the handler, then read the controls back. Captions
 * and list rows show the result, and the reader's call log tells whether an inspection really ran.
 * A typed name moves from text_class to class_override, waits there while no class is selected,
 * and is used up by the next class inspected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui_fixture.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

// A click on a node as the shell makes it: the tree's selection first, then the handler.
void click(WindowFixture& f, const Text& key) {
    // check_constant_Click and command_class_Click receive the window alone, so they rely on the
    // selection stored here.
    f.window.TreeView.selected = f.node(key);
    ui::TreeView_NodeClick(f.window, f.node(key));
}

std::vector<Text> first_column(const platform::ListModel& list) {
    std::vector<Text> texts;
    for (const auto& row : list.rows) texts.push_back(platform::cell(row, 0));
    return texts;
}

// The world must be added before Form_Load, which reads the registry and opens on the first
// top-level node. Tests built on this therefore start with Aardvark selected and inspected.
struct Loaded : WindowFixture {
    Loaded() {
        add_world();
        ui::Form_Load(window);
    }
};

TEST(Selection, GroupNodeWipesEverythingAndInspectsNothing) {
    Loaded f;
    auto& w = f.window;
    // Constants are ticked first so that list_constant is showing; otherwise its wipe would be
    // checked on a list that was hidden from the start.
    w.check_constant.value = platform::CheckState::ticked;
    ui::check_constant_Click(w);
    ASSERT_TRUE(w.list_constant.visible);
    w.clip_text = L"clip";
    w.offered_class = L"Object";
    w.text_class.caption = L"typed";
    w.class_override = L"Pending";
    w.label_file.tooltip = L"file tip";
    w.picture_showclass.tooltip = L"jump tip";
    for (auto* shown :
         {&w.picture_clipboard, &w.picture_showclass, &w.label_subclass, &w.label_nolist})
        shown->visible = true;
    // Taken after the tick, which itself used the reader, so an equal count at the end means that
    // the group click made no call.
    const auto calls = f.reader.calls.size();

    click(f, L"Beta");

    for (const auto* label :
         {&w.label_description, &w.label_progid, &w.label_classid, &w.label_file})
        EXPECT_EQ(label->caption, L"");
    EXPECT_EQ(w.clip_text, L"");
    EXPECT_EQ(w.offered_class, L"");
    EXPECT_EQ(w.text_class.caption, L"");
    for (const auto* hidden :
         {&w.picture_clipboard, &w.picture_showclass, &w.label_subclass, &w.label_nolist})
        EXPECT_FALSE(hidden->visible);
    for (const auto* list : {&w.list_constant, &w.list_property, &w.list_method, &w.list_event}) {
        EXPECT_FALSE(list->visible);
        EXPECT_TRUE(list->rows.empty());
        EXPECT_FALSE(list->sorted);
    }
    // Left as they were.
    EXPECT_EQ(w.class_override, L"Pending");
    EXPECT_EQ(w.label_file.tooltip, L"file tip");
    EXPECT_EQ(w.picture_showclass.tooltip, L"jump tip");
    EXPECT_EQ(w.check_constant.value, platform::CheckState::ticked);
    EXPECT_EQ(f.reader.calls.size(), calls);
}

// A child node names its record by its key, a top-level node without children by its tag.
TEST(Selection, NodeShowsItsRecord) {
    struct Case {
        Text key;
        Text progid, clsid, description, file;
        std::vector<Text> methods;
    };
    const Case cases[] = {
        {L"Aardvark",
         L"Aardvark",
         aardvark_clsid,
         L"Aardvark animal",
         L"C:\\aardvark.dll",
         {L"Item", L"Refresh"}},
        {beta_one_clsid + L"Beta.One",
         L"Beta.One",
         beta_one_clsid,
         L"First beta",
         L"C:\\beta.dll",
         {L"Start"}},
        {beta_two_clsid + L"Beta.Two",
         L"Beta.Two",
         beta_two_clsid,
         L"Second beta",
         L"C:\\beta.dll",
         {L"Stop"}},
    };
    Loaded f;
    auto& w = f.window;
    // One window serves all the cases, so each click must also replace what the former class left.
    // Beta.One and Beta.Two share a file but differ in methods (Start and Stop), so a list chosen
    // by file alone would fail.
    for (const auto& c : cases) {
        const auto note = to_utf8(c.key);
        click(f, c.key);
        EXPECT_EQ(w.label_progid.caption, c.progid) << note;
        EXPECT_EQ(w.label_classid.caption, c.clsid) << note;
        EXPECT_EQ(w.label_description.caption, c.description) << note;
        EXPECT_EQ(w.label_file.caption, c.file) << note;
        EXPECT_EQ(first_column(w.list_method), c.methods) << note;
        EXPECT_TRUE(w.list_method.visible) << note;
    }
}

TEST(Selection, CheckBoxReinspectsWithAndWithoutConstants) {
    Loaded f;
    auto& w = f.window;
    const Text load = L"library_from_file C:\\aardvark.dll";
    // Form_Load has already inspected Aardvark, so the count starts from here. One load for the
    // tick and one for the untick give loads + 2: each click inspects anew.
    const auto loads = calls_of(f.reader, load).size();

    w.check_constant.value = platform::CheckState::ticked;
    ui::check_constant_Click(w);
    EXPECT_TRUE(w.list_constant.visible);
    EXPECT_EQ(first_column(w.list_constant), (std::vector<Text>{L"Blue", L"Red"}));
    EXPECT_EQ(first_column(w.list_method), (std::vector<Text>{L"Item", L"Refresh"}));

    w.check_constant.value = platform::CheckState::unticked;
    ui::check_constant_Click(w);
    EXPECT_FALSE(w.list_constant.visible);
    EXPECT_TRUE(w.list_constant.rows.empty());
    EXPECT_EQ(first_column(w.list_method), (std::vector<Text>{L"Item", L"Refresh"}));
    EXPECT_EQ(calls_of(f.reader, load).size(), loads + 2);
}

TEST(Selection, NowInspectsTheTypedClassOnce) {
    struct Case {
        Text typed;
        bool subclass_shown;
        Text subclass;
        std::vector<Text> properties;
    };
    const Case cases[] = {
        {L"", false, L"", {L"Count"}},  // an empty text: the record's own class
        {L"Object", true, L"Class: Object", {L"Name"}},
    };
    // Each case needs a new window, because a used override and a changed label would carry over.
    // Aardvark is already selected, so no click is needed.
    for (const auto& c : cases) {
        Loaded f;
        auto& w = f.window;
        w.text_class.caption = c.typed;
        ui::command_class_Click(w);
        const auto note = to_utf8(c.typed);
        EXPECT_EQ(w.label_progid.caption, L"Aardvark") << note;
        EXPECT_EQ(w.label_subclass.visible, c.subclass_shown) << note;
        if (c.subclass_shown) {
            EXPECT_EQ(w.label_subclass.caption, c.subclass) << note;
        }
        EXPECT_EQ(first_column(w.list_property), c.properties) << note;
        EXPECT_EQ(w.class_override, L"") << note;
        EXPECT_EQ(w.text_class.caption, L"") << note;
    }
}

// "now" on a group node inspects nothing; the next class clicked is shown under the name.
TEST(Selection, OverrideWaitsAcrossGroupNode) {
    Loaded f;
    auto& w = f.window;
    click(f, L"Beta");
    // Typed after the click, because a click on a group node empties text_class.
    w.text_class.caption = L"Two";
    ui::command_class_Click(w);
    EXPECT_EQ(w.class_override, L"Two");
    EXPECT_EQ(w.label_progid.caption, L"");
    EXPECT_FALSE(w.list_method.visible);

    click(f, beta_one_clsid + L"Beta.One");
    EXPECT_EQ(w.label_progid.caption, L"Beta.One");
    EXPECT_TRUE(w.label_subclass.visible);
    EXPECT_EQ(w.label_subclass.caption, L"Class: Two");
    // Stop belongs to class Two, while the label above still names Beta.One: an override changes
    // the class inspected, not the record shown.
    EXPECT_EQ(first_column(w.list_method), (std::vector<Text>{L"Stop"}));
    EXPECT_EQ(w.class_override, L"");

    // The same node again, now with no override waiting, goes back to the record's own class and
    // its method Start.
    click(f, beta_one_clsid + L"Beta.One");
    EXPECT_FALSE(w.label_subclass.visible);
    EXPECT_EQ(first_column(w.list_method), (std::vector<Text>{L"Start"}));
}

TEST(Selection, RecordWithoutNodeIsShownDirectly) {
    Loaded f;
    auto& w = f.window;
    // by_key gives an index into records, and at throws when the key is absent, so a changed
    // fixture fails here instead of testing a wrong record.
    const auto& secondary = w.table.records[w.table.by_key.at(beta_one_clsid + L"Beta.One.1")];
    ASSERT_FALSE(platform::find_node(w.TreeView, catalogue::record_key(secondary)));
    ui::select_record(w, secondary);
    EXPECT_EQ(w.label_progid.caption, L"Beta.One.1");
    EXPECT_EQ(first_column(w.list_method), (std::vector<Text>{L"Start"}));
}

}  // namespace
}  // namespace tessaline::test
