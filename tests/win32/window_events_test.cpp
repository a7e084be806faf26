// The window driven by real messages: a node selected in the tree, a method row clicked,
// the clip text copied and read back from the clipboard.
#include <string>
#include <thread>
#include <vector>

#include "platform/win32/unique_resource.h"
#include "tests/win32/window_dictionary.h"

namespace tessaline::window_test {
namespace {

TEST_F(DictionaryTest, SelectingTheNodeShowsItsClass) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"Scripting.Dictionary");
    EXPECT_EQ(text_of(w.of(w.model.label_classid)), dictionary_clsid);
    EXPECT_NE(text_of(w.of(w.model.label_file)).find(L"scrrun"), std::wstring::npos);
    EXPECT_TRUE(IsWindowVisible(w.of(w.model.list_method)));
    EXPECT_GT(SendMessageW(w.of(w.model.list_method), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_FALSE(IsWindowVisible(w.of(w.model.label_nolist)));
}

// The group node shows nothing; Down then reaches its first child, which shows its class.
TEST_F(DictionaryTest, TheKeyboardSelectsAsAClickDoes) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(scripting));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"");
    EXPECT_FALSE(IsWindowVisible(w.of(w.model.list_method)));
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(scripting));
    ASSERT_EQ(TreeView_GetChild(tree, scripting), dictionary);
    SetFocus(tree);
    SendMessageW(tree, WM_KEYDOWN, VK_DOWN, 0);
    SendMessageW(tree, WM_KEYUP, VK_DOWN, 0);
    EXPECT_EQ(TreeView_GetSelection(tree), dictionary);
    EXPECT_EQ(text_of(w.of(w.model.label_classid)), dictionary_clsid);
}

TEST_F(DictionaryTest, AMethodRowClickedAndCopiedReachesTheClipboard) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    HWND methods = w.of(w.model.list_method);
    const int row = find_row(methods, L"Exists");
    ASSERT_GE(row, 0);
    RECT bounds{LVIR_BOUNDS, 0, 0, 0};
    ASSERT_TRUE(SendMessageW(methods, LVM_GETITEMRECT, row, reinterpret_cast<LPARAM>(&bounds)));
    click_at(methods, POINT{bounds.left + 20, (bounds.top + bounds.bottom) / 2});

    HWND copy = w.of(w.model.picture_clipboard);
    HWND jump = w.of(w.model.picture_showclass);
    EXPECT_TRUE(IsWindowVisible(copy));
    EXPECT_TRUE(IsWindowVisible(jump));
    EXPECT_EQ(w.model.clip_text, L".Exists (Key As Variant)");
    EXPECT_EQ(tooltip_of(w, jump), L"Show class Boolean now\r\n" + ui::history_keys_hint());

    click(copy);
    EXPECT_EQ(clipboard_text(), L".Exists (Key As Variant)");
    EXPECT_FALSE(IsWindowVisible(copy));
    EXPECT_EQ(GetFocus(), tree);
}

// Enter in the box is "now": the typed class of the same library is shown.
TEST_F(DictionaryTest, EnterInTheClassBoxShowsTheTypedClass) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    HWND box = w.of(w.model.text_class);
    SetFocus(box);
    for (wchar_t c : std::wstring(L"IFileSystem")) SendMessageW(box, WM_CHAR, c, 0);
    EXPECT_EQ(text_of(box), L"IFileSystem");
    w.press(box, VK_RETURN);
    EXPECT_EQ(text_of(box), L"");
    EXPECT_TRUE(IsWindowVisible(w.of(w.model.label_subclass)));
    EXPECT_EQ(text_of(w.of(w.model.label_subclass)), L"Class: IFileSystem");
}

// Tab walks the tab stops that are shown: the find box, one option button, the shown lists, the box,
// the button, and round to the tree.
TEST_F(DictionaryTest, TabMovesThroughTheShownControls) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    auto& m = w.model;
    ASSERT_TRUE(m.list_property.visible && m.list_method.visible && !m.list_constant.visible &&
                !m.list_event.visible);
    const std::vector<HWND> expected = {w.of(m.text_find),
                                        w.of(m.button_progid),
                                        w.of(m.check_constant),
                                        w.of(m.list_property),
                                        w.of(m.list_method),
                                        w.of(m.text_class),
                                        w.of(m.command_class),
                                        tree};
    SetFocus(tree);
    std::vector<HWND> seen;
    for (std::size_t i = 0; i < expected.size(); ++i) {
        w.press(GetFocus(), VK_TAB);
        seen.push_back(GetFocus());
    }
    EXPECT_EQ(seen, expected);
}

// A click on the other option button regroups the tree and gives the tree the focus; a
// click on the box shows the selected class's constants.
TEST_F(DictionaryTest, OptionButtonsAndTheBoxActOnClicks) {
    auto& m = w.model;
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    SendMessageW(w.of(m.check_constant), BM_CLICK, 0, 0);
    EXPECT_EQ(m.check_constant.value, platform::CheckState::ticked);
    EXPECT_EQ(text_of(w.of(m.label_classid)), dictionary_clsid);
    EXPECT_TRUE(IsWindowVisible(w.of(m.list_constant)));
    EXPECT_GT(SendMessageW(w.of(m.list_constant), LVM_GETITEMCOUNT, 0, 0), 0);
    EXPECT_EQ(GetFocus(), tree);

    SetFocus(w.of(m.check_constant));
    SendMessageW(w.of(m.button_description), BM_CLICK, 0, 0);
    EXPECT_TRUE(m.button_description.value);
    EXPECT_FALSE(m.button_progid.value);
    EXPECT_EQ(SendMessageW(w.of(m.button_progid), BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(find_item(tree, TreeView_GetRoot(tree), L"Scripting"), nullptr);
    EXPECT_EQ(GetFocus(), tree);
    // The node the rebuilt tree selects is the first one, whose class is shown.
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
}

// Another thread holds the clipboard and pumps nothing: the copy gives up within a bound
// (under Wine the first attempt may block about 5 s) and the picture stays for a retry.
TEST_F(DictionaryTest, ABusyClipboardLeavesThePictureShown) {
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    SendMessageW(w.of(w.model.label_classid), WM_LBUTTONDOWN, MK_LBUTTON, 0);
    SendMessageW(w.of(w.model.label_classid), WM_LBUTTONUP, 0, 0);
    HWND copy = w.of(w.model.picture_clipboard);
    ASSERT_TRUE(IsWindowVisible(copy));

    const platform::win32::UniqueHandle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    const platform::win32::UniqueHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::thread holder([&] {
        // The clipboard's owner: destroyed after the clipboard is closed.
        const platform::win32::UniqueWindow owner(CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                                                  nullptr, nullptr, nullptr));
        const platform::win32::OpenedClipboard opened(OpenClipboard(owner.get()) != 0);
        SetEvent(held.get());
        WaitForSingleObject(release.get(), 20000);
    });
    WaitForSingleObject(held.get(), 5000);
    const ULONGLONG start = GetTickCount64();
    click(copy);
    const ULONGLONG took = GetTickCount64() - start;
    SetEvent(release.get());
    holder.join();

    EXPECT_TRUE(IsWindowVisible(copy));
    EXPECT_LT(took, 8000u);
    click(copy);  // free again: the retry copies
    EXPECT_EQ(clipboard_text(), dictionary_clsid);
    EXPECT_FALSE(IsWindowVisible(copy));
}

}  // namespace
}  // namespace tessaline::window_test
