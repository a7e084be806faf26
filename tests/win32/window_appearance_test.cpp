// What the window looks like: captions that fit, the user's colours, long texts that stay
// readable.
#include <string>
#include <vector>

#include "platform/win32/unique_resource.h"
#include "tests/win32/window_dictionary.h"

namespace tessaline::window_test {
namespace {

struct Caption {
    const char* name;
    const platform::Control& control;
    int beside;  // pixels at 96 DPI the control keeps beside its text: a box, a border
};

// The text's extent in the control's own font, without the mark of its access key.
SIZE extent_of(HWND control) {
    std::wstring text = text_of(control);
    if (const auto mark = text.find(L'&'); mark != std::wstring::npos) text.erase(mark, 1);
    const platform::win32::BorrowedDc borrowed = platform::win32::window_dc(control);
    HDC dc = borrowed.get().dc;
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    return size;
}

// Every caption of the control table, measured in its control's font, fits the control:
// at 96 DPI and at 150 % in the design's face, and in a face of other metrics (DejaVu Sans,
// which Wine gives for every name in a prefix without its own fonts), which takes a smaller
// size for it.
TEST_F(WindowTest, EveryCaptionFitsItsControl) {
    auto& m = w.model;
    LOGFONTW font{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(w.of(m.Label1), WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_TRUE(std::wstring(font.lfFaceName) == L"MS Sans Serif" ||
                std::wstring(font.lfFaceName) == L"Microsoft Sans Serif")
        << "the design's font is not installed: " << testing::PrintToString(std::wstring(font.lfFaceName));
    EXPECT_EQ(w.window->font.twips, shell::design_font_twips);
    const std::vector<Caption> captions = {
        {"label_info", m.label_info, 0},
        {"Label1", m.Label1, 0},
        {"Label2", m.Label2, 0},
        {"Label3", m.Label3, 0},
        {"Label4", m.Label4, 0},
        {"Label5", m.Label5, 0},
        {"label_nolist", m.label_nolist, 0},
        {"button_progid", m.button_progid, 16},
        {"button_description", m.button_description, 16},
        {"check_constant", m.check_constant, 16},
        {"command_class", m.command_class, 6},
    };
    struct Setting {
        const char* name;
        unsigned dpi;
        bool wide_face;
    };
    for (const Setting setting : {Setting{"96 DPI", 96, false}, Setting{"150 %", 144, false},
                                  Setting{"DejaVu Sans", 96, true}}) {
        if (setting.dpi != shell::window_dpi(w.window->window) || setting.dpi != w.window->dpi)
            change_dpi(w, setting.dpi);
        if (setting.wide_face) {
            shell::use_font(*w.window, {L"DejaVu Sans"});
            EXPECT_LT(w.window->font.twips, shell::design_font_twips) << "DejaVu Sans fits as designed?";
        }
        const unsigned dpi = w.window->dpi;
        for (const auto& c : captions) {
            HWND control = w.of(c.control);
            RECT client{};
            GetClientRect(control, &client);
            const SIZE text = extent_of(control);
            EXPECT_LE(text.cx + MulDiv(c.beside, static_cast<int>(dpi), 96), client.right)
                << c.name << " in " << setting.name << ": \"" << testing::PrintToString(text_of(control))
                << "\" is cut";
            EXPECT_LE(text.cy, client.bottom) << c.name << " in " << setting.name;
        }
    }
}

// Under a dark scheme (black face, white text) the captions are drawn white on black;
// label_info keeps the title bar's colour.
TEST_F(WindowTest, CaptionsFollowADarkScheme) {
    const INT elements[] = {COLOR_BTNFACE, COLOR_BTNTEXT, COLOR_ACTIVECAPTION};
    COLORREF saved[3];
    for (int i = 0; i < 3; ++i) saved[i] = GetSysColor(elements[i]);
    const COLORREF dark[] = {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 255, 0)};
    ASSERT_TRUE(SetSysColors(3, elements, dark));
    auto& m = w.model;
    struct Drawn {
        const char* name;
        const platform::Control& control;
        COLORREF text;
    };
    const std::vector<Drawn> drawn = {
        {"Label1", m.Label1, dark[1]},
        {"button_progid", m.button_progid, dark[1]},
        {"check_constant", m.check_constant, dark[1]},
        {"label_info", m.label_info, dark[2]},
    };
    for (const auto& d : drawn) {
        const Picture picture = capture(w.of(d.control));
        int text = 0, face = 0;
        for (COLORREF p : picture.pixels) {
            text += p == d.text;
            face += p == dark[0];
        }
        EXPECT_GT(text, 10) << d.name << ": no caption drawn in the scheme's text colour";
        EXPECT_GT(face, static_cast<int>(picture.pixels.size()) / 2) << d.name;
    }
    SetSysColors(3, elements, saved);
}

// A long description ends in an ellipsis on its one line and shows whole as a tooltip; a
// long path keeps its file name; a short text has no tooltip; File keeps its own tooltip.
TEST_F(DictionaryTest, LongTextsStayReadable) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    auto& m = w.model;
    HWND description = w.of(m.label_description);
    EXPECT_EQ(tooltip_of(w, description), L"");

    std::wstring words;
    while (words.size() < 400) words += L"Description of the class. ";
    m.label_description.caption = words;
    std::wstring path = L"C:\\Program Files\\Vendor";
    while (path.size() < 300) path += L"\\Deeper Folder";
    path += L"\\component.dll";
    m.label_file.caption = path;
    m.label_file.tooltip = L"The library's help text";
    shell::render(*w.window);

    EXPECT_EQ(tooltip_of(w, description), words);
    EXPECT_EQ(tooltip_of(w, w.of(m.label_file)), L"The library's help text");

    // One line: below the font's height nothing is drawn (a wrapped second line would be).
    TEXTMETRICW metrics{};
    {
        const platform::win32::BorrowedDc borrowed = platform::win32::window_dc(description);
        HDC dc = borrowed.get().dc;
        HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(description, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
    }
    const Picture drawn = capture(description);
    const COLORREF face = drawn.at(drawn.width - 1, drawn.height - 1);
    int below = 0;
    for (int y = metrics.tmHeight; y < drawn.height; ++y)
        for (int x = 0; x < drawn.width; ++x) below += drawn.at(x, y) != face;
    EXPECT_EQ(below, 0) << "a second line is drawn";

    // What the labels draw is what DrawText draws with the ellipses.
    struct Shortened {
        const char* name;
        HWND label;
        UINT ellipsis;
    };
    for (const auto& s : {Shortened{"label_description", description, DT_END_ELLIPSIS},
                          Shortened{"label_file", w.of(m.label_file), DT_PATH_ELLIPSIS}}) {
        const Picture got = capture(s.label);
        const platform::win32::BorrowedDc screen = platform::win32::window_dc(nullptr);
        const platform::win32::MemoryDc memory_dc(CreateCompatibleDC(screen.get().dc));
        const platform::win32::GdiObject<HBITMAP> bitmap(
            CreateCompatibleBitmap(screen.get().dc, got.width, got.height));
        HDC memory = memory_dc.get();
        HGDIOBJ was = SelectObject(memory, bitmap.get());
        HGDIOBJ font = SelectObject(memory, reinterpret_cast<HFONT>(SendMessageW(s.label, WM_GETFONT, 0, 0)));
        RECT box{0, 0, got.width, got.height};
        FillRect(memory, &box, GetSysColorBrush(COLOR_BTNFACE));
        SetBkColor(memory, GetSysColor(COLOR_BTNFACE));
        SetTextColor(memory, GetSysColor(COLOR_BTNTEXT));
        const std::wstring text = text_of(s.label);
        DrawTextW(memory, text.c_str(), -1, &box, DT_LEFT | DT_NOPREFIX | DT_SINGLELINE | s.ellipsis);
        std::vector<COLORREF> expected;
        for (int y = 0; y < got.height; ++y)
            for (int x = 0; x < got.width; ++x) expected.push_back(GetPixel(memory, x, y));
        SelectObject(memory, font);
        SelectObject(memory, was);
        EXPECT_EQ(got.pixels, expected) << s.name;
    }

    // Tooltips wrap at a readable width.
    const auto width = SendMessageW(w.window->tooltip, TTM_GETMAXTIPWIDTH, 0, 0);
    EXPECT_GT(width, 200);
    EXPECT_LT(width, 700);
}

// The mouse resting on any cell of a member row shows the window's own tooltip: the cell's
// whole text where its column cuts it, then the row's help context and DispID, and after F1
// found no topic, why; below the rows no tip shows.
TEST_F(DictionaryTest, CellsShowTheirRowsTipOnHover) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    HWND methods = w.of(w.model.list_method);
    HWND properties = w.of(w.model.list_property);
    HWND tip = w.window->tooltip;
    const int row = find_row(methods, L"Exists");
    ASSERT_GE(row, 0);
    SendMessageW(methods, LVM_SETCOLUMNWIDTH, 1, 40);  // the user narrows Declaration
    auto middle_of = [&](HWND list, int item, int column) {
        RECT cell{};
        cell.top = column;
        cell.left = column == 0 ? LVIR_LABEL : LVIR_BOUNDS;
        SendMessageW(list, LVM_GETSUBITEMRECT, static_cast<WPARAM>(item), reinterpret_cast<LPARAM>(&cell));
        return POINT{(cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2};
    };
    // The mouse moved there and the move handled (the last cell's tip goes), then up to a
    // second and a half for the tip to come or go.
    auto hover = [&](HWND list, POINT at, bool wanted_shown) {
        POINT screen = at;
        ClientToScreen(list, &screen);
        SetCursorPos(screen.x, screen.y);
        PostMessageW(list, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
        w.pump();
        for (int i = 0; i < 7 && IsWindowVisible(tip) != wanted_shown; ++i) w.pump();
        return IsWindowVisible(tip) != FALSE;
    };
    auto shown_text = [&](HWND list) {
        wchar_t buffer[512] = {};
        TTTOOLINFOW tool{};
        tool.cbSize = TTTOOLINFOW_V2_SIZE;
        tool.lpszText = buffer;
        if (!SendMessageW(tip, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&tool)) || tool.hwnd != list)
            return std::wstring(L"<no tool of the list>");
        return std::wstring(buffer);
    };
    const std::wstring& declaration = w.model.list_method.rows[static_cast<std::size_t>(row)][1];
    ASSERT_EQ(declaration, L"Function Exists (Key As Variant) As Boolean");
    EXPECT_TRUE(hover(methods, middle_of(methods, row, 1), true)) << "no tip over the cut declaration";
    EXPECT_EQ(shown_text(methods), declaration + L"\r\nHelp context: 0\r\nDispID: 3");
    EXPECT_TRUE(hover(methods, middle_of(methods, row, 0), true)) << "no tip over \"Exists\", which fits";
    EXPECT_EQ(shown_text(methods), L"Help context: 0\r\nDispID: 3");

    // Wine's scrrun names no help file: after F1 the tip says so, also over an empty cell.
    click_row(methods, row);
    w.press(methods, VK_F1);
    ASSERT_EQ(w.model.list_method.rows[static_cast<std::size_t>(row)][2], L"");
    EXPECT_TRUE(hover(methods, middle_of(methods, row, 2), true)) << "no tip over the empty Description";
    EXPECT_EQ(shown_text(methods), L"No help file is named for Exists\r\nHelp context: 0\r\nDispID: 3");

    // Every list has its tip; the standard DispID of a default member.
    const int item = find_row(properties, L"Item (Key As Variant)");
    ASSERT_GE(item, 0);
    EXPECT_TRUE(hover(properties, middle_of(properties, item, 1), true));
    EXPECT_EQ(shown_text(properties), L"Help context: 0\r\nDispID: 0");

    RECT client{};
    GetClientRect(methods, &client);
    EXPECT_FALSE(hover(methods, POINT{5, client.bottom - 2}, false)) << "a tip below the rows";
}

}  // namespace
}  // namespace tessaline::window_test
