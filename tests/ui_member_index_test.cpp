/*
 * Tests the find by member: a typed text is parsed into a query, the query is matched against the
 * rows that a class's member lists show, and the class tree narrows to the classes found. The
 * first tests call the matcher on hand-written rows. The later ones drive a fixture window, where
 * text_find_Change rebuilds the tree, shows a found class and selects its matching rows. Behind
 * both stands a MemberIndex that holds rows by class key, so a class can be found by member once
 * its rows are set there.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui_fixture.h"
#include "ui/find.h"
#include "ui/member_find.h"
#include "ui/member_index.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

using ui::IndexedList;
using ui::IndexedRow;

// Rows as the member lists write them.
const IndexedRow constant_row{IndexedList::constant, {L"ForAppending", L"8", L"Append to the file"}};
// The cell holds the value in decimal and as a hexadecimal literal, both of the same 32 bits:
// &H80040154 read as signed is -2147221164. Either notation must find it.
const IndexedRow hex_constant_row{IndexedList::constant, {L"E_CLASSNOTREG", L"-2147221164 (&H80040154)", L""}};
// In Visual Basic &H8000 is a 16-bit literal worth -32768, while &H8000& is a Long worth 32768. So
// the cases below expect the second to find this row and the first not to.
const IndexedRow big_constant_row{IndexedList::constant, {L"Big", L"32768 (&H8000)", L""}};
// A string value that ends in 8, so a search for the number 8 must not settle for a part of the
// cell.
const IndexedRow string_constant_row{IndexedList::constant, {L"Path", L"C:\\8", L""}};
// The first cell joins the name and its parameters: a search by name has to stop at the
// parenthesis, while a search by type looks at the parameters here and at the type in the second
// cell.
const IndexedRow property_row{IndexedList::property, {L"Item (Index As Long)", L"ADODB.Field", L"Get", L""}};
const IndexedRow array_property_row{IndexedList::property, {L"Names", L"As String", L"Get, Let", L""}};
const IndexedRow unknown_property_row{IndexedList::property, {L"Owner", L"?", L"Get", L""}};
// The string default contains an As and a comma, so a parser that split the signature without
// minding quotes would find a type Fake. The default 8 must not pass for a constant either.
const IndexedRow method_row{
    IndexedList::method,
    {L"Open", L"Function Open (Source As String, [Options As Long = 8], [Note As Variant = \" As Fake, x\"]) As Recordset",
     L"Opens it"}};
const IndexedRow array_method_row{IndexedList::method, {L"Rows", L"Function Rows (a()  As Byte) ()  As Variant", L""}};
// The method's own name is As, so the word before the parenthesis must not be taken for the start
// of a type.
const IndexedRow as_named_sub_row{IndexedList::method, {L"As", L"Sub As ([ParamArray args() As Variant])", L""}};
const IndexedRow event_row{IndexedList::event, {L"WillMove", L"Sub WillMove (adReason As EventReasonEnum)", L""}};

// A dot looks for a part of the name, As for a whole type name and = for a value; names and types
// match in either case. A library prefix counts when both sides have one: As Field finds
// ADODB.Field and As ADODB.Recordset finds a plain Recordset, but As DAO.Field does not find
// ADODB.Field.
TEST(MemberIndex, RowsMatchByWhatTheyShow) {
    struct Case {
        Text typed;
        const IndexedRow* row;
        bool matches;
    };
    const Case cases[] = {
        {L".forapp", &constant_row, true},
        {L".ending", &constant_row, true},
        {L".Index", &property_row, false},  // a parameter's name is not the row's name
        {L".item", &property_row, true},
        {L".", &event_row, true},
        {L"As Long", &property_row, true},  // a property's parameter
        {L"As Field", &property_row, true},
        {L"As adodb.field", &property_row, true},
        {L"As DAO.Field", &property_row, false},
        {L"As ADODB", &property_row, false},
        {L"As Fiel", &property_row, false},  // a whole type name
        {L"As String", &array_property_row, true},
        {L"As ?", &unknown_property_row, false},
        {L"As Recordset", &method_row, true},
        {L"As ADODB.Recordset", &method_row, true},
        {L"As string", &method_row, true},
        {L"As Long", &method_row, true},
        {L"As Variant", &method_row, true},
        {L"As Fake", &method_row, false},  // inside a string default
        {L"As Byte", &array_method_row, true},
        {L"As Variant", &array_method_row, true},
        {L"As Variant", &as_named_sub_row, true},
        {L"As EventReasonEnum", &event_row, true},
        {L"As Long", &constant_row, false},
        {L"= 8", &constant_row, true},
        {L"= &H8", &constant_row, true},
        {L"= 8", &method_row, false},  // a default value is no constant
        {L"= &H80040154", &hex_constant_row, true},
        {L"= -2147221164", &hex_constant_row, true},
        {L"= &H8000", &big_constant_row, false},
        {L"= &H8000&", &big_constant_row, true},
        {L"= 8", &string_constant_row, false},
        {L"= 8x", &constant_row, false},
        {L"ForAppending", &constant_row, false},  // plain text finds classes, not rows
    };
    for (const auto& c : cases) {
        const auto query = ui::parse_find_query(c.typed);
        EXPECT_EQ(ui::row_matches(query, c.row->list, c.row->columns), c.matches)
            << to_utf8(c.typed) << " / " << to_utf8(c.row->columns[0]);
        // A class of that one row is found exactly when the row matches.
        ui::MemberIndex index;
        ui::set_class_rows(index, L"key", {*c.row});
        EXPECT_EQ(ui::class_found(index, ui::prepare_matcher(index, query), L"key"), c.matches)
            << to_utf8(c.typed) << " / " << to_utf8(c.row->columns[0]) << " (class)";
    }
}

// A bare dot fits a row of whatever name, so it shows best that a class without rows has nothing
// to match. The key absent was never set, and asking for it must give false as well.
TEST(MemberIndex, AClassWithoutRowsOrNotIndexedIsNeverFound) {
    ui::MemberIndex index;
    ui::set_class_rows(index, L"empty", {});
    for (const Text typed : {L".", L".x", L"As Long", L"= 0"}) {
        const auto matcher = ui::prepare_matcher(index, ui::parse_find_query(typed));
        EXPECT_FALSE(ui::class_found(index, matcher, L"empty")) << to_utf8(typed);
        EXPECT_FALSE(ui::class_found(index, matcher, L"absent")) << to_utf8(typed);
    }
    // Replacing a class's rows forgets the old ones.
    ui::set_class_rows(index, L"empty", {constant_row});
    ui::set_class_rows(index, L"empty", {event_row});
    EXPECT_FALSE(ui::class_found(index, ui::prepare_matcher(index, ui::parse_find_query(L".forapp")), L"empty"));
}

// A window over the fixture's classes with their members already indexed. The order counts: the
// world must be there before Form_Load reads it, and index_classes works on the window that
// Form_Load has filled.
struct Indexed : WindowFixture {
    Indexed() {
        add_world();
        ui::Form_Load(window);
        ui::index_classes(window);
    }
    void type(const Text& text) {
        window.text_find.caption = text;
        ui::text_find_Change(window);
    }
    std::vector<Text> roots() const {
        std::vector<Text> texts;
        for (const auto root : window.TreeView.roots) texts.push_back(window.TreeView.nodes[root].text);
        return texts;
    }
};

// The expected row numbers count in the sorted lists. For .e the constants Blue and Red and the
// methods Item and Refresh match, giving {0, 1} twice, while Count has no e. = &H1 selects Red
// alone, so a value is compared whole and 16, which is &H10, does not pass. = 12abc is no number
// and finds nothing.
TEST(MemberFind, TheTreeNarrowsToFoundClassesAndTheirMatchingRowsAreSelected) {
    struct Case {
        Text typed;
        std::vector<Text> roots;
        Text shown_progid;                 // the first node's class, "" for a group node
        std::vector<std::size_t> constants, properties, methods, events;  // selected rows
        bool constants_ticked;
    };
    const Case cases[] = {
        // Aardvark's lists, sorted: constants Blue, Red; property Count; methods Item, Refresh.
        {L".blue", {L"Aardvark"}, L"Aardvark", {0}, {}, {}, {}, true},
        {L"= 16", {L"Aardvark"}, L"Aardvark", {0}, {}, {}, {}, true},
        {L"= &H1", {L"Aardvark"}, L"Aardvark", {1}, {}, {}, {}, true},
        {L"As Object", {L"Aardvark"}, L"Aardvark", {}, {}, {0}, {}, false},
        {L"As Long", {L"Aardvark"}, L"Aardvark", {}, {0}, {0}, {}, false},
        {L".e", {L"Aardvark"}, L"Aardvark", {0, 1}, {}, {0, 1}, {}, true},
        {L".click", {L"Aardvark"}, L"Aardvark", {}, {}, {}, {0}, false},
        {L".st", {L"Beta"}, L"Beta.One", {}, {}, {0}, {}, false},
        {L".zzz", {}, L"", {}, {}, {}, {}, false},
        {L"= 12abc", {}, L"", {}, {}, {}, {}, false},
    };
    for (const auto& c : cases) {
        Indexed f;
        auto& w = f.window;
        f.type(c.typed);
        const auto note = to_utf8(c.typed);
        EXPECT_EQ(f.roots(), c.roots) << note;
        EXPECT_EQ(w.label_progid.caption, c.shown_progid) << note;
        EXPECT_EQ(w.list_constant.selected_rows, c.constants) << note;
        EXPECT_EQ(w.list_property.selected_rows, c.properties) << note;
        EXPECT_EQ(w.list_method.selected_rows, c.methods) << note;
        EXPECT_EQ(w.list_event.selected_rows, c.events) << note;
        EXPECT_EQ(w.check_constant.value == platform::CheckState::ticked, c.constants_ticked) << note;
        EXPECT_EQ(w.list_constant.visible, c.constants_ticked && !c.shown_progid.empty()) << note;
        for (const auto root : w.TreeView.roots)
            EXPECT_EQ(w.TreeView.nodes[root].expanded, !w.TreeView.nodes[root].children.empty()) << note;
    }
}

TEST(MemberFind, AFoundClassShownByClickSelectsItsRowsAndEscRestoresTheTree) {
    Indexed f;
    auto& w = f.window;
    const auto whole = f.roots();
    f.type(L".st");
    ASSERT_EQ(w.label_progid.caption, L"Beta.One");
    const auto two = f.node(beta_two_clsid + L"Beta.Two");
    w.TreeView.selected = two;
    ui::TreeView_NodeClick(w, two);
    EXPECT_EQ(w.label_progid.caption, L"Beta.Two");
    EXPECT_EQ(w.list_method.selected_rows, std::vector<std::size_t>{0});
    // Esc brings the whole tree back around the class found.
    ui::text_find_KeyPress(w, 27);
    EXPECT_EQ(f.roots(), whole);
    // The node is looked up again instead of reusing two, since the rebuilt tree may hold the
    // class at another position.
    EXPECT_EQ(w.TreeView.selected, f.node(beta_two_clsid + L"Beta.Two"));
    EXPECT_EQ(w.label_progid.caption, L"Beta.Two");
}

TEST(MemberFind, ConstantsAreTickedOnlyWhileAClassFoundByAConstantIsShown) {
    Indexed f;
    auto& w = f.window;
    const auto ticked = [&w] { return w.check_constant.value == platform::CheckState::ticked; };
    // Typed letter by letter: ".r" finds Aardvark by Red and Refresh, ".re" too, ".ref" only by Refresh.
    f.type(L".r");
    EXPECT_TRUE(ticked());
    f.type(L".ref");
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(w.list_constant.visible);
    // The user's own click wins, also on a class found by a constant.
    f.type(L".red");
    ASSERT_TRUE(ticked());
    // The value is changed first and the click handler called after it, which is how the window
    // learns that the choice is the user's.
    w.check_constant.value = platform::CheckState::unticked;
    ui::check_constant_Click(w);
    EXPECT_FALSE(ticked());
    EXPECT_FALSE(w.list_constant.visible);
    EXPECT_EQ(w.list_method.selected_rows, std::vector<std::size_t>{});
    // A box the user ticked stays ticked for a class without a constant match.
    w.check_constant.value = platform::CheckState::ticked;
    ui::check_constant_Click(w);
    f.type(L".ref");
    EXPECT_TRUE(ticked());
    EXPECT_EQ(w.list_method.selected_rows, std::vector<std::size_t>{1});
}

// Aardvark is found while its record is at one position, then mark_groups sorts Aaa to the front.
// Were the finds to remember positions instead of keys, .refres could lead to the wrong record.
TEST(MemberFind, RecordsMovedByASortAreFoundWhereTheyAreNow) {
    Indexed f;
    auto& w = f.window;
    // A record added out of order, then a keystroke, then the sort that a scan ends with.
    catalogue::ClassRecord early;
    early.clsid = L"{00000001-0000-0000-0000-000000000000}";
    early.progid = L"Aaa";
    ASSERT_TRUE(catalogue::add_record(w.table, early));
    f.type(L".refresh");
    ASSERT_EQ(f.roots(), std::vector<Text>{L"Aardvark"});
    catalogue::mark_groups(w.table);
    ASSERT_EQ(w.table.records.front().progid, L"Aaa");
    f.type(L".refres");
    EXPECT_EQ(f.roots(), std::vector<Text>{L"Aardvark"});
}

TEST(MemberFind, NewRowsNarrowTheTreeAnewAndKeepTheUsersSelection) {
    WindowFixture f;
    f.add_world();
    auto& w = f.window;
    ui::Form_Load(w);
    // Only Aardvark is indexed so far: ".t" finds it (Count), Beta waits for its rows.
    ui::set_class_rows(w.member_index, aardvark_clsid + L"Aardvark", ui::inspect_for_index(w, w.table.records[0]));
    w.check_constant.value = platform::CheckState::unticked;
    w.text_find.caption = L".t";
    ui::text_find_Change(w);
    ASSERT_EQ(w.label_progid.caption, L"Aardvark");
    // Taken before the rows arrive, so that a further reading of a library by refresh_find shows
    // as a difference.
    const auto inspections = calls_of(f.reader, L"library_from_file").size();
    // Records without a server are passed over; the others get a method Start, whose t makes .t
    // find them, so Beta joins the tree beside Aardvark.
    for (const auto& record : w.table.records)
        if (record.progid != L"Aardvark" && !record.server.empty())
            ui::set_class_rows(w.member_index, catalogue::record_key(record), {{IndexedList::method, {L"Start", L"Sub Start ()", L""}}});
    ui::refresh_find(w);
    ASSERT_EQ(w.TreeView.roots.size(), 2u);
    EXPECT_EQ(w.TreeView.nodes[*w.TreeView.selected].text, L"Aardvark");
    EXPECT_EQ(w.label_progid.caption, L"Aardvark");
    EXPECT_EQ(calls_of(f.reader, L"library_from_file").size(), inspections);  // not inspected again
}

// The order is the reverse of the usual one: the find is typed while the index is empty, so
// nothing is found. Then index_classes brings the rows and refresh_find applies the waiting text
// to them without a keystroke.
TEST(MemberFind, RowsArrivingForAnEmptyFindShowTheFirstFoundClass) {
    WindowFixture f;
    f.add_world();
    auto& w = f.window;
    ui::Form_Load(w);
    w.text_find.caption = L".refresh";
    ui::text_find_Change(w);
    ASSERT_TRUE(w.TreeView.roots.empty());
    ASSERT_EQ(w.label_progid.caption, L"");
    ui::index_classes(w);
    ui::refresh_find(w);
    EXPECT_EQ(w.label_progid.caption, L"Aardvark");
    EXPECT_EQ(w.list_method.selected_rows, std::vector<std::size_t>{1});
}

}  // namespace
}  // namespace tessaline::test
