// A registry without a single creatable class: the window opens with an empty tree and
// empty details, and the controls that act on a selection do no harm.
#include <vector>

#include "tests/win32/registry_hive.h"
#include "tests/win32/window_fixture.h"

namespace tessaline::window_test {
namespace {

TEST(WindowOverAnEmptyRegistry, OpensEmptyAndStaysUsable) {
    test::FixtureHive hive({{L"CLSID", std::nullopt, true},
                            {L".txt", test::FixtureValue{1, std::string("txtfile\0", 8)}, true}});
    ASSERT_TRUE(hive.ready()) << hive.failure();
    OpenWindow w;
    if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
    auto& m = w.model;
    HWND tree = w.of(m.TreeView);
    EXPECT_TRUE(IsWindowVisible(w.window->window));
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
    for (const platform::Control* label :
         {&m.label_description, &m.label_progid, &m.label_classid, &m.label_file})
        EXPECT_EQ(text_of(w.of(*label)), L"");
    const std::vector<const platform::Control*> hidden = {&m.list_method, &m.list_property,
                                                          &m.label_nolist, &m.picture_clipboard,
                                                          &m.picture_showclass};
    for (const auto* control : hidden) EXPECT_FALSE(IsWindowVisible(w.of(*control)));

    // With no node to act on these only record what they were given.
    SendMessageW(w.of(m.check_constant), BM_CLICK, 0, 0);
    SetWindowTextW(w.of(m.text_class), L"Anything");
    SendMessageW(w.of(m.command_class), BM_CLICK, 0, 0);
    SendMessageW(w.of(m.button_description), BM_CLICK, 0, 0);
    EXPECT_EQ(m.class_override, L"Anything");
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_TRUE(IsWindow(w.window->window));
}

}  // namespace
}  // namespace tessaline::window_test
