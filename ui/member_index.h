#pragma once
// The member index: every class's rows as its inspection lists them with Constants ticked,
// and the matching of the find box's member forms over them. Because the rows are those
// that inspection listed, a class is found exactly when opening it would show a match.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "catalogue/class_table.h"
#include "platform/text.h"
#include "ui/find_query.h"

namespace tessaline::ui {

struct MainWindow;

// The member lists, in the order they stack.
enum class IndexedList { constant, property, method, event };

// One row as its list shows it after an inspection with Constants ticked: the row's column
// texts in the list's column order.
struct IndexedRow {
    IndexedList list;
    std::vector<Text> columns;
};

// The rows that inspecting the shown class listed, in the lists' order.
std::vector<IndexedRow> rows_of_inspection(const MainWindow& window);

// What matching reads of one row, taken from its texts once. Names and types are folded.
Text row_name(IndexedList list, const std::vector<Text>& columns);
// Property: its Type column and its parameters' types; method and event: the result and
// parameter types of the declaration. "?" (a type that could not be named) is none.
std::vector<Text> row_types(IndexedList list, const std::vector<Text>& columns);
// A constant whose Value column shows a whole number.
std::optional<std::int64_t> row_value(IndexedList list, const std::vector<Text>& columns);

// True when the row matches the member form; never for a plain query or one with a problem.
bool row_matches(const FindQuery& query, IndexedList list, const std::vector<Text>& columns);

// One class's rows and what matching reads of them, ready for a pass over every class.
struct IndexedClass {
    Text key;                           // the class record's record_key
    std::vector<IndexedRow> rows;
    Text names;                         // every row's folded name followed by '\n'
    std::vector<std::uint32_t> types;   // ids of the types its rows name; sorted, unique
    std::vector<std::int64_t> values;   // its constants' values; sorted, unique
};

// Every class's rows, keyed by the class record's record_key. Classes not yet indexed are
// simply absent; a class whose library could not be read is present with no rows.
struct MemberIndex {
    std::vector<IndexedClass> classes;                 // in the order first indexed
    std::unordered_map<Text, std::size_t> positions;   // record key -> position in classes
    std::vector<Text> type_names;                      // folded, by id
    std::unordered_map<Text, std::uint32_t> type_ids;  // folded name -> id
    // Folded name without its library prefix -> the ids of the names that end so, so that
    // a type form looks at those only.
    std::unordered_map<Text, std::vector<std::uint32_t>> types_by_tail;
    // Libraries the indexing could not read (refused, crashed or hung its helper).
    std::size_t unreadable_libraries = 0;
    // The position in `classes` of each record of the window's table (no_class: not
    // indexed), so that a keystroke looks up no key; align_with_table places the classes
    // added since it last ran.
    static constexpr std::size_t no_class = static_cast<std::size_t>(-1);
    std::vector<std::size_t> of_record;
    std::size_t aligned = 0;
    std::uint64_t aligned_table = 0;  // the table's generation of_record was made for
};

// Adds the class's rows, or replaces those it had.
void set_class_rows(MemberIndex& index, const Text& record_key, std::vector<IndexedRow> rows);
// The class's entry; null when it is not indexed.
const IndexedClass* indexed_class(const MemberIndex& index, const Text& record_key);
// Brings of_record up to date with the table: the classes added since, or all of them anew
// when the table has changed (during a start-up in slices).
void align_with_table(MemberIndex& index, const catalogue::ClassTable& table);

// A member form prepared for one pass over the index (one keystroke).
struct MemberMatcher {
    FindQuery query;
    std::vector<bool> type_matches;  // by type id, for the type form
};
MemberMatcher prepare_matcher(const MemberIndex& index, const FindQuery& query);

// True when one of the class's rows matches.
bool class_matches(const MemberMatcher& matcher, const IndexedClass& indexed);
// The same by record key; false for a class not indexed.
bool class_found(const MemberIndex& index, const MemberMatcher& matcher, const Text& record_key);
// The same for a record of the aligned table (align_with_table), by its position there.
bool record_found(const MemberIndex& index, const MemberMatcher& matcher, std::size_t record);

}  // namespace tessaline::ui
