// Every action has a keyboard path, and the focus never rests on a hidden control.
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/shell/help_viewer.h"
#include "platform/win32/unique_resource.h"
#include "tests/win32/window_dictionary.h"
#include "ui/member_help.h"

namespace tessaline::window_test {
namespace {

void empty_clipboard() {
    const platform::win32::OpenedClipboard opened(OpenClipboard(nullptr) != 0);
    if (opened) EmptyClipboard();
}

// Records the characters that reach the text box's own procedure, below the shell's.
LRESULT CALLBACK record_chars(HWND window, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                              DWORD_PTR seen) {
    if (message == WM_CHAR) reinterpret_cast<std::wstring*>(seen)->push_back(static_cast<wchar_t>(wparam));
    return DefSubclassProc(window, message, wparam, lparam);
}

// Ctrl held while the key is pumped, as GetKeyState reads it.
void with_control_down(OpenWindow& w, HWND target, UINT key) {
    BYTE keys[256] = {};
    GetKeyboardState(keys);
    const BYTE was = keys[VK_CONTROL];
    keys[VK_CONTROL] = 0x80;
    SetKeyboardState(keys);
    w.press(target, key);
    keys[VK_CONTROL] = was;
    SetKeyboardState(keys);
}

class KeyboardTest : public DictionaryTest {
protected:
    // Dictionary shown and its Exists row clicked: both pictures shown, Boolean offered.
    void SetUp() override {
        DictionaryTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
        methods = w.of(w.model.list_method);
        const int row = find_row(methods, L"Exists");
        ASSERT_GE(row, 0);
        click_row(methods, row);
        ASSERT_EQ(w.model.clip_text, L".Exists (Key As Variant)");
        copy = w.of(w.model.picture_clipboard);
        jump = w.of(w.model.picture_showclass);
        ASSERT_TRUE(IsWindowVisible(copy) && IsWindowVisible(jump));
        empty_clipboard();
    }
    HWND methods = nullptr, copy = nullptr, jump = nullptr;
};

// Space and Enter on the focused copy picture copy as a click does, and the tree gets the
// focus; on the jump picture they show the offered class, and the focus, whose picture is
// then hidden, goes to the tree as well.
TEST_F(KeyboardTest, SpaceAndEnterPressTheFocusedPictures) {
    for (UINT key : {VK_SPACE, VK_RETURN}) {
        SCOPED_TRACE(key == VK_SPACE ? "Space" : "Enter");
        click_row(methods, find_row(methods, L"Exists"));
        empty_clipboard();
        SetFocus(copy);
        w.press(copy, key);
        EXPECT_EQ(clipboard_text(), L".Exists (Key As Variant)");
        EXPECT_FALSE(IsWindowVisible(copy));
        EXPECT_EQ(GetFocus(), tree);

        click_row(methods, find_row(methods, L"Exists"));
        SetFocus(jump);
        w.press(jump, key);
        EXPECT_EQ(text_of(w.of(w.model.label_subclass)), L"Class: Boolean");
        EXPECT_FALSE(IsWindowVisible(jump));
        EXPECT_EQ(GetFocus(), tree);
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(scripting));
        SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(dictionary));
    }
}

// The focused picture is drawn with a focus rectangle, the other without.
TEST_F(KeyboardTest, TheFocusedPictureShowsTheFocusRectangle) {
    SetFocus(tree);
    const Picture plain = capture(copy);
    SetFocus(copy);
    const Picture focused = capture(copy);
    EXPECT_NE(focused.pixels, plain.pixels);
    SetFocus(tree);
    EXPECT_EQ(capture(copy).pixels, plain.pixels);
}

