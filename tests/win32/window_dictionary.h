#pragma once
// The window opened over the prefix's registry with Scripting.Dictionary at hand, and the
// ways a test reaches into the tree, the lists, the clipboard and the tooltips.
#include <string>
#include <vector>

#include "tests/win32/window_fixture.h"

namespace tessaline::window_test {

inline std::wstring item_text(HWND tree, HTREEITEM item) {
    wchar_t buffer[256] = {};
    TVITEMW read{};
    read.mask = TVIF_TEXT;
    read.hItem = item;
    read.pszText = buffer;
    read.cchTextMax = 256;
    SendMessageW(tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&read));
    return buffer;
}

inline HTREEITEM find_item(HWND tree, HTREEITEM first, const std::wstring& text) {
    for (HTREEITEM item = first; item; item = TreeView_GetNextSibling(tree, item))
        if (item_text(tree, item) == text) return item;
    return nullptr;
}

// The row whose first column is text, as the virtual list answers it.
inline int find_row(HWND list, const std::wstring& text) {
    const int count = static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        wchar_t buffer[256] = {};
        LVITEMW item{};
        item.iSubItem = 0;
        item.pszText = buffer;
        item.cchTextMax = 256;
        SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
        if (text == buffer) return row;
    }
    return -1;
}

inline void click_at(HWND control, POINT at) {
    const LPARAM where = MAKELPARAM(at.x, at.y);
    SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageW(control, WM_LBUTTONUP, 0, where);
}

inline void click(HWND control) { click_at(control, POINT{2, 2}); }

// A click in the middle of the row's first column.
inline void click_row(HWND list, int row) {
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    SendMessageW(list, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds));
    click_at(list, POINT{bounds.left + 20, (bounds.top + bounds.bottom) / 2});
}

// What a control draws of its client area, row by row, as the window would show it.
struct Picture {
    int width = 0, height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    // The pixels that are not of the colour given.
    int count_other_than(COLORREF colour) const {
        int n = 0;
        for (COLORREF p : pixels) n += p != colour;
        return n;
    }
};

inline Picture capture(HWND control) {
    RECT client{};
    GetClientRect(control, &client);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom;
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, picture.width, picture.height);
    HGDIOBJ old = SelectObject(dc, bitmap);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT | PRF_ERASEBKGND);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) picture.pixels.push_back(GetPixel(dc, x, y));
    SelectObject(dc, old);
    DeleteObject(bitmap);
    DeleteDC(dc);
    ReleaseDC(nullptr, screen);
    return picture;
}

inline std::wstring clipboard_text() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard not opened>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = chars;
            GlobalUnlock(data);
        }
    } else {
        text = L"<no text>";
    }
    CloseClipboard();
    return text;
}

// The text the tooltip control holds for a control's tool.
inline std::wstring tooltip_of(const OpenWindow& w, HWND control) {
    wchar_t buffer[256] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = TTTOOLINFOW_V2_SIZE;
    tool.hwnd = w.window->window;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = buffer;
    SendMessageW(w.window->tooltip, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
    return buffer;
}

inline const wchar_t dictionary_clsid[] = L"{EE09B103-97E0-11CF-978F-00A02463E06F}";

class DictionaryTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        if (IsSkipped()) return;
        tree = w.of(w.model.TreeView);
        scripting = find_item(tree, TreeView_GetRoot(tree), L"Scripting");
        ASSERT_NE(scripting, nullptr);
        // A group's children are in the control once it has been opened.
        SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(scripting));
        dictionary = find_item(tree, TreeView_GetChild(tree, scripting), L"Dictionary");
        ASSERT_NE(dictionary, nullptr);
    }
    HWND tree = nullptr;
    HTREEITEM scripting = nullptr, dictionary = nullptr;
};

}  // namespace tessaline::window_test
