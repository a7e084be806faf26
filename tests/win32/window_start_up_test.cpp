// The program's start-up in the real window: it is shown at once, with the progress of the
// registry scan where the member lists will be, and the tree comes when the scan is done.
#include "tests/win32/window_fixture.h"

namespace tessaline::window_test {
namespace {

TEST(WindowStartUp, ShowsTheProgressWhileTheScanRunsThenTheTree) {
    OpenWindow w;
    if (!w.show_window()) GTEST_SKIP() << "no window can be made here (is there a display?)";

    HWND tree = w.of(w.model.TreeView);
    HWND label = w.of(w.model.label_scan);
    HWND bar = w.of(w.model.progress_scan);
    EXPECT_TRUE(IsWindowVisible(w.window->window));
    EXPECT_TRUE(IsWindowVisible(label));
    EXPECT_EQ(text_of(label), L"Reading the registry");
    EXPECT_TRUE(IsWindowVisible(bar));
    DWORD root_keys = 0;
    ASSERT_EQ(RegQueryInfoKeyW(HKEY_CLASSES_ROOT, nullptr, nullptr, nullptr, &root_keys, nullptr, nullptr,
                               nullptr, nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, FALSE, 0), static_cast<LRESULT>(root_keys));
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);

    w.read_registry();
    EXPECT_FALSE(IsWindowVisible(label));
    EXPECT_FALSE(IsWindowVisible(bar));
    EXPECT_GT(SendMessageW(tree, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
    EXPECT_TRUE(w.window->idle_work.empty());
}

}  // namespace
}  // namespace tessaline::window_test