// Ctrl+C copies the clip text from the tree and from a list, while the picture is shown,
// and leaves the focus and the selections where they were: the next arrow key moves within
// the list. In the class box it is the box's own copy.
TEST_F(KeyboardTest, CtrlCCopiesTheClipTextOutsideTheTextBox) {
    const auto class_node = SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0);
    const int row = find_row(methods, L"Exists");
    SetFocus(methods);
    with_control_down(w, methods, 'C');
    EXPECT_EQ(clipboard_text(), L".Exists (Key As Variant)");
    EXPECT_FALSE(IsWindowVisible(copy));
    EXPECT_EQ(GetFocus(), methods);
    EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), class_node);
    EXPECT_EQ(SendMessageW(methods, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), row);

    // With the picture hidden, Ctrl+C leaves the clipboard alone.
    empty_clipboard();
    with_control_down(w, tree, 'C');
    EXPECT_EQ(clipboard_text(), L"<no text>");

    click_row(methods, find_row(methods, L"Exists"));
    HWND box = w.of(w.model.text_class);
    SetWindowTextW(box, L"Typed");
    SetFocus(box);
    SendMessageW(box, EM_SETSEL, 0, -1);
    with_control_down(w, box, 'C');
    EXPECT_EQ(clipboard_text(), L"Typed");
    EXPECT_TRUE(IsWindowVisible(copy));

    SetFocus(methods);
    w.press(methods, VK_DOWN);
    EXPECT_EQ(SendMessageW(methods, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), row + 1);
    EXPECT_EQ(SendMessageW(tree, TVM_GETNEXTITEM, TVGN_CARET, 0), class_node);
}

// F1 on the clicked row asks the help seam for its topic. Wine's scrrun names no help file,
// so the row's info tip says so and nothing is asked for; given a help file, the row asks
// for it, and one that cannot be opened is noted in the tip.
std::vector<ui::HelpRequest> asked_help;
bool help_opens = true;

TEST_F(KeyboardTest, F1AsksForTheClickedRowsHelpTopic) {
    const auto kept = shell::open_help;
    shell::open_help = [](HWND, const ui::HelpRequest& request) {
        asked_help.push_back(request);
        return help_opens;
    };
    auto& row = w.model.list_method.rows.at(w.model.selected_member->row);
    w.press(methods, VK_F1);
    EXPECT_TRUE(asked_help.empty());
    EXPECT_EQ(ui::member_info_tip(row), L"No help file is named for Exists\r\nHelp context: 0\r\nDispID: 3");

    row[4] = L"C:\\help\\scripting.chm";
    row[5] = L"4711";
    w.press(methods, VK_F1);
    EXPECT_EQ(asked_help, (std::vector<ui::HelpRequest>{{ui::HelpViewer::html_help, row[4], 4711}}));
    EXPECT_EQ(ui::member_info_tip(row), L"Help context: 4711\r\nDispID: 3");
    help_opens = false;
    w.press(methods, VK_F1);
    EXPECT_EQ(ui::member_info_tip(row),
              L"The help file of Exists cannot be opened: C:\\help\\scripting.chm\r\n"
              L"Help context: 4711\r\nDispID: 3");
    shell::open_help = kept;
    // The viewer itself is never asked for a file that is not there.
    EXPECT_FALSE(shell::open_in_help_viewer(nullptr, {ui::HelpViewer::html_help, L"C:\\nowhere\\gone.chm", 1}));
}

// Enter on the focused "now" presses it; Enter in the box runs "now" and goes no further
// than the handler: the box itself never gets the character (it would beep).
TEST_F(KeyboardTest, EnterPressesNowAndIsNotTypedIntoTheBox) {
    HWND box = w.of(w.model.text_class);
    HWND now = w.of(w.model.command_class);
    SetWindowTextW(box, L"IFileSystem");
    SetFocus(now);
    w.press(now, VK_RETURN);
    EXPECT_EQ(text_of(w.of(w.model.label_subclass)), L"Class: IFileSystem");

    std::wstring reached;
    const auto shell_data = reinterpret_cast<DWORD_PTR>(w.window.get());
    ASSERT_TRUE(RemoveWindowSubclass(box, shell::text_box_proc, 1));
    SetWindowSubclass(box, record_chars, 7, reinterpret_cast<DWORD_PTR>(&reached));
    SetWindowSubclass(box, shell::text_box_proc, 1, shell_data);
    SetFocus(box);
    for (wchar_t c : std::wstring(L"IDrive")) SendMessageW(box, WM_CHAR, c, 0);
    w.press(box, VK_RETURN);
    RemoveWindowSubclass(box, record_chars, 7);
    EXPECT_EQ(reached, L"IDrive");
    EXPECT_EQ(text_of(w.of(w.model.label_subclass)), L"Class: IDrive");
}

