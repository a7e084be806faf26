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

// A row carries its help topic and DispID past the list's own columns, and only when its
// library names a help file: rows without one are as they always were.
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
    };
    type.constants = {with_topic(constant(L"Big", integer(vt_i4, 1), L"", 3), L"t.hlp", 12)};
    auto library = reader.library_from_file(L"lib");
    for (const auto kind : {search_members, search_constants})
        typeinfo::list_members(*library, library->make_search(L"T", kind), variants,
                               {constants, properties, methods, events});

    EXPECT_EQ(methods.rows, (Rows{
                                {L"Add", L"Sub Add ()", L"adds", L"", L"C:\\help\\t.chm", L"4711",
                                 L"1610743808"},
                                {L"Clear", L"Sub Clear ()", L""},
                            }));
    EXPECT_EQ(properties.rows, (Rows{{L"Item (Index As Long)", L"String", L"Get", L"",
                                      L"C:\\help\\t.chm", L"0", L"0"}}));
    EXPECT_EQ(constants.rows, (Rows{{L"Big", L"1", L"", L"1", L"t.hlp", L"12", L"3"}}));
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
         L"Help context: 4711\r\nDispID: 1610743808"},
        {"a .hlp in WinHelp", ui::MemberListKind::constants,
         {L"Big", L"1", L"", L"1", L"t.hlp", L"12", L"3"},
         HelpRequest{HelpViewer::win_help, L"t.hlp", 12}, L"Help context: 12\r\nDispID: 3"},
        {"a property by its name, without its parameters", ui::MemberListKind::properties,
         {L"Item (Index As Long)", L"String", L"Get", L""},
         std::nullopt, L"No help file is named for Item"},
        {"no help file named", ui::MemberListKind::methods, {L"Add", L"Sub Add ()", L""},
         std::nullopt, L"No help file is named for Add"},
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
