#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/clip_text.h"
#include "ui/member_lists.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

using List = ui::MemberListKind;

const ui::MemberList& plan_of(List list) { return ui::member_list(list); }

platform::ListModel& list_of(ui::MainWindow& w, List list) { return w.*plan_of(list).list; }

void click_row(ui::MainWindow& w, List list, std::size_t row) { plan_of(list).item_click(w, row); }

// Rows as the member catalogue writes them: the worked examples, then edge cases.
TEST(ClipText, RowSnippetsAndOfferedClass) {
    struct Case {
        List list;
        platform::ListRow row;
        Text clip, offered;
    };
    const Case cases[] = {
        {List::methods,
         {L"Item", L"Function Item (Index As Long) As Object", L""},
         L".Item (Index As Long)",
         L"Object"},
        {List::methods,
         {L"Refresh", L"Sub Refresh ()", L"Redraws it"},
         L".Refresh ()     ' Redraws it",
         L""},
        {List::events,
         {L"Click", L"Sub Click ()", L"Fired on click"},
         L"' Fired on click\r\nSub Click ()\r\nEnd Sub",
         L""},
        {List::events,
         {L"Query", L"Function Query (Name As String) As Boolean", L""},
         L"Function Query (Name As String) As Boolean\r\nEnd Function",
         L"Boolean"},
        // Constant rows carry their literal in a fourth column the list does not show.
        {List::constants, {L"Red", L"1", L"", L"1"}, L"Const Red = 1", L""},
        {List::properties,
         {L"Count", L"Long", L"Get", L"Number of items"},
         L".Count     ' Number of items",
         L"Long"},
        // Cut at the first ") As ", the class after the last.
        {List::methods,
         {L"F", L"Function F (A As Variant) As Variant) As Thing", L""},
         L".F (A As Variant)",
         L"Thing"},
        // Neither "Sub " nor "Function ": no ".", no class.
        {List::methods, {L"Odd", L"Property Odd ()", L"x"}, L"Property Odd ()     ' x", L""},
        {List::methods, {L"Low", L"sub Low ()", L""}, L"sub Low ()", L""},
        // An array result holds no ") As ": nothing is cut, nothing offered.
        {List::methods,
         {L"Keys", L"Function Keys ()()  As Variant", L""},
         L".Keys ()()  As Variant",
         L""},
        {List::methods, {L"Unknown", L"Function Unknown () As ?", L""}, L".Unknown ()", L"?"},
        // The shown value's hexadecimal form, its text in the user's locale and its lack of
        // quotation marks or date marks stay out of the Const line.
        {List::constants,
         {L"adAddNew", L"16778240 (&H1000400)", L"Sixteen", L"16778240"},
         L"Const adAddNew = 16778240     ' Sixteen",
         L""},
        {List::constants,
         {L"TextQuote", L"a\"b", L"", L"\"a\"\"b\""},
         L"Const TextQuote = \"a\"\"b\"",
         L""},
        {List::constants,
         {L"Date1900", L"1/1/1900", L"", L"#1/1/1900#"},
         L"Const Date1900 = #1/1/1900#",
         L""},
        {List::constants, {L"Half", L"1,5", L"", L"1.5"}, L"Const Half = 1.5", L""},
        // Without a literal: the comment line, with the line breaks it cannot hold escaped.
        {List::constants,
         {L"Lines", L"one\r\ntwo", L"two\nlines", L""},
         L"' Const Lines = one\\r\\ntwo     ' two\\nlines",
         L""},
        {List::properties,
         {L"Item (Index As Long)", L"Object", L"Get, Let", L""},
         L".Item (Index As Long)",
         L"Object"},
        {List::events,
         {L"Done", L"Sub Done (Code As Long)", L""},
         L"Sub Done (Code As Long)\r\nEnd Sub",
         L""},
    };
    for (const auto& c : cases) {
        WindowFixture f;
        auto& w = f.window;
        list_of(w, c.list).rows = {c.row};
        click_row(w, c.list, 0);
        const auto note = to_utf8(c.row.size() > 1 ? c.row[1] : c.row[0]);
        EXPECT_EQ(w.clip_text, c.clip) << note;
        EXPECT_EQ(w.offered_class, c.offered) << note;
        EXPECT_TRUE(w.picture_clipboard.visible) << note;
        EXPECT_EQ(w.picture_showclass.visible, !c.offered.empty()) << note;
        if (!c.offered.empty()) {
            EXPECT_EQ(w.picture_showclass.tooltip, L"Show class " + c.offered + L" now\r\n" + ui::history_keys_hint()) << note;
        }
    }
}