// A re-inspection that hides the focused list gives the focus to the tree; one that keeps
// it shown leaves the focus where it is.
TEST_F(KeyboardTest, AHiddenListGivesTheFocusToTheTree) {
    SetFocus(methods);
    SendMessageW(w.of(w.model.check_constant), BM_CLICK, 0, 0);  // constants on: methods stay
    SetFocus(methods);
    SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(scripting));
    EXPECT_FALSE(IsWindowVisible(methods));
    EXPECT_EQ(GetFocus(), tree);
}

// After a re-inspection that clears the clip text, no row of the lists stays highlighted,
// even when the rows listed again are the same.
TEST_F(KeyboardTest, AReinspectionLeavesNoRowHighlighted) {
    ASSERT_EQ(SendMessageW(methods, LVM_GETSELECTEDCOUNT, 0, 0), 1);
    SendMessageW(w.of(w.model.command_class), BM_CLICK, 0, 0);  // "now" with an empty box
    EXPECT_EQ(w.model.clip_text, L"");
    EXPECT_EQ(SendMessageW(methods, LVM_GETSELECTEDCOUNT, 0, 0), 0);
}

// Records the keyboard cues the window asks for.
LRESULT CALLBACK record_ui_state_changes(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                         UINT_PTR, DWORD_PTR asked) {
    if (message == WM_CHANGEUISTATE) reinterpret_cast<std::vector<WPARAM>*>(asked)->push_back(wparam);
    return DefSubclassProc(window, message, wparam, lparam);
}

// The name assistive tools give a control that shows no caption of its own: the text of
// the static before it in the z-order, looked for up to a control that starts a group of tab
// stops.
std::wstring label_name(HWND control) {
    for (HWND before = GetWindow(control, GW_HWNDPREV); before; before = GetWindow(before, GW_HWNDPREV)) {
        wchar_t kind[16] = {};
        GetClassNameW(before, kind, 16);
        const auto style = GetWindowLongPtrW(before, GWL_STYLE);
        if (lstrcmpiW(kind, WC_STATICW) == 0) {
            std::wstring name = text_of(before);
            if (const auto mark = name.find(L'&'); !(style & SS_NOPREFIX) && mark != std::wstring::npos)
                name.erase(mark, 1);
            return name;
        }
        if ((style & (WS_GROUP | WS_TABSTOP)) == (WS_GROUP | WS_TABSTOP)) break;
    }
    return L"<none>";
}

// The picture buttons are named by their window texts; every box, list and the tree by
// the label before it.
TEST_F(WindowTest, EveryControlHasANameForAssistiveTools) {
    auto& m = w.model;
    EXPECT_EQ(text_of(w.of(m.picture_clipboard)), L"Copy to clipboard");
    EXPECT_EQ(text_of(w.of(m.picture_showclass)), L"Show class");
    const std::pair<const platform::Control*, const wchar_t*> labelled[] = {
        {&m.TreeView, L"Classes"},         {&m.text_find, L"Find class"},
        {&m.list_constant, L"Constants"},  {&m.list_property, L"Properties"},
        {&m.list_method, L"Methods"},      {&m.list_event, L"Events"},
        {&m.text_class, L"Show class"},
    };
    for (const auto& [control, name] : labelled)
        EXPECT_EQ(label_name(w.of(*control)), name);
}

