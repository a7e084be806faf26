/*
 * Checks how the hits of one search become rows in the lists of constants, properties, methods and
 * events. Catalogue holds an in-memory library with a single type; a test fills that type's hits,
 * calls list() for one kind of search and compares complete rows. A constants search sends every
 * hit to the constants, while in a members search the invocation kind decides the list or leaves
 * the hit out. The failure tests pin how far a row is filled when one of its details cannot be
 * had, which depends on the order in which the details are read.
 */
#include <gtest/gtest.h>

#include <climits>

#include "platform/memory/portable_variant.h"
#include "tests/support/fake_type_library.h"
#include "typeinfo/member_catalogue.h"

namespace tessaline::test {
namespace {

using namespace platform;
using enum InvokeKind;
using typeinfo::is_constant_search;
using typeinfo::list_members;
using Rows = std::vector<ListRow>;

// The four lists and one library whose type "T" holds the hits under test.
struct Catalogue {
    FakeReader reader;
    PortableVariants variants;
    ListModel constants, properties, methods, events;

    // Creates the library and the type on first use, so a test can fill in hits without any setup.
    FakeType& type() { return reader.files[L"lib"].types[L"T"]; }

    // Lists one search of T; true when the listing ended with a failure.
    bool list(SearchKind kind) {
        auto library = reader.library_from_file(L"lib");
        // Stands outside the try block, so a failure to make the search is not mistaken for a
        // failed listing.
        const auto search = library->make_search(L"T", kind);
        try {
            // The rows go straight into this object's lists, so whatever was added before a
            // failure can still be examined afterwards.
            list_members(*library, search, variants, {constants, properties, methods, events});
        } catch (const ComponentFailure&) {
            // Only this type of failure counts as an ended listing; anything else leaves the
            // function and fails the test.
            return true;
        }
        return false;
    }
};

TEST(IsConstantSearch, ReadsBit26Only) {
    struct Case {
        SearchHandle handle;
        bool expected;
    };
    // The handle is signed, so the cases set the sign bit with and without the constants bit. In
    // -1 all bits are set, the one tested included; INT_MAX without it has every other bit below
    // the sign. The shifted values are its direct neighbours.
    const Case cases[] = {
        {0, false},
        {constants_search_bit, true},
        {INT_MIN, false},
        {INT_MIN | constants_search_bit, true},
        {INT_MAX & ~constants_search_bit, false},
        {-1, true},
        {constants_search_bit << 1, false},
        {constants_search_bit >> 1, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(is_constant_search(c.handle), c.expected) << "handle " << c.handle;
}

TEST(ListMembers, ConstantRowsWithHexadecimalOutsideZeroToFifteen) {
    Catalogue catalogue;
    // Whole numbers from 0 to 15 read the same in the list and as a literal, so the hexadecimal
    // form starts at 16, shown as &H10. Its width follows the type: -1 gives four digits as vt_i2,
    // eight as vt_i4 and sixteen as vt_i8. Currency is stored in ten-thousandths, so
    // 10995116277760000 is 1099511627776, and it gets no hexadecimal form although the same number
    // as vt_i8 does.
    catalogue.type().constants = {
        constant(L"Zero", integer(vt_i4, 0), L"nothing", 1),
        constant(L"Fifteen", integer(vt_i4, 15), L"", 2),
        constant(L"Sixteen", integer(vt_i4, 16), L"", 3),
        constant(L"MinusOne", integer(vt_i4, -1), L"all bits", 4),
        constant(L"ShortMinusOne", integer(vt_i2, -1), L"", 5),
        constant(L"Large", integer(vt_i4, 65536), L"", 6),
        constant(L"Half", real(vt_r8, 1.5), L"", 7),
        constant(L"Greeting", string(L"Hello"), L"not a number", 8),
        constant(L"Nothing", Variant{}, L"", 9),
        constant(L"AfterTheString", integer(vt_i4, 255), L"", 10),
        // No Long's hexadecimal form: the plain text, and the group goes on.
        constant(L"Huge", real(vt_r8, 1e20), L"too big", 12),
        constant(L"Rich", integer(vt_cy, 10995116277760000), L"", 13),
        // An integer type keeps the form of its own width.
        constant(L"Wide", integer(vt_i8, 1099511627776), L"", 14),
        constant(L"WideMinusOne", integer(vt_i8, -1), L"", 15),
    };
    // A hit whose invocation kind would make it a method elsewhere is a constant here.
    catalogue.type().constants.push_back(constant(L"Odd", integer(vt_i4, 3), L"", 11));
    // The kind is changed after the constant is built. The search handle, not this kind, has to
    // decide that the hit is a constant.
    catalogue.type().constants.back().hit.invoke_kind = INVOKE_FUNC;

    EXPECT_FALSE(catalogue.list(search_constants));
    // The fourth column, past the list's own, is the value's literal; then no help file, and
    // the help context.
    EXPECT_EQ(catalogue.constants.rows,
              (Rows{
                  {L"Zero", L"0", L"nothing", L"0", L"", L"0"},
                  {L"Fifteen", L"15", L"", L"15", L"", L"0"},
                  {L"Sixteen", L"16 (&H10)", L"", L"16", L"", L"0"},
                  {L"MinusOne", L"-1 (&HFFFFFFFF)", L"all bits", L"-1", L"", L"0"},
                  {L"ShortMinusOne", L"-1 (&HFFFF)", L"", L"-1", L"", L"0"},
                  {L"Large", L"65536 (&H10000)", L"", L"65536", L"", L"0"},
                  {L"Half", L"1.5", L"", L"1.5", L"", L"0"},
                  {L"Greeting", L"Hello", L"not a number", L"\"Hello\"", L"", L"0"},
                  {L"Nothing", L"", L"", L"", L"", L"0"},
                  {L"AfterTheString", L"255 (&HFF)", L"", L"255", L"", L"0"},
                  {L"Huge", L"1E+20", L"too big", L"1E+20", L"", L"0"},
                  {L"Rich", L"1099511627776", L"", L"1099511627776", L"", L"0"},
                  {L"Wide", L"1099511627776 (&H10000000000)", L"", L"1099511627776", L"", L"0"},
                  {L"WideMinusOne", L"-1 (&HFFFFFFFFFFFFFFFF)", L"", L"-1", L"", L"0"},
                  {L"Odd", L"3", L"", L"3", L"", L"0"},
              }));
    // Had Odd been sorted by its invocation kind, it would be here.
    EXPECT_TRUE(catalogue.methods.rows.empty());
}

TEST(ListMembers, MethodPropertyAndEventRowsOfAMembersSearch) {
    Catalogue catalogue;
    // Keeps the parameters and replaces only the optional count, which is how Join gets the -1
    // that marks a ParamArray.
    auto with_params = [](FakeMember member, std::int16_t optional_count) {
        member.detail.parameters =
            ParamSet{member.detail.parameters.get().parameters, optional_count};
        return member;
    };
    const auto index = param(L"Index", scalar(vt_i4));
    // The kinds are bit values: 1 for a method, 2, 4 and 8 for the property forms, 16 for an
    // event. Combinations within 2, 4 and 8 make a property. The last six mix groups, as 3 is 1
    // with 2 and 18 is 16 with 2, or fit none of them, and get no row.
    catalogue.type().members = {
        method(L"Refresh", INVOKE_FUNC, {}, scalar(vt_void), L"Redraws", 1),
        method(L"Clear", INVOKE_FUNC, {}, scalar(vt_hresult), L"", 2),
        method(L"Item", INVOKE_FUNC, {index}, named(L"Object"), L"An item", 3),
        method(L"Values", INVOKE_FUNC, {}, array_of(vt_void), L"", 4),
        method(L"Fetch", INVOKE_FUNC, {}, array_of(vt_hresult), L"", 5),
        with_params(method(L"Join", INVOKE_FUNC, {optional_param(L"Parts", array_of(vt_variant))},
                           scalar(vt_bstr)),
                    -1),
        method(L"Changed", INVOKE_EVENT, {}, scalar(vt_void), L"", 7),
        method(L"Count", INVOKE_PROPERTYGET, {}, scalar(vt_i4), L"How many", 10),
        method(L"Name", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT, {}, scalar(vt_bstr), L"", 11),
        method(L"Font", INVOKE_PROPERTYPUTREF, {}, named(L"StdFont"), L"", 12),
        method(L"Caption", INVOKE_PROPERTYPUT, {}, scalar(vt_bstr), L"", 13),
        method(L"Picture", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUTREF, {}, named(L"StdPicture"),
               L"", 14),
        method(L"Target", INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF, {}, scalar(vt_variant), L"",
               15),
        method(L"Value", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT | INVOKE_PROPERTYPUTREF, {},
               scalar(vt_variant), L"", 16),
        method(L"Cell", INVOKE_PROPERTYGET | INVOKE_PROPERTYPUT,
               {index, param(L"Column", scalar(vt_i4))}, scalar(vt_variant), L"One cell", 17),
        method(L"Names", INVOKE_PROPERTYGET, {}, array_of(vt_bstr), L"", 18),
        method(L"Owner", INVOKE_PROPERTYGET, {}, named(std::nullopt), L"", 19),
        method(L"Three", InvokeKind{3}, {}, scalar(vt_void), L"", 20),
        method(L"Five", InvokeKind{5}, {}, scalar(vt_void), L"", 21),
        method(L"ThirtyTwo", InvokeKind{32}, {}, scalar(vt_void), L"", 22),
        method(L"Zero", InvokeKind{0}, {}, scalar(vt_void), L"", 23),
        method(L"Negative", InvokeKind{-2}, {}, scalar(vt_void), L"", 24),
        method(L"Eighteen", InvokeKind{18}, {}, scalar(vt_void), L"", 25),
    };

    // Hits without a row are passed over; they do not count as a failure.
    EXPECT_FALSE(catalogue.list(search_members));
    // A void or HRESULT result makes a Sub, but an array of either still makes a Function. In
    // "Values ()()  As Void" the first brackets are the empty parameter list and the second belong
    // to the array type. The last column is the member's id, which is 0 for Join because none was
    // given.
    EXPECT_EQ(catalogue.methods.rows,
              (Rows{
                  {L"Refresh", L"Sub Refresh ()", L"Redraws", L"", L"", L"0", L"1"},
                  {L"Clear", L"Sub Clear ()", L"", L"", L"", L"0", L"2"},
                  {L"Item", L"Function Item (Index As Long) As Object", L"An item", L"", L"", L"0",
                   L"3"},
                  {L"Values", L"Function Values ()()  As Void", L"", L"", L"", L"0", L"4"},
                  {L"Fetch", L"Function Fetch ()()  As Long", L"", L"", L"", L"0", L"5"},
                  {L"Join", L"Function Join ([ParamArray Parts()  As Variant]) As String", L"", L"",
                   L"", L"0", L"0"},
              }));
    // An event found by a members search goes to the events list, not among the methods.
    EXPECT_EQ(catalogue.events.rows, (Rows{{L"Changed", L"Sub Changed ()", L"", L"", L"", L"0", L"7"}}));
    // The second column equals the type's suffix without its first four characters: " As Long"
    // becomes "Long", while "()  As String" becomes "As String". The third names the forms in the
    // fixed order Get, Let, Set. Parameters are added to the name in the first column.
    EXPECT_EQ(catalogue.properties.rows,
              (Rows{
                  {L"Count", L"Long", L"Get", L"How many", L"", L"0", L"10"},
                  {L"Name", L"String", L"Get, Let", L"", L"", L"0", L"11"},
                  {L"Font", L"StdFont", L"Set", L"", L"", L"0", L"12"},
                  {L"Caption", L"String", L"Let", L"", L"", L"0", L"13"},
                  {L"Picture", L"StdPicture", L"Get, Set", L"", L"", L"0", L"14"},
                  {L"Target", L"Variant", L"Let, Set", L"", L"", L"0", L"15"},
                  {L"Value", L"Variant", L"Get, Let, Set", L"", L"", L"0", L"16"},
                  {L"Cell (Index As Long, Column As Long)", L"Variant", L"Get, Let", L"One cell", L"",
                   L"0", L"17"},
                  {L"Names", L"As String", L"Get", L"", L"", L"0", L"18"},
                  {L"Owner", L"?", L"Get", L"", L"", L"0", L"19"},
              }));
    EXPECT_TRUE(catalogue.constants.rows.empty());
    // Details are fetched for every hit, also for those that get no row.
    EXPECT_EQ(calls_of(catalogue.reader, L"member_detail").size(), catalogue.type().members.size());
    // The last hit has kind 18 and gets no row, so finding its id 25 here shows that the details
    // were fetched before the kind was judged.
    EXPECT_EQ(calls_of(catalogue.reader, L"member_detail").back(), L"member_detail T 1 18 25 0");
    // All hits come from one call, whatever list they end up in.
    EXPECT_EQ(calls_of(catalogue.reader, L"find_members"),
              (std::vector<Text>{L"find_members T 1 -1"}));
}

TEST(ListMembers, EventRowsOfAnEventsSearch) {
    Catalogue catalogue;
    // Events follow the same rule as methods: void and HRESULT give a Sub, while the Boolean
    // result of Query gives a Function.
    catalogue.type().events = {
        method(L"Click", INVOKE_EVENT, {param(L"Button", scalar(vt_i2))}, scalar(vt_void),
               L"Pressed", 1),
        method(L"Query", INVOKE_EVENT, {}, scalar(vt_bool), L"", 2),
        method(L"Raw", INVOKE_EVENT, {}, scalar(vt_hresult), L"", 3),
    };
    EXPECT_FALSE(catalogue.list(search_events));
    EXPECT_EQ(catalogue.events.rows,
              (Rows{
                  {L"Click", L"Sub Click (Button As Integer)", L"Pressed", L"", L"", L"0", L"1"},
                  {L"Query", L"Function Query () As Boolean", L"", L"", L"", L"0", L"2"},
                  {L"Raw", L"Sub Raw ()", L"", L"", L"", L"0", L"3"},
              }));
}

// A hit that fails leaves the rows before it, its own row as far as it was filled, and
// nothing after it; the failure passes on.
TEST(ListMembers, FailureEndsTheListingAndLeavesThePartlyFilledRow) {
    // Resets one detail to its empty state, which reads as not to be had, and leaves the others
    // intact, so exactly one step of filling the row fails.
    auto without = [](FakeMember member, auto field) {
        (member.detail.*field) = {};
        return member;
    };
    // Makes the fetch of the details fail as a whole, before there is anything to put into a row.
    auto detail_failing = [](FakeMember member) {
        member.detail_fails = true;
        return member;
    };
    using D = MemberDetail;
    // Has a parameter and a help text, so that each step of filling the row leaves a visibly
    // different result.
    const auto property =
        method(L"B", INVOKE_PROPERTYGET, {param(L"X", scalar(vt_i4))}, scalar(vt_i4), L"help", 2);
    const auto routine = method(L"B", INVOKE_FUNC, {}, scalar(vt_i4), L"help", 2);
    const auto value = constant(L"B", integer(vt_i4, 5), L"help", 2);

    struct Case {
        const char* note;
        SearchKind kind;
        FakeMember failing;
        Rows expected;  // of the list that B belongs to
    };
    // The partial rows show the order of work. A method's name is set first and its declaration
    // only once both type and parameters are known, so either failure leaves just "B". A
    // property's first cell is rewritten when its parameters are read: a failing type leaves "B (X
    // As Long)", failing parameters leave "B". The help text comes after these in all three.
    const Case cases[] = {
        {"details not to be had: no row",
         search_members,
         detail_failing(routine),
         {{L"A", L"Sub A ()", L"", L"", L"", L"0", L"1"}}},
        {"method type",
         search_members,
         without(routine, &D::value_type),
         {{L"A", L"Sub A ()", L"", L"", L"", L"0", L"1"}, {L"B"}}},
        {"method parameters",
         search_members,
         without(routine, &D::parameters),
         {{L"A", L"Sub A ()", L"", L"", L"", L"0", L"1"}, {L"B"}}},
        {"method help",
         search_members,
         without(routine, &D::help_text),
         {{L"A", L"Sub A ()", L"", L"", L"", L"0", L"1"}, {L"B", L"Function B () As Long"}}},
        {"property parameters", search_members, without(property, &D::parameters), {{L"B"}}},
        {"property type", search_members, without(property, &D::value_type), {{L"B (X As Long)"}}},
        {"property help",
         search_members,
         without(property, &D::help_text),
         {{L"B (X As Long)", L"Long"}}},
        {"constant value",
         search_constants,
         without(value, &D::constant_value),
         {{L"A", L"1", L"", L"1", L"", L"0"}, {L"B"}}},
        {"constant value without text",
         search_constants,
         constant(L"B", integer(vt_dispatch, 0), L"help", 2),
         {{L"A", L"1", L"", L"1", L"", L"0"}, {L"B"}}},
        {"constant help",
         search_constants,
         without(value, &D::help_text),
         {{L"A", L"1", L"", L"1", L"", L"0"}, {L"B", L"5"}}},
    };
    for (const auto& c : cases) {
        Catalogue catalogue;
        auto& hits =
            c.kind == search_constants ? catalogue.type().constants : catalogue.type().members;
        // The failing hit stands between two good ones: A shows that earlier rows survive, C that
        // nothing is listed after the failure.
        hits = {c.kind == search_constants ? constant(L"A", integer(vt_i4, 1), L"", 1)
                                           : method(L"A", INVOKE_FUNC, {}, scalar(vt_void), L"", 1),
                c.failing,
                c.kind == search_constants
                    ? constant(L"C", integer(vt_i4, 1), L"", 3)
                    : method(L"C", INVOKE_FUNC, {}, scalar(vt_void), L"", 3)};
        EXPECT_TRUE(catalogue.list(c.kind)) << c.note;
        // Picks the list that the failing hit belongs to. For property cases this is not the list
        // holding A, which is a method, so their expected rows start with B.
        const auto& list = c.kind == search_constants                 ? catalogue.constants
                           : c.failing.hit.invoke_kind == INVOKE_FUNC ? catalogue.methods
                                                                      : catalogue.properties;
        EXPECT_EQ(list.rows, c.expected) << c.note;
        // Two fetches, for A and B: the listing stops at the failure and does not go on to C.
        EXPECT_EQ(calls_of(catalogue.reader, L"member_detail").size(), 2u) << c.note;
    }
}

TEST(ListMembers, HitsNotToBeHadListNothing) {
    Catalogue catalogue;
    catalogue.type().members = {method(L"A", INVOKE_FUNC, {}, scalar(vt_void), L"", 1)};
    // The search can still be made; only fetching its hits fails, so the failure arises inside
    // list_members and list() returns true.
    catalogue.reader.files[L"lib"].fail.find_members.insert({L"T", search_members});
    EXPECT_TRUE(catalogue.list(search_members));
    // A is a valid method, so an empty list here comes from the failed fetch and not from a lack
    // of hits.
    EXPECT_TRUE(catalogue.methods.rows.empty());
}

}  // namespace
}  // namespace tessaline::test
