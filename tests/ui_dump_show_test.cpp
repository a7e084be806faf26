#include <gtest/gtest.h>

#include <string>

#include "tests/ui_fixture.h"
#include "ui/dump_show.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

struct Shown : WindowFixture {
    Shown() {
        add_world();
        add_class(registry, L"Gamma.Lost", L"{0000000C-0000-0000-0000-000000000000}", "Lost gamma",
                  "C:\\lost.dll");
        ui::Form_Load(window);
    }
};

TEST(DumpShow, GoldenTexts) {
    struct Case {
        const char* name;
        Text progid;
        ui::ShowOptions options;
        bool clips;
        std::string expected;
    };
    const Case cases[] = {
        {"plain",
         L"Aardvark",
         {},
         false,
         "Description:\tAardvark animal\n"
         "ProgID:\tAardvark\n"
         "ClassID:\t{0000000A-0000-0000-0000-000000000000}\n"
         "File:\tC:\\aardvark.dll\n"
         "Tooltip:\tAardvark library\n"
         "\n"
         "Property\tType\tKind\tDescription\n"
         "Count\tLong\tGet\tNumber of items\n"
         "\n"
         "Method\tDeclaration\tDescription\n"
         "Item\tFunction Item (Index As Long) As Object\t\n"
         "Refresh\tSub Refresh ()\tRedraws it\n"
         "\n"
         "Event\tDeclaration\tDescription\n"
         "Click\tSub Click ()\tFired on click\n"},
        {"constants and clips",
         L"Aardvark",
         {true, {}},
         true,
         "Description:\tAardvark animal\n"
         "ProgID:\tAardvark\n"
         "ClassID:\t{0000000A-0000-0000-0000-000000000000}\n"
         "File:\tC:\\aardvark.dll\n"
         "Tooltip:\tAardvark library\n"
         "\n"
         "Constant\tValue\tDescription\n"
         "Blue\t16 (&H10)\tThe sky\tConst Blue = 16 (&H10)     ' The sky\t\n"
         "Red\t1\t\tConst Red = 1\t\n"
         "\n"
         "Property\tType\tKind\tDescription\n"
         "Count\tLong\tGet\tNumber of items\t.Count     ' Number of items\tLong\n"
         "\n"
         "Method\tDeclaration\tDescription\n"
         "Item\tFunction Item (Index As Long) As Object\t\t.Item (Index As Long)\tObject\n"
         "Refresh\tSub Refresh ()\tRedraws it\t.Refresh ()     ' Redraws it\t\n"
         "\n"
         "Event\tDeclaration\tDescription\n"
         "Click\tSub Click ()\tFired on click\t' Fired on click\\r\\nSub Click ()\\r\\nEnd "
         "Sub\t\n"},
        // Found ignoring case; shown under the class typed into the box.
        {"class override",
         L"aardvark",
         {false, L"Object"},
         false,
         "Description:\tAardvark animal\n"
         "ProgID:\tAardvark\n"
         "ClassID:\t{0000000A-0000-0000-0000-000000000000}\n"
         "File:\tC:\\aardvark.dll\n"
         "Tooltip:\tAardvark library\n"
         "Class: Object\n"
         "\n"
         "Property\tType\tKind\tDescription\n"
         "Name\tString\tGet\t\n"},
        // A secondary ProgID has no node of its own and is shown all the same.
        {"secondary",
         L"Beta.One.1",
         {},
         false,
         "Description:\tFirst beta\n"
         "ProgID:\tBeta.One.1\n"
         "ClassID:\t{000000B1-0000-0000-0000-000000000000}\n"
         "File:\tC:\\beta.dll\n"
         "Tooltip:\t\n"
         "\n"
         "Method\tDeclaration\tDescription\n"
         "Start\tSub Start ()\t\n"},
        // The tooltip is the last one an inspection set, as in the window.
        {"no library",
         L"Gamma.Lost",
         {},
         false,
         "Description:\tLost gamma\n"
         "ProgID:\tGamma.Lost\n"
         "ClassID:\t{0000000C-0000-0000-0000-000000000000}\n"
         "File:\tC:\\lost.dll\n"
         "Tooltip:\tAardvark library\n"
         "\n"
         "No information available!\n"},
    };
    for (const auto& c : cases) {
        Shown f;
        const auto* record = ui::find_progid(f.window.table, c.progid);
        ASSERT_NE(record, nullptr) << c.name;
        ui::select_for_show(f.window, *record, c.options);
        EXPECT_EQ(ui::dump_show(f.window, c.clips), c.expected) << c.name;
    }
}

TEST(DumpShow, FindsProgIdExactlyElseIgnoringCase) {
    catalogue::ClassTable table;
    for (const Text progid : {L"Beta.Two", L"aardvark", L"Aardvark"})
        catalogue::add_record(table, {L"{X}", progid, L"", L"", L"", L"", L""});
    struct Case {
        Text asked, found;
    };
    const Case cases[] = {{L"aardvark", L"aardvark"}, {L"Aardvark", L"Aardvark"},
                          {L"AARDVARK", L"aardvark"}, {L"BETA.two", L"Beta.Two"},
                          {L"Aardvark.", L""},        {L"", L""}};
    for (const auto& c : cases) {
        const auto* record = ui::find_progid(table, c.asked);
        EXPECT_EQ(record ? record->progid : Text(), c.found) << to_utf8(c.asked);
    }
}

}  // namespace
}  // namespace tessaline::test
