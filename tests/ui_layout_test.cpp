/*
 * Checks how ui::arrange_lists places the four member lists beside the tree. Each test builds a
 * fresh window, puts it in the state before an inspection with prepare, calls arrange_lists once
 * and reads the result from the list models and labels. Which lists hold rows decides which are
 * shown, and the tree's top and height decide where they go. The tests cover stacking, rounding,
 * the 16-bit limit on positions and the sorting of rows.
 */
#include <gtest/gtest.h>

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/layout.h"

namespace tessaline::test {
namespace {

// The order is the stacking order from top to bottom, and the flags and tops in the tables are
// indexed by it. The pointers refer into the window, so they hold only while it lives.
std::array<platform::ListModel*, 4> member_lists(ui::MainWindow& w) {
    return {&w.list_constant, &w.list_property, &w.list_method, &w.list_event};
}

// The window as the selection leaves it before an inspection, with rows in the lists
// whose flag is set (constants, properties, methods, events).
void prepare(ui::MainWindow& w, std::array<bool, 4> filled, bool subclass_shown) {
    const auto lists = member_lists(w);
    // Every list starts invisible, so a list seen afterwards was shown by arrange_lists because it
    // has rows. Existing rows are not cleared, which is why each case takes a new fixture.
    for (std::size_t i = 0; i < lists.size(); ++i) {
        lists[i]->visible = false;
        if (filled[i]) platform::add_row(*lists[i], L"row");
    }
    w.label_nolist.visible = false;
    w.label_subclass.visible = subclass_shown;
}

// Serves as a marker in the tables and matches none of the real tops there, so the exact float
// comparison is enough.
constexpr float hidden = -1;  // a list that is not shown (its design top is kept)

TEST(Layout, StacksShownListsBesideTheTree) {
    struct Case {
        const char* name;
        std::array<bool, 4> filled;
        bool subclass_before;
        std::array<float, 4> tops;  // hidden: not shown
        float height;
        bool subclass_after, nolist;
    };
    // clang-format off
    const Case cases[] = {
        {"none",            {false, false, false, false}, true,  {hidden, hidden, hidden, hidden}, 0,    false, true},
        {"constants alone", {true, false, false, false},  true,  {2160, hidden, hidden, hidden},   7455, false, false},
        {"methods alone",   {false, false, true, false},  true,  {hidden, hidden, 2160, hidden},   7455, true,  false},
        {"events alone",    {false, false, false, true},  false, {hidden, hidden, hidden, 2160},   7455, false, false},
        {"constants, events", {true, false, false, true}, true,  {2160, hidden, hidden, 5940},     3675, true,  false},
        {"three",           {false, true, true, true},    true,  {hidden, 2160, 4680, 7200},       2415, true,  false},
        {"four",            {true, true, true, true},     true,  {2160, 4050, 5940, 7830},         1785, true,  false},
    };
    // clang-format on
    const float design_tops[] = {3360, 4080, 4800, 5520};
    // Shown lists share the tree's height of 7455 equally, less a gap of 105 between neighbours.
    // Two lists get (7455 - 105) / 2 = 3675 each, and the second starts at 2160 + 3675 + 105 =
    // 5940. Four get (7455 - 315) / 4 = 1785.
    for (const auto& c : cases) {
        WindowFixture f;
        auto& w = f.window;
        prepare(w, c.filled, c.subclass_before);
        ui::arrange_lists(w);
        const auto lists = member_lists(w);
        for (std::size_t i = 0; i < lists.size(); ++i) {
            const auto& g = lists[i]->geometry;
            const bool shown = c.tops[i] != hidden;
            EXPECT_EQ(lists[i]->visible, shown) << c.name << ", list " << i;
            EXPECT_EQ(lists[i]->sorted, shown) << c.name << ", list " << i;
            EXPECT_EQ(g.top, shown ? c.tops[i] : design_tops[i]) << c.name << ", list " << i;
            // A list without rows keeps its design height of 615 along with its design top.
            EXPECT_EQ(g.height, shown ? c.height : 615) << c.name << ", list " << i;
            EXPECT_EQ(g.left, 5160) << c.name << ", list " << i;
            EXPECT_EQ(g.width, 9735) << c.name << ", list " << i;
        }
        // The subclass label survives only if a list other than the constants has rows, and a
        // label hidden before stays hidden. The label for no lists appears only when all four are
        // empty.
        EXPECT_EQ(w.label_subclass.visible, c.subclass_after) << c.name;
        EXPECT_EQ(w.label_nolist.visible, c.nolist) << c.name;
    }
}

// Quotients and the tree's top go to the nearest integer, halves to the even neighbour.
TEST(Layout, RoundsHalvesToEven) {
    struct Case {
        float tree_top, tree_height;
        int lists;
        float top, height;
    };
    // Comments give the height before rounding: for 7456 and two lists, (7456 - 105) / 2 = 3675.5,
    // which goes up to 3676, while 7458 gives 3676.5, which goes down to the same 3676.
    const Case cases[] = {
        {2160, 7456, 2, 2160, 3676},     // 3675.5
        {2160, 7458, 2, 2160, 3676},     // 3676.5
        {2160, 7457, 2, 2160, 3676},     // 3676 exactly
        {2160, 7456, 3, 2160, 2415},     // 2415.33
        {2160, 7457, 3, 2160, 2416},     // 2415.67
        {2160.5f, 7455, 1, 2160, 7455},  // top rounded alike
        {2161.5f, 7455, 1, 2162, 7455},
        {-10.5f, 100, 1, -10, 100},
    };
    for (const auto& c : cases) {
        WindowFixture f;
        auto& w = f.window;
        w.TreeView.geometry.top = c.tree_top;
        w.TreeView.geometry.height = c.tree_height;
        // Lists are filled from the bottom up, so events are shown in every case and the topmost
        // list depends on the count: events for one, methods for two, properties for three.
        prepare(w, {false, c.lists >= 3, c.lists >= 2, true}, true);
        ui::arrange_lists(w);
        const auto note = std::to_string(c.tree_top) + " " + std::to_string(c.tree_height) +
                          " n=" + std::to_string(c.lists);
        EXPECT_EQ(w.list_event.geometry.height, c.height) << note;
        const auto* first = c.lists >= 3   ? &w.list_property
                            : c.lists >= 2 ? &w.list_method
                                           : &w.list_event;
        EXPECT_EQ(first->geometry.top, c.top) << note;
    }
}

TEST(Layout, SixteenBitOverflowFails) {
    struct Case {
        const char* name;
        float tree_top, tree_height;
    };
    // Each case breaks the limit of 32767 at a different point. In the last one the list's own top
    // and height both fit; only the position below it, 37560, does not, and that fails even though
    // no second list follows.
    const Case cases[] = {
        {"height", 2160, 70000},
        {"top", 40000, 7455},
        {"running top", 30000, 7455},  // 30000 + 7455 + 105 is past 32767
    };
    for (const auto& c : cases) {
        WindowFixture f;
        auto& w = f.window;
        w.TreeView.geometry.top = c.tree_top;
        w.TreeView.geometry.height = c.tree_height;
        prepare(w, {false, false, true, false}, false);
        EXPECT_THROW(ui::arrange_lists(w), std::overflow_error) << c.name;
    }
}

TEST(Layout, SortsRowsByFirstColumnKeepingThem) {
    WindowFixture f;
    auto& w = f.window;
    prepare(w, {false, false, false, false}, false);
    for (const auto& [name, declaration] :
         std::vector<std::pair<Text, Text>>{{L"remove", L"Sub remove ()"},
                                            {L"Add", L"Sub Add ()"},
                                            {L"item", L"Function item () As Long"},
                                            {L"Item", L"Function Item () As Object"}}) {
        auto& row = platform::add_row(w.list_method, name);
        platform::set_cell(w.list_method, row, 1, declaration);
    }
    // Starts from another sort column to show that arrange_lists sets the key back to the first
    // one. Each declaration must move with its name, and the two names differing only in case must
    // both remain.
    w.list_method.sort_key = 2;
    ui::arrange_lists(w);
    EXPECT_TRUE(w.list_method.sorted);
    EXPECT_EQ(w.list_method.sort_key, 0u);
    EXPECT_EQ(w.list_method.rows,
              (std::vector<platform::ListRow>{{L"Add", L"Sub Add ()"},
                                              {L"Item", L"Function Item () As Object"},
                                              {L"item", L"Function item () As Long"},
                                              {L"remove", L"Sub remove ()"}}));
}

}  // namespace
}  // namespace tessaline::test