// Alt+Left, the mouse's side buttons and a keyboard's browser keys go back and forward
// through the classes shown; their function is named in the tree's and the jump's tooltips.
TEST_F(KeyboardTest, AltArrowsAndSideButtonsGoBackAndForward) {
    EXPECT_EQ(tooltip_of(w, tree), ui::history_keys_hint());
    click(jump);
    ASSERT_EQ(text_of(w.of(w.model.label_subclass)), L"Class: Boolean");
    // The library holds no class Boolean: its inspection lists nothing.
    HWND nolist = w.of(w.model.label_nolist);
    const auto shown_jump = [&] { return IsWindowVisible(nolist) != FALSE; };
    struct Step {
        const char* what;
        void (*send)(HWND tree, HWND window);
        bool jump_shown;
    };
    const Step steps[] = {
        {"Alt+Left", [](HWND t, HWND) { PostMessageW(t, WM_SYSKEYDOWN, VK_LEFT, 1 << 29); }, false},
        {"Alt+Right", [](HWND t, HWND) { PostMessageW(t, WM_SYSKEYDOWN, VK_RIGHT, 1 << 29); }, true},
        {"back button", [](HWND t, HWND) { PostMessageW(t, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON1), 0); }, false},
        {"forward button", [](HWND t, HWND) { PostMessageW(t, WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), 0); }, true},
        {"browser back key",
         [](HWND t, HWND window) {
             SendMessageW(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(t),
                          MAKELPARAM(0, APPCOMMAND_BROWSER_BACKWARD));
         },
         false},
    };
    for (const auto& step : steps) {
        step.send(tree, w.window->window);
        w.pump();
        EXPECT_EQ(shown_jump(), step.jump_shown) << step.what;
    }
    // Back at the row that was clicked: its snippet and its offer are there again.
    EXPECT_EQ(w.model.clip_text, L".Exists (Key As Variant)");
    EXPECT_TRUE(IsWindowVisible(jump));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"Scripting.Dictionary");
}

// Alt+P, Alt+D and Alt+C press the grouping buttons and the check box, Alt+S moves the focus
// to the class box. The captions keep their letters; the underlines show from the first Alt
// on, unless the user has keyboard cues shown always.
TEST_F(WindowTest, AltAndTheUnderlinedLetterReachTheControls) {
    auto& m = w.model;
    HWND progid = w.of(m.button_progid), description = w.of(m.button_description);
    HWND constants = w.of(m.check_constant), label = w.of(m.Label5), tree = w.of(m.TreeView);
    EXPECT_EQ(text_of(progid), L"&ProgID");
    EXPECT_EQ(text_of(description), L"&Description");
    EXPECT_EQ(text_of(constants), L"&Constants");
    EXPECT_EQ(text_of(label), L"&Show class");
    EXPECT_EQ(m.Label5.caption, L"Show class");

    // Whether the underlines show is the controls' own (Wine draws them always): the window
    // asks, when the user has keyboard cues not shown always, to hide them until Alt.
    std::vector<WPARAM> asked;
    SetWindowSubclass(w.window->window, record_ui_state_changes, 8, reinterpret_cast<DWORD_PTR>(&asked));
    BOOL always = FALSE;
    SystemParametersInfoW(SPI_GETKEYBOARDCUES, 0, &always, 0);
    auto cues_always = [&](BOOL on) {
        SystemParametersInfoW(SPI_SETKEYBOARDCUES, 0, reinterpret_cast<void*>(static_cast<INT_PTR>(on)), 0);
        SendMessageW(w.window->window, WM_SETTINGCHANGE, SPI_SETKEYBOARDCUES, 0);
    };
    cues_always(FALSE);
    SetFocus(tree);
    PostMessageW(tree, WM_SYSKEYDOWN, VK_MENU, 1 << 29);
    w.pump();
    cues_always(TRUE);
    cues_always(always);
    RemoveWindowSubclass(w.window->window, record_ui_state_changes, 8);
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(asked[0], MAKEWPARAM(UIS_SET, UISF_HIDEACCEL));
    EXPECT_EQ(asked[1], MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL)) << "Alt shows no underlines";
    EXPECT_EQ(asked[2], MAKEWPARAM(UIS_CLEAR, UISF_HIDEACCEL));

    auto alt = [&](wchar_t letter) {
        PostMessageW(GetFocus(), WM_SYSCHAR, letter, 1 << 29);
        w.pump();
    };
    alt(L'd');
    EXPECT_TRUE(m.button_description.value);
    EXPECT_EQ(SendMessageW(description, BM_GETCHECK, 0, 0), BST_CHECKED);
    alt(L'p');
    EXPECT_TRUE(m.button_progid.value);
    EXPECT_FALSE(m.button_description.value);
    alt(L'c');
    EXPECT_EQ(m.check_constant.value, platform::CheckState::ticked);
    alt(L's');
    EXPECT_EQ(GetFocus(), w.of(m.text_class));
}

}  // namespace
}  // namespace tessaline::window_test
