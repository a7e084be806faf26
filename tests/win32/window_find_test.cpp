// The find box of the real window, driven by messages: typed text filters the shown tree,
// Esc gives the whole tree back around the class found, Ctrl+F reaches the box from anywhere.
#include <string>
#include <vector>

#include "tests/win32/build_paths.h"
#include "tests/win32/registry_hive.h"
#include "tests/win32/window_dictionary.h"

namespace tessaline::window_test {
namespace {

// Every item as the control holds it: "+" before an expanded one, children indented.
std::vector<std::wstring> shown_tree(HWND tree) {
    std::vector<std::wstring> lines;
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root)) {
        const bool expanded = TreeView_GetItemState(tree, root, TVIS_EXPANDED) & TVIS_EXPANDED;
        lines.push_back((expanded ? L"+" : L"") + item_text(tree, root));
        for (HTREEITEM child = TreeView_GetChild(tree, root); child;
             child = TreeView_GetNextSibling(tree, child))
            lines.push_back(L"  " + item_text(tree, child));
    }
    return lines;
}

void type_into(HWND box, const std::wstring& text) {
    SetFocus(box);
    for (const wchar_t c : text) SendMessageW(box, WM_CHAR, c, 0);
}

// The program's manifest asks for the Common Controls 6, whose edit box shows a cue. The
// test process has no manifest of its own: it borrows the program's for the window it makes.
// https://learn.microsoft.com/windows/win32/controls/cookbook-overview
class WindowOfTheProgram : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring program = test::programs_folder() + L"\\tessaline.exe";
        ACTCTXW request{};
        request.cbSize = sizeof request;
        request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
        request.lpSource = program.c_str();
        request.lpResourceName = CREATEPROCESS_MANIFEST_RESOURCE_ID;
        context = CreateActCtxW(&request);
        ASSERT_NE(context, INVALID_HANDLE_VALUE) << GetLastError();
        ASSERT_TRUE(ActivateActCtx(context, &cookie));
        if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
        if (shell::window_dpi(w.window->window) != 96)
            GTEST_SKIP() << "the expected pixels are those of 96 DPI";
    }
    void TearDown() override {
        w.window.reset();
        if (cookie) DeactivateActCtx(0, cookie);
        if (context != INVALID_HANDLE_VALUE) ReleaseActCtx(context);
    }
    HANDLE context = INVALID_HANDLE_VALUE;
    ULONG_PTR cookie = 0;
    OpenWindow w;
};

TEST_F(WindowOfTheProgram, FindBoxSitsBetweenTheInfoLabelAndTheOptionButtons) {
    HWND box = w.of(w.model.text_find);
    ASSERT_NE(box, nullptr);
    const RECT rect = client_rect_of(box, w.window->window);
    // 240, 600, 3255, 285 twips at 96 DPI.
    EXPECT_EQ(std::vector<long>({rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top}),
              std::vector<long>({16, 40, 217, 19}));
    wchar_t cue[64] = {};
    ASSERT_TRUE(SendMessageW(box, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(cue), 64));
    EXPECT_EQ(std::wstring(cue), L"Find class");
    EXPECT_EQ(tooltip_of(w, box),
              L"Show only the classes that hold this:\n"
              L"text: in the ProgID or description (Scripting)\n"
              L".name: a constant, property, method or event named so (.SendKeys)\n"
              L"As Type: a member of that type, result or parameter (As Recordset)\n"
              L"= value: a constant of that value (= &H80040154)");
    EXPECT_EQ(text_of(box), L"");
}

std::vector<std::wstring> root_texts(HWND tree) {
    std::vector<std::wstring> texts;
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root))
        texts.push_back(item_text(tree, root));
    return texts;
}

// Shown in the tree's client area, whole.
bool in_sight(HWND tree, HTREEITEM item) {
    RECT row{};
    *reinterpret_cast<HTREEITEM*>(&row) = item;
    RECT client{};
    GetClientRect(tree, &client);
    return SendMessageW(tree, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&row)) &&
           row.top >= client.top && row.bottom <= client.bottom;
}

