#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/clip_text.h"
#include "ui/find.h"
#include "ui/history.h"
#include "ui/member_find.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

struct Loaded : WindowFixture {
    Loaded() {
        add_world();
        ui::Form_Load(window);
    }
};

enum class Act { click, row, jump, now, tick, find, back, forward };

struct Step {
    Act act;
    Text what;  // the node key to click, the method row to click, the name for "now", the find text
    // What the window shows afterwards: ProgID, label_subclass ("" while hidden), Constants
    // ticked, the clip text and the method rows selected.
    Text progid = {};
    Text subclass = {};
    bool constants = false;
    Text clip = {};
    std::vector<std::size_t> methods_selected = {};
};

const Text aardvark = aardvark_clsid + L"Aardvark";
const Text beta_one = beta_one_clsid + L"Beta.One";
const Text beta_two = beta_two_clsid + L"Beta.Two";

void act(ui::MainWindow& w, const WindowFixture& f, const Step& step) {
    switch (step.act) {
        case Act::click:
            w.TreeView.selected = f.node(step.what);
            ui::tree_node_chosen(w, f.node(step.what));
            break;
        case Act::row:
            for (std::size_t row = 0; row < w.list_method.rows.size(); ++row)
                if (platform::cell(w.list_method.rows[row], 0) == step.what) ui::list_method_ItemClick(w, row);
            break;
        case Act::jump: ui::picture_showclass_Click(w); break;
        case Act::now:
            w.text_class.caption = step.what;
            ui::command_class_Click(w);
            break;
        case Act::tick:
            w.check_constant.value = w.check_constant.value == platform::CheckState::ticked
                                         ? platform::CheckState::unticked
                                         : platform::CheckState::ticked;
            ui::check_constant_Click(w);
            break;
        case Act::find:
            w.text_find.caption = step.what;
            ui::text_find_Change(w);
            break;
        case Act::back: ui::history_back(w); break;
        case Act::forward: ui::history_forward(w); break;
    }
}

// Methods of Aardvark's class Animal: Item (returns Object), Refresh. Object has no methods.
TEST(History, BackAndForwardShowTheClassesAsTheyWereShown) {
    const Text item = L".Item (Index As Long)";
    const std::vector<Step> steps = {
        // Start-up shows Aardvark; with nothing asked for yet there is nowhere to go.
        {Act::back, L"", L"Aardvark", L"", false, L""},
        {Act::row, L"Item", L"Aardvark", L"", false, item},
        {Act::jump, L"", L"Aardvark", L"Class: Object", false, L""},
        // Back to the class shown at start-up, with the row that was clicked.
        {Act::back, L"", L"Aardvark", L"", false, item, {0}},
        {Act::back, L"", L"Aardvark", L"", false, item, {0}},
        {Act::forward, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::forward, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::click, beta_two, L"Beta.Two", L"", false, L""},
        {Act::back, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::back, L"", L"Aardvark", L"", false, item, {0}},
        // Constants ticked on an entry stay with it; the tick adds no entry.
        {Act::tick, L"", L"Aardvark", L"", true, L""},
        {Act::forward, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::back, L"", L"Aardvark", L"", true, L""},
        {Act::forward, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::forward, L"", L"Beta.Two", L"", false, L""},
        // A new inspection from the middle drops the entries ahead of it.
        {Act::back, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::click, beta_one, L"Beta.One", L"", false, L""},
        {Act::forward, L"", L"Beta.One", L"", false, L""},
        {Act::back, L"", L"Aardvark", L"Class: Object", false, L""},
        // The class shown, asked for again: its entry is renewed, not doubled.
        {Act::now, L"Object", L"Aardvark", L"Class: Object", false, L""},
        {Act::back, L"", L"Aardvark", L"", true, L""},
        // The find shows its first class, which is no entry: back returns to the last entry,
        // which the narrowed tree does not hold, under its override.
        {Act::forward, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::find, L"Two", L"Beta.Two", L"", false, L""},
        {Act::back, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::back, L"", L"Aardvark", L"", true, L""},
        {Act::forward, L"", L"Aardvark", L"Class: Object", false, L""},
        {Act::forward, L"", L"Beta.One", L"", false, L""},
    };
    Loaded f;
    auto& w = f.window;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const auto& step = steps[i];
        act(w, f, step);
        const auto note = "step " + std::to_string(i);
        EXPECT_EQ(w.label_progid.caption, step.progid) << note;
        EXPECT_EQ(w.label_subclass.visible ? w.label_subclass.caption : Text(), step.subclass) << note;
        EXPECT_EQ(w.check_constant.value == platform::CheckState::ticked, step.constants) << note;
        EXPECT_EQ(w.list_constant.visible, step.constants && step.subclass.empty()) << note;
        EXPECT_EQ(w.clip_text, step.clip) << note;
        EXPECT_EQ(w.list_method.selected_rows, step.methods_selected) << note;
    }
}

// Going back selects the entry's node where the tree holds it; a class found by the find box
// keeps the Constants that its constant match ticked and the rows it selected.
TEST(History, BackSelectsTheNodeAndKeepsWhatTheFindShowed) {
    Loaded f;
    auto& w = f.window;
    ui::index_classes(w);
    w.text_find.caption = L"= 16";
    ui::text_find_Change(w);
    ASSERT_EQ(w.label_progid.caption, L"Aardvark");
    ASSERT_EQ(w.check_constant.value, platform::CheckState::ticked);
    const auto marked = w.list_constant.selected_rows;
    ASSERT_FALSE(marked.empty());

    act(w, f, {Act::now, L"Object"});
    w.text_find.caption.clear();
    ui::text_find_Change(w);
    act(w, f, {Act::click, beta_one});
    ui::history_back(w);
    ui::history_back(w);

    EXPECT_EQ(w.TreeView.selected, f.node(L"Aardvark"));
    EXPECT_EQ(w.label_subclass.visible, false);
    EXPECT_EQ(w.check_constant.value, platform::CheckState::ticked);
    EXPECT_EQ(w.list_constant.selected_rows, marked);
    // The find's tick is still the find's: a class without a match unticks it again.
    act(w, f, {Act::click, beta_two});
    EXPECT_EQ(w.check_constant.value, platform::CheckState::unticked);
}

// The last 100 inspections asked for are kept.
TEST(History, KeepsTheLastHundred) {
    Loaded f;
    auto& w = f.window;
    for (int i = 1; i <= 120; ++i) act(w, f, {Act::now, L"C" + std::to_wstring(i)});
    for (int i = 0; i < 150; ++i) ui::history_back(w);
    EXPECT_EQ(w.label_subclass.caption, L"Class: C21");
    for (int i = 0; i < 150; ++i) ui::history_forward(w);
    EXPECT_EQ(w.label_subclass.caption, L"Class: C120");
}

}  // namespace
}  // namespace tessaline::test
