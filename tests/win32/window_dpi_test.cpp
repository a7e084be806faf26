// The window at another DPI (told by WM_DPICHANGED, as a move to another monitor tells it)
// and on a work area it does not fit.
#include <string>

#include "tests/win32/window_dictionary.h"

namespace tessaline::window_test {
namespace {

RECT work_area_of(HWND window) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    return monitor.rcWork;
}

bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

int font_height(HWND control) {
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof font, &font);
    return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

// Where it fits, the window is centred a third down the screen, as designed. Where it does
// not, on a 1024 x 600 screen with a 40 px taskbar or at 200 % on this one, its layout is
// drawn smaller as a whole, fonts included, until the whole window lies on the work area.
TEST_F(WindowTest, TheWholeWindowAlwaysLiesOnTheWorkArea) {
    HWND main = w.window->window;
    RECT outer{};
    GetWindowRect(main, &outer);
    const int width = outer.right - outer.left, height = outer.bottom - outer.top;
    const RECT work = work_area_of(main);
    ASSERT_LE(width, work.right - work.left) << "the screen is too small for this test";
    EXPECT_NEAR(outer.left, (GetSystemMetrics(SM_CXSCREEN) - width) / 2, 1);
    EXPECT_NEAR(outer.top, (GetSystemMetrics(SM_CYSCREEN) - height) / 3, 1);
    HWND label = w.of(w.model.Label1);
    const int designed_font = font_height(label);

    const auto every_control_inside = [&](const char* where) {
        RECT client{};
        GetClientRect(main, &client);
        for (const auto& bound : w.window->controls)
            if (bound.model->visible && bound.model != &w.model.list_collect)
                EXPECT_TRUE(inside(client_rect_of(bound.window, main), client))
                    << where << ": a control lies outside the client area";
    };
    const RECT small{0, 0, 1024, 560};
    shell::place(*w.window, small);
    GetWindowRect(main, &outer);
    EXPECT_TRUE(inside(outer, small)) << "on a 1024 x 600 screen the window reaches under the taskbar";
    EXPECT_GT(outer.bottom - outer.top, 540) << "drawn smaller than it needs";
    EXPECT_LT(font_height(label), designed_font);
    every_control_inside("1024 x 600");

    change_dpi(w, 192);
    EXPECT_GT(font_height(label), designed_font * 3 / 2);
    shell::place(*w.window);
    GetWindowRect(main, &outer);
    EXPECT_TRUE(inside(outer, work)) << "at 200 % the window reaches off the work area";
    EXPECT_LT(w.window->dpi, 192u);
    every_control_inside("200 %");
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
    w.pump();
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
        w.pump();
        const Picture larger = capture(w.of(*picture));
        EXPECT_GT(larger.width, 30);
        EXPECT_GT(larger.count_other_than(face), at_96 * 2) << "drawn at 96 DPI in a box of 144";
        change_dpi(w, 96);
        w.pump();
    }
}

}  // namespace
}  // namespace tessaline::window_test
