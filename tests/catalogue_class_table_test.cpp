/*
 * Checks how a class table is filled, marked, sorted and searched, on small tables written out by
 * hand. Entries pass through add_record into a ClassTable, mark_groups or sort_by_progid changes
 * that table in place, and the outcome is read back from its records. The marking cases compare
 * whole tables as text, so order and marks both count; the other two tests require that a key
 * still finds its record after sorting has moved it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue/class_table.h"

namespace tessaline::catalogue {
namespace {

struct Entry {
    Text progid;
    Text clsid;
};

// ClassRecord takes the CLSID before the ProgID, the reverse of Entry. Server and Type start
// empty, so anything the tests see in them was put there by mark_groups. The result of add_record
// is dropped: a repeated pair of CLSID and ProgID would leave fewer records than entries.
ClassTable table_of(const std::vector<Entry>& entries) {
    ClassTable table;
    for (const auto& e : entries) add_record(table, ClassRecord{e.clsid, e.progid, {}, {}, {}, {}, {}});
    return table;
}

// One line per record: ProgID, Server and Type.
std::vector<std::string> marks(const ClassTable& table) {
    std::vector<std::string> lines;
    for (const auto& r : table.records) lines.push_back(to_utf8(r.progid + L" [" + r.server + L"|" + r.type + L"]"));
    return lines;
}

TEST(MarkGroups, SortsAndMarksHeads) {
    struct Case {
        const char* note;
        std::vector<Entry> scanned;
        std::vector<std::string> expected;
    };
    // Server is the text before the first dot and Type the rest, as C.D.E gives C and D.E; a
    // secondary record has both empty. Comparison is with the latest head only: A.B of X is a
    // head, A.B.1 of Y becomes the next, and A.B.2 of X is then held against A.B.1, so it is a
    // head too although it extends A.B.
    const Case cases[] = {
        {"versioned ProgID after its head is secondary", {{L"A.B.1", L"X"}, {L"A.B", L"X"}},
         {"A.B [A|B]", "A.B.1 [|]"}},
        {"prefix test ignores case", {{L"A.B", L"X"}, {L"a.b.1", L"X"}}, {"A.B [A|B]", "a.b.1 [|]"}},
        {"CLSID compares exactly", {{L"A.B", L"{x}"}, {L"A.B.1", L"{X}"}}, {"A.B [A|B]", "A.B.1 [A|B.1]"}},
        {"other class extending the ProgID is a head", {{L"A.B", L"X"}, {L"A.B.2", L"Y"}},
         {"A.B [A|B]", "A.B.2 [A|B.2]"}},
        {"same class, no extension", {{L"A.C", L"X"}, {L"A.B", L"X"}}, {"A.B [A|B]", "A.C [A|C]"}},
        {"a head is compared, not the record before", {{L"A.B", L"X"}, {L"A.B.1", L"Y"}, {L"A.B.2", L"X"}},
         {"A.B [A|B]", "A.B.1 [A|B.1]", "A.B.2 [A|B.2]"}},
        {"a head collects every extension of its class", {{L"A.B.2", L"X"}, {L"A.B.1", L"X"}, {L"A.B", L"X"}},
         {"A.B [A|B]", "A.B.1 [|]", "A.B.2 [|]"}},
        {"no dot, trailing dot, several dots, leading dot",
         {{L"A", L"1"}, {L"B.", L"2"}, {L"C.D.E", L"3"}, {L".F", L"4"}},
         {".F [|F]", "A [A|]", "B. [B|]", "C.D.E [C|D.E]"}},
        {"a later ProgID of the class that does not extend the head",
         {{L"A.BC", L"X"}, {L"A.BC.1", L"X"}, {L"A.Bd", L"X"}},
         {"A.BC [A|BC]", "A.BC.1 [|]", "A.Bd [A|Bd]"}},
        {"empty table", {}, {}},
    };
    for (const auto& c : cases) {
        auto table = table_of(c.scanned);
        mark_groups(table);
        EXPECT_EQ(marks(table), c.expected) << c.note;
    }
}

TEST(ClassTable, KeysIdentifyRecordsBeforeAndAfterSorting) {
    auto table = table_of({{L"Z.Z", L"{1}"}, {L"A.A", L"{2}"}});
    EXPECT_EQ(record_key(table.records[0]), L"{1}Z.Z");
    // A key already present is not added again.
    EXPECT_FALSE(add_record(table, ClassRecord{L"{1}", L"Z.Z", {}, {}, L"other", {}, {}}));
    EXPECT_EQ(table.records.size(), 2u);
    // The records change places here, {1}Z.Z going from first to second, so what the keys lead to
    // must be brought up to date with them.
    sort_by_progid(table);
    const struct {
        Text key;
        const wchar_t* progid;  // null: not found
    } lookups[] = {{L"{1}Z.Z", L"Z.Z"}, {L"{2}A.A", L"A.A"}, {L"{2}a.a", nullptr}, {L"", nullptr}};
    for (const auto& l : lookups) {
        const auto* found = find_record(table, l.key);
        EXPECT_EQ(found ? found->progid : L"(none)", l.progid ? l.progid : L"(none)") << to_utf8(l.key);
    }
    EXPECT_EQ(table.records.front().progid, L"A.A");
}

TEST(ClassTable, SortByProgidFollowsTheTextOrder) {
    const std::vector<std::vector<Text>> cases = {
        {L"b.x", L"A.y", L"a.Y", L"_z", L"B.x", L"a", L"A", L"\u00e9.1", L"\u00c9.1", L"E.1", L"a.y"},
        {L"A.B", L"A.B.1", L"A.C"},  // sorted already
        {L"Z", L"Y", L"X"},
    };
    for (const auto& progids : cases) {
        ClassTable table;
        for (std::size_t i = 0; i < progids.size(); ++i)
            add_record(table, ClassRecord{std::to_wstring(i), progids[i], {}, {}, {}, {}, {}});
        sort_by_progid(table);
        // The sort is stable, so ProgIDs that text_less ranks equal must keep their order of
        // adding in sort_by_progid too.
        auto expected = progids;
        std::stable_sort(expected.begin(), expected.end(), text_less);
        std::vector<Text> actual;
        for (const auto& r : table.records) {
            actual.push_back(r.progid);
            EXPECT_EQ(find_record(table, record_key(r)), &r) << "index follows the record " << to_utf8(r.progid);
        }
        EXPECT_EQ(actual, expected) << to_utf8(progids.front());
    }
}

}  // namespace
}  // namespace tessaline::catalogue
