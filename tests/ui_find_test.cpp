#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/find.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

struct Loaded : WindowFixture {
    Loaded() {
        add_world();
        ui::Form_Load(window);
    }
    void type(const Text& text) {
        window.text_find.caption = text;
        ui::text_find_Change(window);
    }
};

// Every node in display order with what a rebuild could change: text, key, tag, expand state.
std::vector<std::string> tree_lines(const platform::TreeModel& tree) {
    std::vector<std::string> lines;
    const auto line = [&](const Text& indent, platform::NodeId id) {
        const auto& n = tree.nodes[id];
        lines.push_back(to_utf8(indent + (n.expanded ? L"+" : L"") + n.text + L" key " + n.key +
                                L" tag " + n.tag));
    };
    for (const auto root : tree.roots) {
        line(L"", root);
        for (const auto child : tree.nodes[root].children) line(L"  ", child);
    }
    return lines;
}

// A filter shows its first class: the first group's first child, not the group.
TEST(FindBox, EveryChangeFiltersTheTreeAndShowsItsFirstClass) {
    struct Case {
        Text typed;
        std::vector<std::string> tree;
        Text selected;      // the key of the node selected; "" for none
        Text shown_progid;  // "" when nothing is found
    };
    const Text one = beta_one_clsid + L"Beta.One", two = beta_two_clsid + L"Beta.Two";
    const Case cases[] = {
        {L"TWO", {"+Beta key Beta tag " + to_utf8(two), "  Two key " + to_utf8(two) + " tag "}, two, L"Beta.Two"},
        {L"first BETA", {"+Beta key Beta tag " + to_utf8(one), "  One key " + to_utf8(one) + " tag "}, one, L"Beta.One"},
        {L"a",
         {"Aardvark key Aardvark tag " + to_utf8(aardvark_clsid) + "Aardvark", "+Beta key Beta tag " + to_utf8(two),
          "  One key " + to_utf8(one) + " tag ", "  Two key " + to_utf8(two) + " tag "},
         L"Aardvark", L"Aardvark"},
        {L"zzz", {}, L"", L""},
    };
    for (const auto& c : cases) {
        Loaded f;
        auto& w = f.window;
        ASSERT_EQ(w.label_progid.caption, L"Aardvark");
        w.clip_text = L"clip";
        f.type(c.typed);
        const auto note = to_utf8(c.typed);
        EXPECT_EQ(tree_lines(w.TreeView), c.tree) << note;
        EXPECT_EQ(w.TreeView.selected, c.selected.empty() ? std::nullopt : std::optional{f.node(c.selected)})
            << note;
        // What the class shown before left is gone, also when nothing is found.
        EXPECT_EQ(w.label_progid.caption, c.shown_progid) << note;
        EXPECT_EQ(w.list_method.visible, !c.shown_progid.empty()) << note;
        EXPECT_EQ(w.clip_text, L"") << note;
    }
}

// Esc or an emptied box: the whole tree again, with the node the user had selected still
// selected and its group open. A class still shown is not inspected again (its clip text
// stays); where no node was selected the first one is shown.
TEST(FindBox, EscOrEmptyingKeepsTheSelectedNode) {
    const Text two = beta_two_clsid + L"Beta.Two";
    struct Case {
        const char* name;
        Text typed;
        Text clicked;  // the node the user then selected; "" to keep the filter's choice
        bool by_escape;
        Text selected;  // its key afterwards
        Text shown_progid;
        bool beta_open;
    };
    const Case cases[] = {
        {"the first class found, Esc", L"two", L"", true, two, L"Beta.Two", true},
        {"the first class found, emptied", L"two", L"", false, two, L"Beta.Two", true},
        {"a group clicked", L"beta", L"Beta", true, L"Beta", L"", false},
        {"a class of its own", L"aard", L"", true, L"Aardvark", L"Aardvark", false},
        {"nothing found", L"zzz", L"", true, L"Aardvark", L"Aardvark", false},
    };
    for (const auto& c : cases) {
        Loaded f;
        auto& w = f.window;
        auto whole = tree_lines(w.TreeView);
        f.type(c.typed);
        if (!c.clicked.empty()) {
            w.TreeView.selected = f.node(c.clicked);
            ui::TreeView_NodeClick(w, *w.TreeView.selected);
        }
        const bool was_shown = !w.label_progid.caption.empty();
        w.clip_text = L"clip";
        const auto calls = f.reader.calls.size();
        if (c.by_escape)
            ui::text_find_KeyPress(w, 27);
        else
            f.type(L"");
        EXPECT_EQ(w.text_find.caption, L"") << c.name;
        if (c.beta_open) whole[1] = "+" + whole[1];
        EXPECT_EQ(tree_lines(w.TreeView), whole) << c.name;
        EXPECT_EQ(w.TreeView.selected, f.node(c.selected)) << c.name;
        EXPECT_EQ(w.label_progid.caption, c.shown_progid) << c.name;
        if (was_shown) {
            EXPECT_EQ(f.reader.calls.size(), calls) << c.name;
            EXPECT_EQ(w.clip_text, L"clip") << c.name;
        }
    }
}

TEST(FindBox, DownMovesTheFocusToTheTree) {
    Loaded f;
    auto& w = f.window;
    ui::text_find_KeyDown(w, 38);  // Up: the box's own
    EXPECT_EQ(w.focus_request, nullptr);
    ui::text_find_KeyDown(w, 40);
    EXPECT_EQ(w.focus_request, &w.TreeView);
}

TEST(FindBox, EscInAnEmptyBoxAndOtherKeysChangeNothing) {
    Loaded f;
    auto& w = f.window;
    w.TreeView.selected = f.node(beta_two_clsid + L"Beta.Two");
    const auto calls = f.reader.calls.size();
    const auto generation = w.TreeView.generation;
    ui::text_find_KeyPress(w, 27);
    w.text_find.caption = L"x";  // typed, its change not yet raised
    ui::text_find_KeyPress(w, 13);
    EXPECT_EQ(w.TreeView.generation, generation);
    EXPECT_EQ(w.TreeView.selected, f.node(beta_two_clsid + L"Beta.Two"));
    EXPECT_EQ(f.reader.calls.size(), calls);
}

TEST(FindBox, GroupingButtonsKeepTheText) {
    Loaded f;
    auto& w = f.window;
    f.type(L"beta");
    w.button_description.value = true;
    w.button_progid.value = false;
    ui::button_description_Click(w);
    const Text one = beta_one_clsid + L"Beta.One", two = beta_two_clsid + L"Beta.Two";
    EXPECT_EQ(tree_lines(w.TreeView),
              (std::vector<std::string>{"+First beta key First beta tag " + to_utf8(one),
                                        "  One key " + to_utf8(one) + " tag ",
                                        "+Second beta key Second beta tag " + to_utf8(two),
                                        "  Two key " + to_utf8(two) + " tag "}));
    EXPECT_EQ(w.text_find.caption, L"beta");
}

}  // namespace
}  // namespace tessaline::test
