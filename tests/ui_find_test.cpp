#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/find.h"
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

TEST(FindBox, EveryChangeFiltersTheTreeAndShowsItsFirstNode) {
    struct Case {
        Text typed;
        std::vector<std::string> tree;
        Text shown_progid;  // "" when the first node is a group or there is none
    };
    const Text one = beta_one_clsid + L"Beta.One", two = beta_two_clsid + L"Beta.Two";
    const Case cases[] = {
        {L"TWO", {"+Beta key Beta tag " + to_utf8(two), "  Two key " + to_utf8(two) + " tag "}, L""},
        {L"first BETA", {"+Beta key Beta tag " + to_utf8(one), "  One key " + to_utf8(one) + " tag "}, L""},
        {L"aard", {"Aardvark key Aardvark tag " + to_utf8(aardvark_clsid) + "Aardvark"}, L"Aardvark"},
        {L"zzz", {}, L""},
    };
    for (const auto& c : cases) {
        Loaded f;
        auto& w = f.window;
        ASSERT_EQ(w.label_progid.caption, L"Aardvark");
        w.clip_text = L"clip";
        f.type(c.typed);
        const auto note = to_utf8(c.typed);
        EXPECT_EQ(tree_lines(w.TreeView), c.tree) << note;
        EXPECT_EQ(w.TreeView.selected, w.TreeView.roots.empty()
                                           ? std::nullopt
                                           : std::optional{w.TreeView.roots.front()})
            << note;
        // What the class shown before left is gone, also when nothing is found.
        EXPECT_EQ(w.label_progid.caption, c.shown_progid) << note;
        EXPECT_EQ(w.list_method.visible, !c.shown_progid.empty()) << note;
        EXPECT_EQ(w.clip_text, L"") << note;
    }
}

TEST(FindBox, EscOrEmptyingRestoresTheWholeTree) {
    for (const bool by_escape : {true, false}) {
        Loaded f;
        auto& w = f.window;
        const auto whole = tree_lines(w.TreeView);
        f.type(L"two");
        ASSERT_NE(tree_lines(w.TreeView), whole);
        if (by_escape)
            ui::text_find_KeyPress(w, 27);
        else
            f.type(L"");
        EXPECT_EQ(w.text_find.caption, L"") << by_escape;
        EXPECT_EQ(tree_lines(w.TreeView), whole) << by_escape;
        EXPECT_EQ(w.TreeView.selected, w.TreeView.roots.front()) << by_escape;
        EXPECT_EQ(w.label_progid.caption, L"Aardvark") << by_escape;
    }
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