// Typing filters the tree and shows its first class; Esc gives the whole tree back with
// that class still selected and in sight; Down goes on to the tree.
TEST_F(WindowTest, TypingFiltersTheTreeAndEscKeepsTheClassFound) {
    HWND tree = w.of(w.model.TreeView);
    HWND box = w.of(w.model.text_find);
    const auto roots = root_texts(tree);
    const auto first_label = text_of(w.of(w.model.label_progid));

    type_into(box, L"Scripting.DICT");
    EXPECT_EQ(shown_tree(tree), (std::vector<std::wstring>{L"+Scripting", L"  Dictionary"}));
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetChild(tree, TreeView_GetRoot(tree)));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"Scripting.Dictionary");
    EXPECT_EQ(GetFocus(), box);

    w.press(box, VK_ESCAPE);
    EXPECT_EQ(text_of(box), L"");
    EXPECT_EQ(root_texts(tree), roots);
    const HTREEITEM selected = TreeView_GetSelection(tree);
    ASSERT_NE(selected, nullptr);
    EXPECT_EQ(item_text(tree, selected), L"Dictionary");
    EXPECT_EQ(item_text(tree, TreeView_GetParent(tree, selected)), L"Scripting");
    EXPECT_TRUE(in_sight(tree, selected));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"Scripting.Dictionary");

    w.press(box, VK_DOWN);
    EXPECT_EQ(GetFocus(), tree);
    EXPECT_EQ(TreeView_GetSelection(tree), selected);

    // Nothing found, then Esc: the first node is shown, as at start-up.
    type_into(box, L"zzzz");
    EXPECT_EQ(shown_tree(tree), std::vector<std::wstring>{});
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"");
    w.press(box, VK_ESCAPE);
    EXPECT_EQ(root_texts(tree), roots);
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetRoot(tree));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), first_label);
    EXPECT_TRUE(IsWindow(w.window->window));
}

// 400 classes in 40 groups of 10: a find that leaves them all shows the groups closed but
// the first class's, whose children alone are in the control; a group opened then gets its
// children. One that leaves 111 shows every group open.
TEST(WindowFindAtSize, GroupsOfALargeFindAreShownClosed) {
    std::vector<test::FixtureKey> keys{{L"CLSID", std::nullopt, true}};
    const auto sz = [](const std::string& text) { return test::FixtureValue{1, text + '\0'}; };
    for (int n = 0; n < 400; ++n) {
        wchar_t clsid[40];
        swprintf(clsid, 40, L"{%08X-0000-0000-0000-000000000000}", n);
        const std::wstring progid = L"Group" + std::to_wstring(n / 10) + L".Class" + std::to_wstring(n);
        keys.push_back({progid, std::nullopt, true});
        keys.push_back({progid + L"\\CLSID", sz(to_utf8(clsid)), true});
        keys.push_back({L"CLSID\\" + std::wstring(clsid), sz("Thing"), true});
        keys.push_back({L"CLSID\\" + std::wstring(clsid) + L"\\InprocServer32", sz("thing.dll"), true});
    }
    test::FixtureHive hive(keys);
    ASSERT_TRUE(hive.ready()) << hive.failure();
    OpenWindow w;
    if (!w.open()) GTEST_SKIP() << "no window can be made here (is there a display?)";
    HWND tree = w.of(w.model.TreeView);
    HWND box = w.of(w.model.text_find);
    const auto is_open = [&](HTREEITEM item) {
        return (TreeView_GetItemState(tree, item, TVIS_EXPANDED) & TVIS_EXPANDED) != 0;
    };
    const auto children = [&](HTREEITEM item) {
        int count = 0;
        for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetNextSibling(tree, child))
            ++count;
        return count;
    };

    type_into(box, L"class");
    const HTREEITEM first = TreeView_GetRoot(tree);
    const HTREEITEM second = TreeView_GetNextSibling(tree, first);
    EXPECT_EQ(root_texts(tree).size(), 40u);
    EXPECT_TRUE(is_open(first));
    EXPECT_EQ(children(first), 10);
    EXPECT_EQ(TreeView_GetSelection(tree), TreeView_GetChild(tree, first));
    EXPECT_FALSE(is_open(second));
    EXPECT_EQ(children(second), 0);
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(second));
    EXPECT_TRUE(is_open(second));
    EXPECT_EQ(children(second), 10);

    type_into(box, L"1");  // "class1": Class1, Class10 to 19 and Class100 to 199
    int open = 0, found = 0;
    for (HTREEITEM root = TreeView_GetRoot(tree); root; root = TreeView_GetNextSibling(tree, root)) {
        open += is_open(root) ? 1 : 0;
        found += children(root);
    }
    EXPECT_EQ(found, 111);
    EXPECT_EQ(open, static_cast<int>(root_texts(tree).size()));
}

// From the tree, Ctrl+F moves the focus to the box and selects what it holds.
TEST_F(WindowTest, CtrlFMovesTheFocusToTheBoxWithItsTextSelected) {
    HWND tree = w.of(w.model.TreeView);
    HWND box = w.of(w.model.text_find);
    type_into(box, L"dictionary");
    SetFocus(tree);
    BYTE keys[256] = {};
    ASSERT_TRUE(GetKeyboardState(keys));
    BYTE with_control[256];
    std::copy(std::begin(keys), std::end(keys), with_control);
    with_control[VK_CONTROL] = with_control[VK_LCONTROL] = 0x80;
    SetKeyboardState(with_control);
    w.press(tree, 'F');
    SetKeyboardState(keys);
    EXPECT_EQ(GetFocus(), box);
    DWORD start = 1, end = 0;
    SendMessageW(box, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, 10u);
    // F without Ctrl is the tree's own.
    SetFocus(tree);
    w.press(tree, 'F');
    EXPECT_EQ(GetFocus(), tree);
}

}  // namespace
}  // namespace tessaline::window_test
