// The find box's member forms in the real window: typing one narrows the shown tree to the
// found classes, and the first class's matching rows are shown selected and in view.
#include <string>
#include <vector>

#include "tests/win32/window_dictionary.h"
#include "ui/member_find.h"

namespace tessaline::window_test {
namespace {

void type_into(HWND box, const std::wstring& text) {
    SetFocus(box);
    for (const wchar_t c : text) SendMessageW(box, WM_CHAR, c, 0);
}

std::vector<std::wstring> root_texts(HWND tree) {
    std::vector<std::wstring> texts;
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root))
        texts.push_back(item_text(tree, root));
    return texts;
}

// The first column of each selected row, as the virtual list answers it.
std::vector<std::wstring> selected_rows(HWND list) {
    std::vector<std::wstring> texts;
    for (int row = ListView_GetNextItem(list, -1, LVNI_SELECTED); row >= 0;
         row = ListView_GetNextItem(list, row, LVNI_SELECTED)) {
        wchar_t buffer[256] = {};
        ListView_GetItemText(list, row, 0, buffer, 256);
        texts.push_back(buffer);
    }
    return texts;
}

bool first_selected_in_view(HWND list) {
    const int row = ListView_GetNextItem(list, -1, LVNI_SELECTED);
    const int top = ListView_GetTopIndex(list);
    return row >= top && row < top + ListView_GetCountPerPage(list);
}

TEST_F(WindowTest, AMemberFormNarrowsTheTreeAndSelectsTheMatchingRows) {
    // The index as the indexing leaves it, made here at once.
    ui::index_classes(w.model);
    HWND tree = w.of(w.model.TreeView);
    HWND box = w.of(w.model.text_find);
    HWND methods = w.of(w.model.list_method);
    HWND constants = w.of(w.model.list_constant);
    HWND check = w.of(w.model.check_constant);
    ASSERT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    type_into(box, L".sendkeys");
    w.pump();
    EXPECT_EQ(root_texts(tree), std::vector<std::wstring>{L"WScript"});
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"WScript.Shell");
    EXPECT_EQ(selected_rows(methods), std::vector<std::wstring>{L"SendKeys"});
    EXPECT_TRUE(first_selected_in_view(methods));
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);

    // A constant's name: Constants is ticked so that the row can be seen.
    w.press(box, VK_ESCAPE);
    type_into(box, L".forappending");
    w.pump();
    EXPECT_EQ(root_texts(tree), (std::vector<std::wstring>{L"Scripting", L"WScript"}));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"Scripting.Dictionary");
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_TRUE(IsWindowVisible(constants));
    EXPECT_EQ(selected_rows(constants), std::vector<std::wstring>{L"ForAppending"});
    EXPECT_TRUE(first_selected_in_view(constants));
    EXPECT_EQ(selected_rows(methods), std::vector<std::wstring>{});

    // A bad value finds nothing and says why in the box's tooltip.
    w.press(box, VK_ESCAPE);
    type_into(box, L"= 12abc");
    w.pump();
    EXPECT_EQ(root_texts(tree), std::vector<std::wstring>{});
    EXPECT_NE(tooltip_of(w, box).find(L"\"12abc\" is no whole number"), std::wstring::npos);
}

}  // namespace
}  // namespace tessaline::window_test
