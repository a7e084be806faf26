#include <gtest/gtest.h>

#include <map>

#include "tests/win32/typelib_fixtures.h"

namespace tessaline::typelib_test {
namespace {

using namespace platform;

struct RowsCase {
    const char* note;
    Text library;  // a fixture's name, "generated", an orphan's kind or a path
    Text type_name;
    SearchKind kind;
    Text rows;
};

TEST(TypeLibraryRows, FixtureSearchesGiveTheirRows) {
    const Text folder = scratch_folder(L"rows");
    const std::map<Text, Text> written = {
        {L"generated", write_generated_library(folder)},
        {L"orphan", write_orphan_library(folder)},
        {L"dual orphan", write_orphan_library(folder, OrphanKind::dual)},
    };
    // Each orphan lists its own members; a dual one reads them from its interface view,
    // shown as its dispatch view would show them.
    const Text orphan_rows =
        L"properties:\n"
        L"Size | Long | Get, Let | \n"
        L"methods:\n"
        L"Take | Sub Take (Item As ?) | \n"
        L"Count | Function Count () As Long | \n";
    const RowsCase cases[] = {
        {"a coclass's default dual interface", L"widgets", L"Widget", search_members,
         L"properties:\n"
         L"Name | String | Get, Let | The widget's name\n"
         L"Parent | IWidget | Get, Set | \n"
         L"Item (Index As Long) | Variant | Get, Let, Set | \n"
         L"Secret | Long | Let | \n"
         L"Count | Long | Get | \n"
         L"Font | IFontDisp | Get | \n"
         L"BackColor | ULong | Get, Let | \n"
         L"Depth | Level | Get | \n"
         L"Cells (Row As Long, [Column As Variant]) | Double | Get | \n"
         L"methods:\n"
         L"Refresh | Sub Refresh () | Draws it again\n"
         L"Move | Sub Move (X As Long, Y As Long, [Width As Variant], [Height As Variant]) | \n"
         L"Find | Function Find (Text As String, [Start As Long = 1], [Zero As Long], "
         L"[Empty As String], [Quote As String = \"say \"\"hi\"\"\"], [MatchCase As Boolean = True], "
         L"[WholeWord As Boolean = False]) As Long | \n"
         L"Sum | Function Sum ([ParamArray Values()  As Variant]) As Double | \n"
         L"Names | Function Names ()()  As String | \n"
         L"Fill | Sub Fill (Values()  As Long, Depths()  As Level) | \n"
         L"Swap | Sub Swap (Left As Long, Right As Variant) | \n"
         L"Convert | Function Convert (Value As Long) As String | \n"
         L"Attach | Sub Attach (Window As Handle, Depth As Level, Other As IWidget) | \n"
         L"Hidden | Sub Hidden () | \n"},
        {"a coclass's events", L"widgets", L"Widget", search_events,
         L"events:\n"
         L"Click | Sub Click () | Clicked once\n"
         L"Changed | Sub Changed (What As String, Cancel As Boolean) | \n"
         L"Ask | Function Ask (Question As String) As Long | \n"},
        {"a dispinterface with properties as variables", L"widgets", L"Panel", search_members,
         L"properties:\n"
         L"Owner | IWidget | Get, Set | \n"
         L"Width | Long | Get, Let | \n"
         L"Caption | String | Get | \n"
         L"methods:\n"
         L"Clear | Sub Clear () | \n"
         L"Describe | Function Describe ([Style As Variant]) As String | \n"},
        {"a plain interface named directly", L"widgets", L"iplain", search_members,
         L"properties:\n"
         L"Value | Long | Get | \n"
         L"methods:\n"
         L"Reset | Sub Reset () | \n"},
        // A constant row's last cell is its literal, which the list does not show.
        {"an enum", L"widgets", L"Level", search_constants,
         L"constants:\n"
         L"lvZero | 0 |  | 0\nlvOne | 1 |  | 1\nlvTwo | 2 |  | 2\nlvThree | 3 |  | 3\n"
         L"lvFour | 4 |  | 4\nlvFive | 5 |  | 5\nlvSix | 6 |  | 6\nlvSeven | 7 |  | 7\n"
         L"lvEight | 8 |  | 8\nlvNine | 9 |  | 9\nlvTen | 10 |  | 10\nlvEleven | 11 |  | 11\n"
         L"lvTwelve | 12 |  | 12\nlvThirteen | 13 |  | 13\nlvFourteen | 14 |  | 14\n"
         L"lvFifteen | 15 |  | 15\n"
         L"lvMinusOne | -1 (&HFFFFFFFF) |  | -1\n"
         L"lvSixteen | 16 (&H10) |  | 16\n"
         L"lvLarge | 305419896 (&H12345678) |  | 305419896\n"
         L"lvLowest | -2147483648 (&H80000000) |  | -2147483648\n"},
        {"module constants, a restricted one left out", L"generated", L"Texts", search_constants,
         L"constants:\n"
         L"Greeting | Hello |  | \"Hello\"\n"
         L"Nothing |  |  | \"\"\n"
         L"Quoted | say \"hi\" |  | \"say \"\"hi\"\"\"\n"
         L"Answer | 42 (&H2A) | The answer | 42\n"
         L"Minus | -2 (&HFFFE) |  | -2\n"},
        {"custom data stored inline and in the value segment", L"custom_data", L"Custom", search_members,
         L"methods:\n"
         L"Go | Sub Go (Far As Long, Near As Long) | \n"},
        {"types and a base in a library that is gone", L"orphan", L"Orphan", search_members, orphan_rows},
        {"a dual interface's base in a library that is gone", L"dual orphan", L"Orphan", search_members,
         orphan_rows},
        // Past each row's own columns: the library's help file, the member's context, its DispID.
        {"a library that names a help file", L"help_topics", L"Topics", search_members,
         L"properties:\n"
         L"Count | Long | Get |  | topics.chm | 20 | 3\n"
         L"methods:\n"
         L"Add | Sub Add (Value As Long) |  |  | topics.chm | 4711 | 1\n"
         L"Clear | Sub Clear () |  |  | topics.chm | 0 | 2\n"},
        {"Wine's own Scripting.Dictionary", L"C:\\windows\\system32\\scrrun.dll", L"Dictionary",
         search_members,
         L"properties:\n"
         L"Item (Key As Variant) | Variant | Get, Let, Set | \n"
         L"Count | Long | Get | \n"
         L"Key (Key As Variant) | Variant | Let | \n"
         L"CompareMode | CompareMethod | Get, Let | \n"
         L"HashVal (Key As Variant) | Variant | Get | \n"
         L"methods:\n"
         L"Add | Sub Add (Key As Variant, Item As Variant) | \n"
         L"Exists | Function Exists (Key As Variant) As Boolean | \n"
         L"Items | Function Items () As Variant | \n"
         L"Keys | Function Keys () As Variant | \n"
         L"Remove | Sub Remove (Key As Variant) | \n"
         L"RemoveAll | Sub RemoveAll () | \n"},
    };
    win32::OleTypeLibReader reader;
    for (const auto& c : cases) {
        const auto made = written.find(c.library);
        const Text file = made != written.end()                 ? made->second
                          : c.library.find(L'\\') != Text::npos ? c.library
                                                                : fixture_library(c.library);
        auto library = reader.library_from_file(file);
        const Text actual = rows_text(list_search(*library, c.type_name, c.kind));
        EXPECT_EQ(actual, c.rows) << c.note;
    }
}

}  // namespace
}  // namespace tessaline::typelib_test
