/*
 * Compares the text written for one ProgID with complete expected strings, so a changed tab, blank
 * line or row order fails a case. Each case of the first two tests starts with a freshly loaded
 * window, looks its record up in the window's table and passes that record on. For the full
 * listing, the record has to be selected into the window first, because the dump is given the
 * window and not the record. The constants dump takes the record itself and leaves the window's
 * list filled, which the row clicks after it rely on. The last test checks the lookup alone, on a
 * small table of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "tests/ui_fixture.h"
#include "ui/clip_text.h"
#include "ui/dump_show.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

struct Shown : WindowFixture {
    Shown() {
        add_world();
        // The class names a library file that cannot be found, which gives the tests a record
        // whose dump has a header but no member sections.
        add_class(registry, L"Gamma.Lost", L"{0000000C-0000-0000-0000-000000000000}", "Lost gamma",
                  "C:\\lost.dll");
        // Comes after the registrations: the tests search window.table straight after construction
        // and never load it again.
        ui::Form_Load(window);
    }
};

// A section without rows is left out together with its heading, as Beta.One.1 shows with its lone
// Method section. Line breaks inside a cell are written as \r\n in visible characters, so each row
// stays on one line.
TEST(DumpShow, GoldenTexts) {
    struct Case {
        const char* name;
        Text progid;
        ui::ShowOptions options;
        ui::ShownExtras extras;
        std::string expected;
    };
    // In the options, the first value turns the constants section on and the second names a class
    // to show instead. In the extras, the first value adds two cells to each row, the clip text
    // and the offered class, and the second adds the info tip. A row that offers no class still
    // gets its tab: Red ends in "Const Red = 1", a tab and an empty cell.
    const Case cases[] = {
        {"plain",
         L"Aardvark",
         {},
         {},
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
         {true, false},
         "Description:\tAardvark animal\n"
         "ProgID:\tAardvark\n"
         "ClassID:\t{0000000A-0000-0000-0000-000000000000}\n"
         "File:\tC:\\aardvark.dll\n"
         "Tooltip:\tAardvark library\n"
         "\n"
         "Constant\tValue\tDescription\n"
         "Blue\t16 (&H10)\tThe sky\tConst Blue = 16     ' The sky\t\n"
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
        // Each row's info tip, as the window shows it over any of its cells.
        {"tips",
         L"Aardvark",
         {true, {}},
         {false, true},
         "Description:\tAardvark animal\n"
         "ProgID:\tAardvark\n"
         "ClassID:\t{0000000A-0000-0000-0000-000000000000}\n"
         "File:\tC:\\aardvark.dll\n"
         "Tooltip:\tAardvark library\n"
         "\n"
         "Constant\tValue\tDescription\n"
         "Blue\t16 (&H10)\tThe sky\tHelp context: 0\n"
         "Red\t1\t\tHelp context: 0\n"
         "\n"
         "Property\tType\tKind\tDescription\n"
         "Count\tLong\tGet\tNumber of items\tHelp context: 0\\r\\nDispID: 3\n"
         "\n"
         "Method\tDeclaration\tDescription\n"
         "Item\tFunction Item (Index As Long) As Object\t\tHelp context: 0\\r\\nDispID: 2\n"
         "Refresh\tSub Refresh ()\tRedraws it\tHelp context: 0\\r\\nDispID: 1\n"
         "\n"
         "Event\tDeclaration\tDescription\n"
         "Click\tSub Click ()\tFired on click\tHelp context: 0\\r\\nDispID: 1\n"},
        // Found ignoring case; shown under the class typed into the box.
        {"class override",
         L"aardvark",
         {false, L"Object"},
         {},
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
         {},
         "Description:\tFirst beta\n"
         "ProgID:\tBeta.One.1\n"
         "ClassID:\t{000000B1-0000-0000-0000-000000000000}\n"
         "File:\tC:\\beta.dll\n"
         "Tooltip:\t\n"
         "\n"
         "Method\tDeclaration\tDescription\n"
         "Start\tSub Start ()\t\n"},
        // The tooltip says why there is nothing, and the line that says so repeats it.
        {"no library",
         L"Gamma.Lost",
         {},
         {},
         "Description:\tLost gamma\n"
         "ProgID:\tGamma.Lost\n"
         "ClassID:\t{0000000C-0000-0000-0000-000000000000}\n"
         "File:\tC:\\lost.dll\n"
         "Tooltip:\tC:\\lost.dll: no such file\n"
         "\n"
         "No information available!\tC:\\lost.dll: no such file\n"},
    };
    for (const auto& c : cases) {
        // A new window for each case keeps a class override or selection from reaching the next
        // one.
        Shown f;
        const auto* record = ui::find_progid(f.window.table, c.progid);
        // Must be an ASSERT, since the next line dereferences the record. A failure ends the whole
        // test, so later cases do not run.
        ASSERT_NE(record, nullptr) << c.name;
        ui::select_for_show(f.window, *record, c.options);
        EXPECT_EQ(ui::dump_show(f.window, c.extras), c.expected) << c.name;
    }
}

// Every literal form, the forms that become comments, and help texts, in the list's order.
TEST(DumpConstants, ScriptBlockInTheListsOrder) {
    using namespace platform;
    // Lines are ordered by name. Blue shows 16 without the hexadecimal form of the list, while a
    // line that becomes a comment keeps the shown value, as LongLongMax does.
    const std::string block =
        "Const Big = 1E+20\n"
        "Const Blue = 16     ' The sky\n"
        "' Const CurrencyMax = 922337203685477.5807\n"
        "Const Half = 1.5\n"
        "' Const Lines = one\\r\\ntwo     ' no literal spans lines\n"
        "' Const LongLongMax = 9223372036854775807 (&H7FFFFFFFFFFFFFFF)     ' no Double holds it\n"
        "Const Minus = -1\n"
        "' Const Nothing =      ' empty\n"
        "Const Quote = \"say \"\"hi\"\"\"     ' two\\nlines\n"
        "Const Red = 1\n"
        "Const When = #1/1/2001 12:00:00 PM#\n"
        "Const Yes = True\n";
    struct Case {
        Text progid;
        std::optional<Text> class_name;
        std::string expected;
    };
    const Case cases[] = {
        {L"Aardvark", std::nullopt, block},
        // The constants are the library's: the class typed into the box lists the same.
        {L"aardvark", L"Object", block},
        {L"Beta.One", std::nullopt, ""},  // a library without constants
        {L"Gamma.Lost", std::nullopt, ""},  // no library at all
    };
    for (const auto& c : cases) {
        Shown f;
        // The constants are added after the window has loaded, yet the block must contain them, so
        // the library has to be read again for the dump. They are added in every case, which also
        // shows that Beta.One does not pick up Aardvark's constants.
        auto& colours = f.reader.files[L"C:\\aardvark.dll"].types[L"Colours"].constants;
        // Listed out of name order so that the sorting shows. The date 36892.5 is 36892 days after
        // 30 December 1899, which is 1 January 2001, and the half is noon. A currency is held in
        // ten-thousandths, so 9223372036854775807 reads 922337203685477.5807.
        const FakeMember more[] = {
            constant(L"Yes", integer(vt_bool, -1), L"", 3),
            constant(L"Quote", string(L"say \"hi\""), L"two\nlines", 4),
            constant(L"Half", real(vt_r8, 1.5), L"", 5),
            constant(L"Big", real(vt_r8, 1e20), L"", 6),
            constant(L"Lines", string(L"one\r\ntwo"), L"no literal spans lines", 7),
            constant(L"Nothing", Variant{}, L"empty", 8),
            constant(L"Minus", integer(vt_i4, -1), L"", 9),
            constant(L"When", real(vt_date, 36892.5), L"", 10),
            // A script would read both as a neighbouring Double, and say nothing.
            constant(L"LongLongMax", integer(vt_i8, 9223372036854775807), L"no Double holds it", 11),
            constant(L"CurrencyMax", integer(vt_cy, 9223372036854775807), L"", 12),
        };
        colours.insert(colours.end(), std::begin(more), std::end(more));
        const auto* record = ui::find_progid(f.window.table, c.progid);
        ASSERT_NE(record, nullptr) << to_utf8(c.progid);
        // No select_for_show is needed before this call. It fills list_constant as well, and the
        // loop below clicks through those rows.
        EXPECT_EQ(ui::dump_constants(f.window, *record, c.class_name), c.expected) << to_utf8(c.progid);
        // The window's own list keeps its three columns' texts as the window shows them,
        // and a click on a row copies the row's line of the block.
        std::string clips;
        // Each click replaces clip_text, so it is collected before the next one. With no rows the
        // result stays empty, matching the empty block.
        for (std::size_t row = 0; row < f.window.list_constant.rows.size(); ++row) {
            ui::list_constant_ItemClick(f.window, row);
            clips += to_utf8(f.window.clip_text) + "\n";
        }
        EXPECT_EQ(clips, c.expected) << to_utf8(c.progid);
        // Checks that the list still shows the hexadecimal form that the block leaves out. Cases
        // without constants have no row to check.
        for (const auto& row : f.window.list_constant.rows)
            if (cell(row, 0) == L"Blue") EXPECT_EQ(cell(row, 1), L"16 (&H10)");
    }
}

TEST(DumpShow, FindsProgIdExactlyElseIgnoringCase) {
    catalogue::ClassTable table;
    // The records differ in nothing but their ProgID, and two of those differ only in case.
    for (const Text progid : {L"Beta.Two", L"aardvark", L"Aardvark"})
        catalogue::add_record(table, {L"{X}", progid, L"", L"", L"", L"", L""});
    struct Case {
        Text asked, found;
    };
    // An exact match wins over an earlier one that differs in case: "Aardvark" finds the third
    // record, not the second. "AARDVARK" matches neither exactly and gets the one added first. A
    // trailing dot or an empty name finds nothing.
    const Case cases[] = {{L"aardvark", L"aardvark"}, {L"Aardvark", L"Aardvark"},
                          {L"AARDVARK", L"aardvark"}, {L"BETA.two", L"Beta.Two"},
                          {L"Aardvark.", L""},        {L"", L""}};
    for (const auto& c : cases) {
        const auto* record = ui::find_progid(table, c.asked);
        // A null result is compared as empty text, which cannot be confused with a hit because no
        // record here has an empty ProgID.
        EXPECT_EQ(record ? record->progid : Text(), c.found) << to_utf8(c.asked);
    }
}

}  // namespace
}  // namespace tessaline::test
