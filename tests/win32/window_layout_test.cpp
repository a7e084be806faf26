// The opened window against its control table, at 96 DPI: 15 twips a pixel.
#include <vector>

#include "tests/win32/window_fixture.h"

namespace tessaline::window_test {
namespace {

// One row of the placement table. The control is a reference into the fixture's model, because
// w.of is asked for the window of that very object; name only labels failures.
struct Placed {
    const char* name;
    const platform::Control& control;
    RECT expected;  // left, top, right, bottom in client pixels
};

// Turns a position and size into the edges a RECT holds, with right and bottom just past the last
// pixel: at(24, 16, 121, 17) gives {24, 16, 145, 33}.
RECT at(int left, int top, int width, int height) {
    return RECT{left, top, left + width, top + height};
}

TEST_F(WindowTest, IsAFixedWindowWithTheDesignedClientArea) {
    HWND main = w.window->window;
    // The expected title follows the pointer size of the test build itself, so a 64-bit build
    // looks for the suffix and a 32-bit one for the bare name.
    EXPECT_EQ(text_of(main), sizeof(void*) == 8 ? L"Tessaline (64-bit)" : L"Tessaline");
    RECT client{};
    GetClientRect(main, &client);
    // A client rectangle starts at 0, 0, so right and bottom are the width and height themselves.
    EXPECT_EQ(client.right, 1002);
    EXPECT_EQ(client.bottom, 655);
    const LONG_PTR style = GetWindowLongPtrW(main, GWL_STYLE);
    EXPECT_TRUE(style & WS_MINIMIZEBOX);
    EXPECT_FALSE(style & WS_MAXIMIZEBOX);
    EXPECT_FALSE(style & WS_THICKFRAME);
    EXPECT_TRUE(IsWindowVisible(main));
    // GetFocus answers only for the calling thread, so this holds only if the window was made on
    // the test's own thread.
    EXPECT_EQ(GetFocus(), w.of(w.model.TreeView));
}

TEST_F(WindowTest, PlacesEveryControlAsDesigned) {
    // Must stay a reference: the table below keeps references to the members.
    auto& m = w.model;
    // The frame's controls are placed from the frame's corner, 248 px from the left.
    const std::vector<Placed> table = {
        {"label_info", m.label_info, at(24, 16, 121, 17)},
        {"button_progid", m.button_progid, at(16, 88, 81, 25)},
        {"button_description", m.button_description, at(16, 112, 81, 25)},
        {"TreeView", m.TreeView, at(8, 144, 329, 497)},
        {"Frame1", m.Frame1, at(248, 0, 745, 113)},
        {"Label1", m.Label1, at(272, 16, 57, 17)},
        {"Label2", m.Label2, at(272, 40, 57, 17)},
        {"Label3", m.Label3, at(272, 64, 57, 17)},
        {"Label4", m.Label4, at(272, 88, 57, 17)},
        {"label_description", m.label_description, at(352, 16, 631, 17)},
        {"label_progid", m.label_progid, at(352, 40, 631, 17)},
        {"label_classid", m.label_classid, at(352, 64, 631, 17)},
        {"label_file", m.label_file, at(352, 88, 631, 17)},
        {"check_constant", m.check_constant, at(344, 120, 73, 17)},
        {"picture_clipboard", m.picture_clipboard, at(496, 116, 27, 26)},
        {"label_subclass", m.label_subclass, at(524, 124, 221, 17)},
        {"picture_showclass", m.picture_showclass, at(748, 116, 27, 26)},
        {"Label5", m.Label5, at(780, 124, 57, 17)},
        {"text_class", m.text_class, at(840, 120, 113, 19)},
        {"command_class", m.command_class, at(960, 120, 33, 19)},
        {"list_collect", m.list_collect, at(344, 144, 65, 25)},
        {"label_nolist", m.label_nolist, at(584, 200, 177, 17)},
    };
    HWND main = w.window->window;
    for (const auto& c : table) {
        // Measured in the main window's client pixels whatever the parent, so Label1 inside Frame1
        // is expected at 272, which is 248 + 24.
        const RECT got = client_rect_of(w.of(c.control), main);
        EXPECT_EQ(got.left, c.expected.left) << c.name;
        EXPECT_EQ(got.top, c.expected.top) << c.name;
        EXPECT_EQ(got.right, c.expected.right) << c.name;
        EXPECT_EQ(got.bottom, c.expected.bottom) << c.name;
    }
    // The member lists keep their left and width; the layout stacks them (from the model).
    for (const platform::ListModel* list :
         {&m.list_constant, &m.list_property, &m.list_method, &m.list_event}) {
        const RECT got = client_rect_of(w.of(*list), main);
        EXPECT_EQ(got.left, 344);
        // The shared width is 9735 twips: 9735 / 15 = 649.
        EXPECT_EQ(got.right - got.left, 649);
        // Twips to pixels at 1440 twips and 96 pixels an inch, rounded to the nearest: a top of
        // 2160 gives 2160 * 96 / 1440 = 144.
        EXPECT_EQ(got.top, MulDiv(static_cast<int>(list->geometry.top), 96, 1440));
    }
}

TEST_F(WindowTest, ShowsWhatTheModelsShow) {
    auto& m = w.model;
    struct Seen {
        const char* name;
        const platform::Control& control;
        bool visible;
    };
    // Written out by hand so that a wrong visible flag in the model itself fails; the loop over
    // the bound controls would accept it as long as the window agreed.
    const std::vector<Seen> fixed = {
        {"label_info", m.label_info, true},
        {"TreeView", m.TreeView, true},
        {"Frame1", m.Frame1, true},
        {"label_file", m.label_file, true},
        {"check_constant", m.check_constant, true},
        {"text_class", m.text_class, true},
        {"command_class", m.command_class, true},
        {"list_collect", m.list_collect, false},
        {"picture_clipboard", m.picture_clipboard, false},
    };
    // IsWindowVisible also needs every parent to be visible, so the main window has to be shown
    // already. Comparing with 0 turns its BOOL into a bool.
    for (const auto& c : fixed)
        EXPECT_EQ(IsWindowVisible(w.of(c.control)) != 0, c.visible) << c.name;
    for (const auto& bound : w.window->controls)
        EXPECT_EQ(IsWindowVisible(bound.window) != 0, bound.model->visible)
            << text_of(bound.window).c_str();

    EXPECT_EQ(text_of(w.of(m.label_info)), L"by Ordwyn (V1.1)");
    EXPECT_EQ(text_of(w.of(m.label_nolist)), L"No information available!");
    EXPECT_EQ(text_of(w.of(m.command_class)), L"now");
    // The option buttons open with button_progid chosen; the tab stop expectations in the tab
    // order test rest on the same state.
    EXPECT_EQ(SendMessageW(w.of(m.button_progid), BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(w.of(m.button_description), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(w.of(m.check_constant), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(WindowTest, NamedLabelsHaveTheirBoldFonts) {
    struct Font {
        const char* name;
        const platform::Control& control;
        // Negative as in LOGFONT, meaning the character height without internal leading: -11 is
        // about 8 points at 96 DPI, as 8 * 96 / 72 = 10.67.
        LONG height;
    };
    const std::vector<Font> table = {
        {"label_info", w.model.label_info, -11},
        {"label_nolist", w.model.label_nolist, -13},
    };
    for (const auto& f : table) {
        LOGFONTW font{};
        auto handle = reinterpret_cast<HFONT>(SendMessageW(w.of(f.control), WM_GETFONT, 0, 0));
        // A control without a font of its own answers WM_GETFONT with null and GetObjectW then
        // fails; the assertion stops there instead of comparing a zeroed LOGFONTW.
        ASSERT_TRUE(GetObjectW(handle, sizeof font, &font)) << f.name;
        // This is the face that was asked for, not the one Windows substitutes, so the font need
        // not be installed. The wstring makes it compare text, not pointers.
        EXPECT_EQ(std::wstring(font.lfFaceName), L"MS Sans Serif") << f.name;
        EXPECT_EQ(font.lfWeight, FW_BOLD) << f.name;
        EXPECT_EQ(font.lfHeight, f.height) << f.name;
    }
}

TEST_F(WindowTest, MemberListsHaveTheirColumnsInPixels) {
    struct Columns {
        const char* name;
        const platform::ListModel& list;
        std::vector<std::pair<std::wstring, int>> expected;
    };
    // Fractions of 9735 twips, each rounded to whole twips, then to pixels.
    const std::vector<Columns> table = {
        {"list_constant",
         w.model.list_constant,
         {{L"Constant", 162}, {L"Value", 65}, {L"Description", 341}}},
        {"list_property",
         w.model.list_property,
         {{L"Property", 162}, {L"Type", 65}, {L"Kind", 49}, {L"Description", 276}}},
        {"list_method",
         w.model.list_method,
         {{L"Method", 162}, {L"Declaration", 227}, {L"Description", 178}}},
        {"list_event",
         w.model.list_event,
         {{L"Event", 162}, {L"Declaration", 227}, {L"Description", 178}}},
    };
    for (const auto& c : table) {
        HWND list = w.of(c.list);
        // Runs one index past the expected columns, so with three expected, index 3 is asked for
        // too and has to fail.
        for (std::size_t i = 0; i <= c.expected.size(); ++i) {
            wchar_t caption[64] = {};
            LVCOLUMNW column{};
            // The mask selects what the list fills in; without LVCF_WIDTH, cx would stay 0.
            column.mask = LVCF_TEXT | LVCF_WIDTH;
            column.pszText = caption;
            column.cchTextMax = 64;
            const bool there =
                SendMessageW(list, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&column)) != 0;
            // Has to leave before the checks below, which would read expected[i] past its end.
            if (i == c.expected.size()) {
                EXPECT_FALSE(there) << c.name << ": one column too many";
                break;
            }
            ASSERT_TRUE(there) << c.name << " column " << i;
            EXPECT_EQ(std::wstring(caption), c.expected[i].first) << c.name;
            EXPECT_EQ(column.cx, c.expected[i].second) << c.name << " " << i;
        }
        const LONG_PTR style = GetWindowLongPtrW(list, GWL_STYLE);
        // The whole type field is compared because the view types are numbers, not flags: LVS_LIST
        // is 3 and contains the bit of LVS_REPORT, 1. LVS_EDITLABELS is in the mask but not in the
        // expected value, so it must be off.
        EXPECT_EQ(style & (LVS_TYPEMASK | LVS_OWNERDATA | LVS_EDITLABELS),
                  LVS_REPORT | LVS_OWNERDATA)
            << c.name;
    }
}

TEST_F(WindowTest, TabsThroughTheControlsInTheDesignedOrder) {
    auto& m = w.model;
    const std::vector<const platform::Control*> order = {
        &m.TreeView,          &m.button_progid, &m.button_description, &m.check_constant,
        &m.list_constant,     &m.list_property, &m.list_method,        &m.list_event,
        &m.picture_clipboard, &m.text_class,    &m.command_class,      &m.picture_showclass};
    // Tab follows the z-order of the window's children.
    std::vector<HWND> focusable;
    for (const auto* control : order) focusable.push_back(w.of(*control));
    std::vector<HWND> seen;
    // Walks the direct children from the top of the z-order down; a control nested in another
    // child would not be met.
    for (HWND child = GetWindow(w.window->window, GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT))
        for (HWND f : focusable)
            if (f == child) seen.push_back(child);
    // Fails on a wrong order and also on a missing control, which leaves seen shorter. Children
    // not named in order are passed over, so only the relative order of the named ones counts.
    EXPECT_EQ(seen, focusable);
    // Only the selected option button is a tab stop; labels and the frame take no focus.
    EXPECT_TRUE(GetWindowLongPtrW(w.of(m.button_progid), GWL_STYLE) & WS_TABSTOP);
    EXPECT_FALSE(GetWindowLongPtrW(w.of(m.button_description), GWL_STYLE) & WS_TABSTOP);
    const std::vector<const platform::Control*> quiet = {&m.label_info, &m.Label1, &m.Frame1,
                                                         &m.list_collect};
    for (const auto* control : quiet)
        EXPECT_FALSE(GetWindowLongPtrW(w.of(*control), GWL_STYLE) & WS_TABSTOP);
}

}  // namespace
}  // namespace tessaline::window_test