TEST(ClipText, ReturnClass) {
    struct Case {
        Text declaration, expected;
    };
    const Case cases[] = {
        {L"Function Item (Index As Long) As Object", L"Object"},
        {L"Function F (A) As B) As C", L"C"},
        {L"Function F () As ", L""},
        {L"Function Keys ()()  As Variant", L""},
        {L"Sub Click () As Long", L""},
        {L"function F () As Long", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::return_class(c.declaration), c.expected) << to_utf8(c.declaration);
}

// An empty name hides the jump picture and keeps the tooltip of the last offer.
TEST(ClipText, ConstantRowWithdrawsOfferKeepingTooltip) {
    WindowFixture f;
    auto& w = f.window;
    w.list_property.rows = {{L"Count", L"Long", L"Get", L""}};
    w.list_constant.rows = {{L"Red", L"1", L""}};
    ui::list_property_ItemClick(w, 0);
    ui::list_constant_ItemClick(w, 0);
    EXPECT_EQ(w.offered_class, L"");
    EXPECT_FALSE(w.picture_showclass.visible);
    EXPECT_EQ(w.picture_showclass.tooltip, L"Show class Long now\r\n" + ui::history_keys_hint());
}

TEST(ClipText, LabelClickTakesCaptionAndLeavesOffer) {
    WindowFixture f;
    auto& w = f.window;
    w.label_progid.caption = L"Aardvark";
    w.label_classid.caption = aardvark_clsid;
    ui::offer_class(w, L"Object");
    ui::label_progid_Click(w);
    EXPECT_EQ(w.clip_text, L"Aardvark");
    EXPECT_TRUE(w.picture_clipboard.visible);
    ui::label_classid_Click(w);
    EXPECT_EQ(w.clip_text, aardvark_clsid);
    EXPECT_EQ(w.offered_class, L"Object");
    EXPECT_TRUE(w.picture_showclass.visible);
}

TEST(ClipText, RowPastTheEndChangesNothing) {
    WindowFixture f;
    auto& w = f.window;
    w.clip_text = L"before";
    for (const auto list : {List::constants, List::properties, List::methods, List::events}) {
        click_row(w, list, 0);
        EXPECT_EQ(w.clip_text, L"before");
        EXPECT_FALSE(w.picture_clipboard.visible);
    }
}

// Copying hides the picture and keeps clip_text; a clipboard held elsewhere leaves the
// picture shown to try again. An empty clip text empties the clipboard. The picture's click
// gives the focus to the tree; Ctrl+C leaves it where the user pressed it.
TEST(ClipText, CopyToClipboard) {
    struct Case {
        Text clip;
        bool available;
        std::vector<Text> copies;
        bool picture_after;
    };
    const Case cases[] = {
        {L"Const Red = 1", true, {L"Const Red = 1"}, false},
        {L"", true, {L""}, false},
        {L"Const Red = 1", false, {}, true},
    };
    for (const bool by_key : {false, true})
        for (const auto& c : cases) {
            WindowFixture f;
            auto& w = f.window;
            f.clipboard.available = c.available;
            w.clip_text = c.clip;
            w.picture_clipboard.visible = true;
            (by_key ? ui::copy_key_pressed : ui::picture_clipboard_Click)(w);
            const auto note = to_utf8(c.clip) + (c.available ? "" : " (held)") +
                              (by_key ? " by Ctrl+C" : " by click");
            EXPECT_EQ(f.clipboard.copies, c.copies) << note;
            EXPECT_EQ(w.picture_clipboard.visible, c.picture_after) << note;
            EXPECT_EQ(w.clip_text, c.clip) << note;
            EXPECT_EQ(w.focus_request, by_key ? nullptr : &w.TreeView) << note;
        }
}

// After a group node the ProgID label is empty: its click offers an empty copy.
TEST(ClipText, EmptyProgIdAfterGroupNode) {
    WindowFixture f;
    f.add_beta();
    auto& w = f.window;
    ui::Form_Load(w);
    ui::label_progid_Click(w);
    EXPECT_TRUE(w.picture_clipboard.visible);
    ui::picture_clipboard_Click(w);
    EXPECT_EQ(f.clipboard.copies, (std::vector<Text>{L""}));
}

// The jump, Enter in the class box and "now" all inspect the named class of the selected
// record's library; any other key does nothing.
TEST(ClipText, JumpToOfferedClass) {
    struct Case {
        const char* name;
        void (*act)(ui::MainWindow&);
        bool jumped;
    };
    const Case cases[] = {
        {"jump picture", [](ui::MainWindow& w) { ui::picture_showclass_Click(w); }, true},
        {"Enter",
         [](ui::MainWindow& w) {
             w.text_class.caption = w.offered_class;
             ui::text_class_KeyPress(w, 13);
         },
         true},
        {"other key",
         [](ui::MainWindow& w) {
             w.text_class.caption = w.offered_class;
             ui::text_class_KeyPress(w, 10);
         },
         false},
        {"nothing offered",
         [](ui::MainWindow& w) {
             ui::offer_class(w, L"");
             ui::picture_showclass_Click(w);
         },
         false},
    };
    for (const auto& c : cases) {
        WindowFixture f;
        f.add_aardvark();
        auto& w = f.window;
        ui::Form_Load(w);
        const auto item =
            std::find(w.list_method.rows.begin(), w.list_method.rows.end(),
                      platform::ListRow{L"Item", L"Function Item (Index As Long) As Object", L"",
                                        L"", L"", L"0", L"2"});
        ASSERT_NE(item, w.list_method.rows.end()) << c.name;
        ui::list_method_ItemClick(w, static_cast<std::size_t>(item - w.list_method.rows.begin()));
        ASSERT_EQ(w.offered_class, L"Object") << c.name;

        c.act(w);
        EXPECT_EQ(w.label_subclass.visible, c.jumped) << c.name;
        if (c.jumped) {
            EXPECT_EQ(w.label_subclass.caption, L"Class: Object") << c.name;
            EXPECT_EQ(w.list_property.rows,
                      (std::vector<platform::ListRow>{{L"Name", L"String", L"Get", L"", L"", L"0", L"1"}}))
                << c.name;
            EXPECT_EQ(w.class_override, L"") << c.name;
            EXPECT_EQ(w.text_class.caption, L"") << c.name;
            EXPECT_EQ(w.offered_class, L"") << c.name;
            EXPECT_FALSE(w.picture_showclass.visible) << c.name;
            EXPECT_FALSE(w.picture_clipboard.visible) << c.name;
        } else {
            EXPECT_EQ(w.label_progid.caption, L"Aardvark") << c.name;
            EXPECT_EQ(w.class_override, L"") << c.name;
        }
    }
}

}  // namespace
}  // namespace tessaline::test
