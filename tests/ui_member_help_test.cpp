#include <gtest/gtest.h>

#include <optional>

#include "platform/memory/portable_variant.h"
#include "tests/support/fake_type_library.h"
#include "tests/ui_fixture.h"
#include "typeinfo/member_catalogue.h"
#include "ui/main_window.h"
#include "ui/member_help.h"
#include "ui/member_lists.h"

namespace tessaline::test {
namespace {

using namespace platform;
using enum InvokeKind;
using ui::HelpRequest;
using ui::HelpViewer;
using Rows = std::vector<ListRow>;

FakeMember with_topic(FakeMember member, const Text& file, std::uint32_t context) {
    member.detail.help_file = file;
    member.detail.help_context = context;
    return member;
}

// Every row carries its help context past the list's own columns, and a property, method or
// event row its DispID, whether or not its library names a help file; a constant has no
// DispID.
TEST(MemberHelp, RowsCarryTheTopicPastTheirColumns) {
    FakeReader reader;
    PortableVariants variants;
    ListModel constants, properties, methods, events;
    auto& type = reader.files[L"lib"].types[L"T"];
    type.members = {
        with_topic(method(L"Add", INVOKE_FUNC, {}, scalar(vt_void), L"adds", 1610743808),
                   L"C:\\help\\t.chm", 4711),
        with_topic(method(L"Item", INVOKE_PROPERTYGET, {param(L"Index", scalar(vt_i4))},
                          scalar(vt_bstr), L"", 0),
                   L"C:\\help\\t.chm", 0),
        method(L"Clear", INVOKE_FUNC, {}, scalar(vt_void), L"", 7),
        method(L"Done", INVOKE_EVENT, {}, scalar(vt_void), L"", -4),
    };
    type.constants = {with_topic(constant(L"Big", integer(vt_i4, 1), L"", 3), L"t.hlp", 12),
                      constant(L"Small", integer(vt_i4, 0), L"", 4)};
    auto library = reader.library_from_file(L"lib");
    for (const auto kind : {search_members, search_constants})
        typeinfo::list_members(*library, library->make_search(L"T", kind), variants,
                               {constants, properties, methods, events});

    EXPECT_EQ(methods.rows, (Rows{
                                {L"Add", L"Sub Add ()", L"adds", L"", L"C:\\help\\t.chm", L"4711",
                                 L"1610743808"},
                                {L"Clear", L"Sub Clear ()", L"", L"", L"", L"0", L"7"},
                            }));
    EXPECT_EQ(events.rows, (Rows{{L"Done", L"Sub Done ()", L"", L"", L"", L"0", L"-4"}}));
    EXPECT_EQ(properties.rows, (Rows{{L"Item (Index As Long)", L"String", L"Get", L"",
                                      L"C:\\help\\t.chm", L"0", L"0"}}));
    EXPECT_EQ(constants.rows, (Rows{{L"Big", L"1", L"", L"1", L"t.hlp", L"12"},
                                    {L"Small", L"0", L"", L"0", L"", L"0"}}));
}

// A cell's tip: its whole text where it is cut, then the row's note, help context and
// DispID, a line each; the DispID in decimal and, outside 0 to 15, as a hexadecimal literal.
TEST(MemberHelp, CellTipShowsTheCutTextThenContextAndDispID) {
    struct Case {
        const char* note;
        ListRow row;
        Text cut_text;
        Text tip;
    };
    // A method row A with that help context and DispID (and F1's note).
    const auto row = [](const Text& context, const Text& id, const Text& note = L"") {
        ListRow cells{L"A", L"Sub A ()", L"", L"", L"", context, id};
        if (!note.empty()) cells.push_back(note);
        return cells;
    };
    const Case cases[] = {
        {"a cut cell, a library's own DispID", row(L"0", L"1610743808"), L"Sub A ()",
         L"Sub A ()\r\nHelp context: 0\r\nDispID: 1610743808 (&H60020000)"},
        {"a cell that fits, DispID 0", row(L"12", L"0"), L"", L"Help context: 12\r\nDispID: 0"},
        {"the last id without hexadecimal", row(L"0", L"15"), L"", L"Help context: 0\r\nDispID: 15"},
        {"the first id with it", row(L"0", L"16"), L"", L"Help context: 0\r\nDispID: 16 (&H10)"},
        {"a standard negative id", row(L"0", L"-4"), L"", L"Help context: 0\r\nDispID: -4 (&HFFFFFFFC)"},
        {"the largest context, the lowest id", row(L"4294967295", L"-2147483648"), L"",
         L"Help context: 4294967295\r\nDispID: -2147483648 (&H80000000)"},
        {"F1's note first", row(L"0", L"2", L"No help file is named for A"), L"Sub A ()",
         L"Sub A ()\r\nNo help file is named for A\r\nHelp context: 0\r\nDispID: 2"},
        {"a constant has no DispID", {L"Big", L"16 (&H10)", L"", L"16", L"", L"3"}, L"16 (&H10)",
         L"16 (&H10)\r\nHelp context: 3"},
        {"a row without help columns", {L"Other"}, L"", L""},
        {"a cut cell of such a row", {L"Other"}, L"Other", L"Other"},
    };
    for (const auto& c : cases) EXPECT_EQ(ui::member_cell_tip(c.cut_text, c.row), c.tip) << c.note;
}

// F1 on the clicked row: the viewer, file and context asked for, or the note that says why
// none is, and the row's info tip afterwards.
TEST(MemberHelp, F1AsksForTheTopicOrSaysWhyNot) {
    struct Case {
        const char* note;
        ui::MemberListKind list;
        ListRow row;
        std::optional<HelpRequest> expected;
        Text info_tip;
    };
    const Case cases[] = {
        {"a .chm in HTML Help at the member's context", ui::MemberListKind::methods,
         {L"Add", L"Sub Add ()", L"", L"", L"C:\\h\\T.CHM", L"4711", L"1610743808"},
         HelpRequest{HelpViewer::html_help, L"C:\\h\\T.CHM", 4711},
         L"Help context: 4711\r\nDispID: 1610743808 (&H60020000)"},
        {"a .hlp in WinHelp", ui::MemberListKind::constants,
         {L"Big", L"1", L"", L"1", L"t.hlp", L"12"},
         HelpRequest{HelpViewer::win_help, L"t.hlp", 12}, L"Help context: 12"},
        {"a property by its name, without its parameters", ui::MemberListKind::properties,
         {L"Item (Index As Long)", L"String", L"Get", L"", L"", L"0", L"0"},
         std::nullopt, L"No help file is named for Item\r\nHelp context: 0\r\nDispID: 0"},
        {"no help file named", ui::MemberListKind::methods,
         {L"Add", L"Sub Add ()", L"", L"", L"", L"0", L"1"}, std::nullopt,
         L"No help file is named for Add\r\nHelp context: 0\r\nDispID: 1"},
        {"a file that no viewer opens", ui::MemberListKind::events,
         {L"Done", L"Sub Done ()", L"", L"", L"C:\\h.d\\readme", L"5", L"9"}, std::nullopt,
         L"The help file of Done is neither a .chm nor a .hlp file: C:\\h.d\\readme\r\n"
         L"Help context: 5\r\nDispID: 9"},
    };
    for (const auto& c : cases) {
        WindowFixture fixture;
        auto& window = fixture.window;
        auto& list = window.*ui::member_list(c.list).list;
        list.rows = {{L"Other"}, c.row};
        window.selected_member = ui::MemberRow{static_cast<std::size_t>(c.list), 1};
        EXPECT_EQ(ui::member_help_F1(window), c.expected) << c.note;
        EXPECT_EQ(ui::member_info_tip(list.rows[1]), c.info_tip) << c.note;
        EXPECT_EQ(ui::member_info_tip(list.rows[0]), L"") << c.note;
    }
}

// Without a clicked row F1 asks for nothing; a request the shell could not open is noted on
// the row, and a later F1 that opens one clears the note.
TEST(MemberHelp, FailedOpenIsNotedUntilTheNextOpen) {
    WindowFixture fixture;
    auto& window = fixture.window;
    EXPECT_EQ(ui::member_help_F1(window), std::nullopt);
    window.list_method.rows = {{L"Add", L"Sub Add ()", L"", L"", L"C:\\gone.chm", L"1", L"2"}};
    window.selected_member = ui::MemberRow{static_cast<std::size_t>(ui::MemberListKind::methods), 0};
    const auto request = ui::member_help_F1(window);
    ASSERT_TRUE(request);
    ui::member_help_failed(window, *request);
    EXPECT_EQ(ui::member_info_tip(window.list_method.rows[0]),
              L"The help file of Add cannot be opened: C:\\gone.chm\r\nHelp context: 1\r\nDispID: 2");
    EXPECT_EQ(ui::member_help_F1(window), request);
    EXPECT_EQ(ui::member_info_tip(window.list_method.rows[0]), L"Help context: 1\r\nDispID: 2");
}

}  // namespace
}  // namespace tessaline::test
