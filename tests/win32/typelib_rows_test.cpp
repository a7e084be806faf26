/*
 * Compares the full text of member searches with rows written out by hand, over compiled fixtures,
 * libraries written at test time and one system DLL. The written libraries come first, in a map
 * from a label to a path, so that the table of cases can refer to them by label. One loop then
 * resolves each case's library to a file, opens it, runs the search and flattens the result with
 * rows_text. Spaces, column order and row order all count, so a change in how rows are formatted
 * shows up in many cases at once.
 */
#include <gtest/gtest.h>

#include <map>

#include "tests/win32/typelib_fixtures.h"

namespace tessaline::typelib_test {
namespace {

using namespace platform;

// One search and the whole text it should give. The note is used only in the failure message, to
// tell which case differed.
struct RowsCase {
    const char* note;
    // Labels of written libraries are looked up first; otherwise a backslash marks a path, and
    // what remains is a fixture's name without its extension.
    Text library;  // a fixture's name, "generated", an orphan's kind or a path
    Text type_name;
    // Decides which headings can be expected: search_members gives properties and methods,
    // search_events gives events and search_constants gives constants.
    SearchKind kind;
    // Lists come in the order of rows_text, and one without rows has no heading here, as with
    // Custom, which has methods only.
    Text rows;
};

// The two orphan cases share one expected text, so they also hold that a plain and a dual
// interface are listed alike. The question mark in "Item As ?" stands for a type whose library
// cannot be loaded.
TEST(TypeLibraryRows, FixtureSearchesGiveTheirRows) {
    const Text folder = scratch_folder(L"rows");
    // The libraries are written before any search runs, each once. Both orphans go to the same
    // folder under different file names but share one registry key, so the dual one, written last,
    // is the one registered during the searches. Neither registered file exists by then.
    const std::map<Text, Text> written = {
        {L"generated", write_generated_library(folder)},
        {L"orphan", write_orphan_library(folder)},
        {L"dual orphan", write_orphan_library(folder, OrphanKind::dual)},
    };
    // Each orphan lists its own members; a dual one reads them from its interface view,
    // shown as its dispatch view would show them.
    const Text orphan_rows =
        L"properties:\n"
        L"Size | Long | Get, Let |  |  | 0 | 4\n"
        L"methods:\n"
        L"Take | Sub Take (Item As ?) |  |  |  | 0 | 2\n"
        L"Count | Function Count () As Long |  |  |  | 0 | 3\n";
    // A constant has six columns: in "Answer | 42 (&H2A) | The answer | 42 |  | 420" they are
    // name, shown value, description, literal, help file and help context. Properties and methods
    // have seven, ending in help file, help context and DispID, as in "topics.chm | 4711 | 1".
    // Shown values from 0 to 15 have no hexadecimal form, while 16 and negative numbers do, with
    // as many digits as the type holds: -1 as a Long gives &HFFFFFFFF, -2 as a Short gives &HFFFE.
    // A quote inside a string is doubled in the literal but not in the shown value.
    const RowsCase cases[] = {
        {"a coclass's default dual interface", L"widgets", L"Widget", search_members,
         L"properties:\n"
         L"Name | String | Get, Let | The widget's name |  | 0 | 1\n"
         L"Parent | IWidget | Get, Set |  |  | 0 | 2\n"
         L"Item (Index As Long) | Variant | Get, Let, Set |  |  | 0 | 0\n"
         L"Secret | Long | Let |  |  | 0 | 3\n"
         L"Count | Long | Get |  |  | 0 | 4\n"
         L"Font | IFontDisp | Get |  |  | 0 | 5\n"
         L"BackColor | ULong | Get, Let |  |  | 0 | 6\n"
         L"Depth | Level | Get |  |  | 0 | 7\n"
         L"Cells (Row As Long, [Column As Variant]) | Double | Get |  |  | 0 | 8\n"
         L"methods:\n"
         L"Refresh | Sub Refresh () | Draws it again |  |  | 0 | 9\n"
         L"Move | Sub Move (X As Long, Y As Long, [Width As Variant], [Height As Variant]) |  |  |  | 0 | 10\n"
         L"Find | Function Find (Text As String, [Start As Long = 1], [Zero As Long], "
         L"[Empty As String], [Quote As String = \"say \"\"hi\"\"\"], [MatchCase As Boolean = True], "
         L"[WholeWord As Boolean = False]) As Long |  |  |  | 0 | 11\n"
         L"Sum | Function Sum ([ParamArray Values()  As Variant]) As Double |  |  |  | 0 | 13\n"
         L"Names | Function Names ()()  As String |  |  |  | 0 | 14\n"
         L"Fill | Sub Fill (Values()  As Long, Depths()  As Level) |  |  |  | 0 | 15\n"
         L"Swap | Sub Swap (Left As Long, Right As Variant) |  |  |  | 0 | 16\n"
         L"Convert | Function Convert (Value As Long) As String |  |  |  | 0 | 17\n"
         L"Attach | Sub Attach (Window As Handle, Depth As Level, Other As IWidget) |  |  |  | 0 | 18\n"
         L"Hidden | Sub Hidden () |  |  |  | 0 | 20\n"},
        {"a coclass's events", L"widgets", L"Widget", search_events,
         L"events:\n"
         L"Click | Sub Click () | Clicked once |  |  | 0 | 1\n"
         L"Changed | Sub Changed (What As String, Cancel As Boolean) |  |  |  | 0 | 2\n"
         L"Ask | Function Ask (Question As String) As Long |  |  |  | 0 | 3\n"},
        {"a dispinterface with properties as variables", L"widgets", L"Panel", search_members,
         L"properties:\n"
         L"Owner | IWidget | Get, Set |  |  | 0 | 6\n"
         L"Width | Long | Get, Let |  |  | 0 | 1\n"
         L"Caption | String | Get |  |  | 0 | 2\n"
         L"methods:\n"
         L"Clear | Sub Clear () |  |  |  | 0 | 4\n"
         L"Describe | Function Describe ([Style As Variant]) As String |  |  |  | 0 | 5\n"},
        {"a plain interface named directly", L"widgets", L"iplain", search_members,
         L"properties:\n"
         L"Value | Long | Get |  |  | 0 | 1610678272\n"
         L"methods:\n"
         L"Reset | Sub Reset () |  |  |  | 0 | 1610678273\n"},
        // Past a row's own cells, which the list shows: a constant's literal, and every row's help
        // file (none here), help context and, but for a constant, DispID.
        {"an enum", L"widgets", L"Level", search_constants,
         L"constants:\n"
         L"lvZero | 0 |  | 0 |  | 0\nlvOne | 1 |  | 1 |  | 0\nlvTwo | 2 |  | 2 |  | 0\nlvThree | 3 |  | 3 |  | 0\n"
         L"lvFour | 4 |  | 4 |  | 0\nlvFive | 5 |  | 5 |  | 0\nlvSix | 6 |  | 6 |  | 0\nlvSeven | 7 |  | 7 |  | 0\n"
         L"lvEight | 8 |  | 8 |  | 0\nlvNine | 9 |  | 9 |  | 0\nlvTen | 10 |  | 10 |  | 0\nlvEleven | 11 |  | 11 |  | 0\n"
         L"lvTwelve | 12 |  | 12 |  | 0\nlvThirteen | 13 |  | 13 |  | 0\nlvFourteen | 14 |  | 14 |  | 0\n"
         L"lvFifteen | 15 |  | 15 |  | 0\n"
         L"lvMinusOne | -1 (&HFFFFFFFF) |  | -1 |  | 0\n"
         L"lvSixteen | 16 (&H10) |  | 16 |  | 0\n"
         L"lvLarge | 305419896 (&H12345678) |  | 305419896 |  | 0\n"
         L"lvLowest | -2147483648 (&H80000000) |  | -2147483648 |  | 0\n"},
        {"module constants, a restricted one left out, one with a help context", L"generated",
         L"Texts", search_constants,
         L"constants:\n"
         L"Greeting | Hello |  | \"Hello\" |  | 0\n"
         L"Nothing |  |  | \"\" |  | 0\n"
         L"Quoted | say \"hi\" |  | \"say \"\"hi\"\"\" |  | 0\n"
         L"Answer | 42 (&H2A) | The answer | 42 |  | 420\n"
         L"Minus | -2 (&HFFFE) |  | -2 |  | 0\n"},
        {"custom data stored inline and in the value segment", L"custom_data", L"Custom", search_members,
         L"methods:\n"
         L"Go | Sub Go (Far As Long, Near As Long) |  |  |  | 0 | 1\n"},
        {"types and a base in a library that is gone", L"orphan", L"Orphan", search_members, orphan_rows},
        {"a dual interface's base in a library that is gone", L"dual orphan", L"Orphan", search_members,
         orphan_rows},
        {"a library that names a help file", L"help_topics", L"Topics", search_members,
         L"properties:\n"
         L"Count | Long | Get |  | topics.chm | 20 | 3\n"
         L"methods:\n"
         L"Add | Sub Add (Value As Long) |  |  | topics.chm | 4711 | 1\n"
         L"Clear | Sub Clear () |  |  | topics.chm | 0 | 2\n"},
        {"Wine's own Scripting.Dictionary", L"C:\\windows\\system32\\scrrun.dll", L"Dictionary",
         search_members,
         L"properties:\n"
         L"Item (Key As Variant) | Variant | Get, Let, Set |  |  | 0 | 0\n"
         L"Count | Long | Get |  |  | 0 | 2\n"
         L"Key (Key As Variant) | Variant | Let |  |  | 0 | 5\n"
         L"CompareMode | CompareMethod | Get, Let |  |  | 0 | 9\n"
         L"HashVal (Key As Variant) | Variant | Get |  |  | 0 | 10\n"
         L"methods:\n"
         L"Add | Sub Add (Key As Variant, Item As Variant) |  |  |  | 0 | 1\n"
         L"Exists | Function Exists (Key As Variant) As Boolean |  |  |  | 0 | 3\n"
         L"Items | Function Items () As Variant |  |  |  | 0 | 4\n"
         L"Keys | Function Keys () As Variant |  |  |  | 0 | 6\n"
         L"Remove | Sub Remove (Key As Variant) |  |  |  | 0 | 7\n"
         L"RemoveAll | Sub RemoveAll () |  |  |  | 0 | 8\n"},
    };
    // One reader opens the libraries of all cases, so it must outlive the loop.
    win32::OleTypeLibReader reader;
    for (const auto& c : cases) {
        const auto made = written.find(c.library);
        // For example, "generated" gives the path returned by its writer, the path of scrrun.dll
        // is used as it stands, and "widgets" becomes widgets.tlb in the fixtures folder. A label
        // in the map wins over a fixture of the same name.
        const Text file = made != written.end()                 ? made->second
                          : c.library.find(L'\\') != Text::npos ? c.library
                                                                : fixture_library(c.library);
        auto library = reader.library_from_file(file);
        // list_search sets both filters itself, so a case does not depend on filters left by an
        // earlier one.
        const Text actual = rows_text(list_search(*library, c.type_name, c.kind));
        // An expectation rather than an assertion, so one differing case does not keep the later
        // ones from running.
        EXPECT_EQ(actual, c.rows) << c.note;
    }
}

}  // namespace
}  // namespace tessaline::typelib_test
