// The window at another DPI (told by WM_DPICHANGED, as a move to another monitor tells it)
// and on a work area it does not fit.
#include <string>

#include "tests/win32/window_dictionary.h"

namespace tessaline::window_test {
namespace {

void change_dpi(OpenWindow& w, unsigned dpi) {
    RECT at{};
    GetWindowRect(w.window->window, &at);
    SendMessageW(w.window->window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&at));
    w.pump();
}

RECT work_area_of(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

// Where it fits, the window is centred a third down the screen; at 200 % it does not fit
// the work area and opens at its top left, title bar on the screen.
TEST_F(WindowTest, OpensWhereItsTitleBarCanBeReached) {
    HWND main = w.window->window;
    RECT outer{};
    GetWindowRect(main, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const RECT work = work_area_of(main);
    ASSERT_LE(width, work.right - work.left) << "the screen is too small for this test";
    EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, 1);
    EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 3, 1);

    change_dpi(w, 192);
    shell::place(*w.window);
    GetWindowRect(main, &outer);
    ASSERT_GT(outer.right - outer.left, work.right - work.left);
    EXPECT_EQ(outer.left, work.left);
    EXPECT_EQ(outer.top, work.top);
}

// A DPI change keeps the text typed into the box, to its last keystroke, and the column
// widths the user set, scaled to the new DPI.
TEST_F(DictionaryTest, ADpiChangeKeepsWhatTheUserDid) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    HWND box = w.of(w.model.text_class);
    SetFocus(box);
    for (wchar_t c : std::wstring(L"IDrive")) SendMessageW(box, WM_CHAR, c, 0);
    HWND methods = w.of(w.model.list_method);
    SendMessageW(methods, LVM_SETCOLUMNWIDTH, 0, 100);
    const auto declaration = SendMessageW(methods, LVM_GETCOLUMNWIDTH, 1, 0);

    change_dpi(w, 144);
    EXPECT_EQ(text_of(box), L"IDrive");
    EXPECT_EQ(SendMessageW(methods, LVM_GETCOLUMNWIDTH, 0, 0), 150);
    EXPECT_EQ(SendMessageW(methods, LVM_GETCOLUMNWIDTH, 1, 0), MulDiv(static_cast<int>(declaration), 3, 2));
}

// At 150 % the pictures fill their larger boxes: the image is drawn larger, not the
// 23 x 22 pixels of 96 DPI inside a box of 36 x 35.
TEST_F(DictionaryTest, PicturesAreDrawnAtTheWindowsDpi) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    HWND methods = w.of(w.model.list_method);
    click_row(methods, find_row(methods, L"Exists"));
    SetFocus(tree);
    for (const platform::Control* picture : {&w.model.picture_clipboard, &w.model.picture_showclass}) {
        ASSERT_TRUE(IsWindowVisible(w.of(*picture)));
        const COLORREF face = GetSysColor(COLOR_BTNFACE);
        const int at_96 = capture(w.of(*picture)).count_other_than(face);
        ASSERT_GT(at_96, 50) << "no picture drawn";
        change_dpi(w, 144);
        const Picture larger = capture(w.of(*picture));
        EXPECT_GT(larger.width, 30);
        EXPECT_GT(larger.count_other_than(face), at_96 * 2) << "drawn at 96 DPI in a box of 144";
        change_dpi(w, 96);
    }
}

}  // namespace
}  // namespace tessaline::window_test
