// A handler that fails with something other than the component's failure: the failure
// ends at the message boundary, the models are as they were before the handler, and the
// window goes on answering.
#include <ostream>
#include <stdexcept>
#include <vector>

#include "tests/win32/window_fixture.h"

namespace tessaline::window_test {
namespace {

// The real component, failing with a plain runtime_error while armed.
struct FailingReader final : platform::TypeLibReader {
    platform::win32::OleTypeLibReader real;
    bool armed = false;
    int failures = 0;

    std::unique_ptr<platform::TypeLibrary> library_from_file(const Text& path) override {
        if (armed) {
            ++failures;
            throw std::runtime_error("injected");
        }
        return real.library_from_file(path);
    }
    std::unique_ptr<platform::TypeLibrary> new_library() override { return real.new_library(); }
};

struct Captions {
    Text description, progid, classid, file;
    std::size_t methods = 0;
    bool operator==(const Captions&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Captions& c) {
    return out << to_utf8(c.description) << " | " << to_utf8(c.progid) << " | "
               << to_utf8(c.classid) << " | " << to_utf8(c.file) << " | " << c.methods << " methods";
}

Captions captions_of(const ui::MainWindow& m) {
    return {m.label_description.caption, m.label_progid.caption, m.label_classid.caption,
            m.label_file.caption, m.list_method.rows.size()};
}

TEST(WindowFailure, AFailingHandlerLeavesTheModelsAsTheyWereAndTheWindowUsable) {
    FailingReader reader;
    OpenWindow w(&reader);
    if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
    HWND tree = w.of(w.model.TreeView);
    SetFocus(tree);
    // Down until a node with a class is reached: that selection inspects and fails.
    reader.armed = true;
    Captions before;
    for (int step = 0; step < 50 && reader.failures == 0; ++step) {
        before = captions_of(w.model);
        w.press(tree, VK_DOWN);
    }
    ASSERT_EQ(reader.failures, 1);
    EXPECT_TRUE(IsWindow(w.window->window));
    EXPECT_EQ(captions_of(w.model), before);
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), before.progid);
    EXPECT_FALSE(w.window->rendering);

    // The next event is handled as ever.
    reader.armed = false;
    const auto failed_at = TreeView_GetSelection(tree);
    for (int step = 0; step < 50 && w.model.list_method.rows.empty(); ++step) w.press(tree, VK_DOWN);
    EXPECT_NE(TreeView_GetSelection(tree), failed_at);
    EXPECT_FALSE(w.model.list_method.rows.empty());
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), w.model.label_progid.caption);
}

std::vector<Text> root_texts(const platform::TreeModel& tree) {
    std::vector<Text> texts;
    for (const auto id : tree.roots) texts.push_back(tree.nodes[id].text);
    return texts;
}

// The grouping button rebuilds the tree, and the selection of its first class fails: the
// tree the window shows, and its model, are the ones from before the click, and so are
// the option buttons.
TEST(WindowFailure, AFailingRebuildLeavesTheTreeAsItWas) {
    FailingReader reader;
    OpenWindow w(&reader);
    if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
    auto& m = w.model;
    const std::vector<Text> roots = root_texts(m.TreeView);
    const auto generation = m.TreeView.generation;
    const auto selected = m.TreeView.selected;
    ASSERT_FALSE(roots.empty());

    reader.armed = true;
    SendMessageW(w.of(m.button_description), BM_CLICK, 0, 0);
    w.pump();
    ASSERT_EQ(reader.failures, 1) << "the first node by description inspects a class";
    EXPECT_EQ(root_texts(m.TreeView), roots);
    EXPECT_EQ(m.TreeView.generation, generation);
    EXPECT_EQ(m.TreeView.selected, selected);
    EXPECT_FALSE(m.TreeView.keep_cleared);
    HWND tree = w.of(m.TreeView);
    wchar_t first[256] = {};
    TVITEMW item{};
    item.mask = TVIF_TEXT;
    item.hItem = TreeView_GetRoot(tree);
    item.pszText = first;
    item.cchTextMax = 256;
    ASSERT_TRUE(TreeView_GetItem(tree, &item));
    EXPECT_EQ(Text(first), roots.front());
    EXPECT_FALSE(m.table.records.empty());
    EXPECT_TRUE(m.button_progid.value);
    EXPECT_FALSE(m.button_description.value);
    EXPECT_EQ(SendMessageW(w.of(m.button_progid), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(w.of(m.button_description), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// Ticking "Constants" inspects the shown class again, and that fails: the box is unticked
// again, in the window and in its model, beside the lists it left as they were.
TEST(WindowFailure, AFailingReinspectionLeavesTheBoxAsItWas) {
    FailingReader reader;
    OpenWindow w(&reader);
    if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
    auto& m = w.model;
    HWND tree = w.of(m.TreeView);
    SetFocus(tree);
    for (int step = 0; step < 50 && m.list_method.rows.empty(); ++step) w.press(tree, VK_DOWN);
    ASSERT_FALSE(m.list_method.rows.empty());
    const Captions before = captions_of(m);

    reader.armed = true;
    SendMessageW(w.of(m.check_constant), BM_CLICK, 0, 0);
    w.pump();
    ASSERT_EQ(reader.failures, 1);
    EXPECT_EQ(m.check_constant.value, platform::CheckState::unticked);
    EXPECT_EQ(SendMessageW(w.of(m.check_constant), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(captions_of(m), before);
}

}  // namespace
}  // namespace tessaline::window_test
