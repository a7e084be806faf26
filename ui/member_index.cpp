/*
 * Turns the rows of inspected classes into an index and answers the find box's member queries from
 * it. set_class_rows condenses a class's rows into joined names, type ids and values, which
 * class_matches tests without going through the rows again; row_matches applies the same rules to
 * a single row. For a whole tree, align_with_table has to run before record_found, and
 * prepare_matcher settles once which type ids match. Names and types are folded before they are
 * stored, and the comparisons expect the query's text folded too.
 */
#include "ui/member_index.h"

#include <algorithm>

#include "ui/main_window.h"
#include "ui/member_lists.h"

namespace tessaline::ui {
namespace {

const Text& column(const std::vector<Text>& columns, std::size_t index) {
    // Static because a reference to it is returned and has to outlive the call.
    static const Text empty;
    return index < columns.size() ? columns[index] : empty;
}

// The types a declaration names: the word after each " As " outside its string defaults,
// from its parameter list on (so that a member named "As" is no type).
void add_declared_types(const Text& text, std::vector<Text>& types) {
    // "(Name As String, Count As Long) As Boolean" yields String, Long and Boolean.
    const auto open = text.find(L'(');
    if (open == Text::npos) return;
    bool quoted = false;
    for (std::size_t i = open; i < text.size(); ++i) {
        if (text[i] == L'"') quoted = !quoted;  // a doubled quotation mark turns it twice
        if (quoted || text.compare(i, 4, L" As ") != 0) continue;
        const auto start = i + 4;
        const auto end = std::min(text.find_first_of(L" ,)]", start), text.size());
        if (end > start) types.push_back(text.substr(start, end - start));
        // The loop's increment then lands on the character that ended the type, which may itself
        // be the blank that begins the next " As ".
        i = end - 1;
    }
}

bool is_decimal(const Text& text) {
    // One leading minus is allowed, but a digit has to follow: "" and "-" are no numbers.
    const std::size_t first = text.starts_with(L'-') ? 1 : 0;
    return text.size() > first && std::all_of(text.begin() + static_cast<std::ptrdiff_t>(first), text.end(),
                                              [](wchar_t c) { return c >= L'0' && c <= L'9'; });
}

// The part after the last ".", and the part before it (empty without one).
std::pair<std::wstring_view, std::wstring_view> prefix_and_tail(const Text& name) {
    const auto dot = name.rfind(L'.');
    if (dot == Text::npos) return {{}, name};
    // Both parts are views into name, so they are valid only as long as the caller's string is.
    const std::wstring_view view(name);
    return {view.substr(0, dot), view.substr(dot + 1)};
}

// Folded names: equal, or equal after their library prefixes where only one has one.
bool type_name_matches(const Text& type, const Text& query) {
    // "STDOLE.FONT" matches "FONT" either way round, but "A.FONT" does not match "B.FONT".
    if (type == query) return true;
    const auto [type_prefix, type_tail] = prefix_and_tail(type);
    const auto [query_prefix, query_tail] = prefix_and_tail(query);
    return type_tail == query_tail && (type_prefix.empty() || query_prefix.empty());
}

std::uint32_t type_id(MemberIndex& index, const Text& folded) {
    // An id is the name's position in type_names, so the size before the push is the next id. The
    // name is also filed under its tail, where prepare_matcher looks for candidates.
    const auto [at, added] = index.type_ids.try_emplace(folded, static_cast<std::uint32_t>(index.type_names.size()));
    if (added) {
        index.type_names.push_back(folded);
        index.types_by_tail[Text(prefix_and_tail(folded).second)].push_back(at->second);
    }
    return at->second;
}

template <typename T>
void sort_unique(std::vector<T>& values) {
    // std::unique drops only equal neighbours, so the sort has to come first. class_matches also
    // relies on the order for its binary search in values.
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
}

}  // namespace

std::vector<IndexedRow> rows_of_inspection(const MainWindow& window) {
    std::vector<IndexedRow> rows;
    for (std::size_t kind = 0; kind < member_lists().size(); ++kind) {
        const auto& list = window.*member_lists()[kind].list;
        for (const auto& row : list.rows) {
            // Only the columns the list shows: a constant's literal column is the dump's.
            IndexedRow indexed{static_cast<IndexedList>(kind), {}};
            for (std::size_t c = 0; c < list.columns.size(); ++c) indexed.columns.push_back(platform::cell(row, c));
            rows.push_back(std::move(indexed));
        }
    }
    return rows;
}

Text row_name(IndexedList list, const std::vector<Text>& columns) {
    Text name = column(columns, 0);
    // A property with parameters shows them after its name.
    if (list == IndexedList::property) name = name.substr(0, name.find(L" ("));
    return fold_upper(name);
}

std::vector<Text> row_types(IndexedList list, const std::vector<Text>& columns) {
    std::vector<Text> types;
    if (list == IndexedList::constant) return types;
    if (list == IndexedList::property) {
        // A property has its type in column 1 and its parameters in column 0; methods and events
        // have the whole declaration in column 1.
        Text type = column(columns, 1);
        if (type.starts_with(L"As ")) type.erase(0, 3);  // an array of the type
        if (!type.empty()) types.push_back(type);
        add_declared_types(column(columns, 0), types);
    } else {
        add_declared_types(column(columns, 1), types);
    }
    std::erase(types, Text(L"?"));
    for (auto& type : types) type = fold_upper(type);
    return types;
}

std::optional<std::int64_t> row_value(IndexedList list, const std::vector<Text>& columns) {
    if (list != IndexedList::constant) return std::nullopt;
    // "16 (&H10)" is cut to "16" and gives 16. A text that is not a plain decimal number gives no
    // value.
    const Text& shown = column(columns, 1);
    // A value outside 0 to 15 is shown with its hexadecimal form after it.
    const Text number = shown.substr(0, shown.find(L" (&H"));
    if (!is_decimal(number)) return std::nullopt;
    return read_basic_integer(number);
}

bool row_matches(const FindQuery& query, IndexedList list, const std::vector<Text>& columns) {
    if (!query.problem.empty()) return false;
    switch (query.form) {
        case FindForm::name: return row_name(list, columns).find(query.text) != Text::npos;
        case FindForm::type: {
            const auto types = row_types(list, columns);
            return std::any_of(types.begin(), types.end(),
                               [&](const Text& type) { return type_name_matches(type, query.text); });
        }
        // A row without a number gives an empty optional, which equals no number.
        case FindForm::value: return row_value(list, columns) == query.value;
        case FindForm::plain: return false;
    }
    return false;
}

// Adds a class, or replaces the entry that has the same key. A replaced class keeps its position,
// so the positions stored in of_record stay right; a new one goes to the end, where
// align_with_table picks it up.
void set_class_rows(MemberIndex& index, const Text& record_key, std::vector<IndexedRow> rows) {
    IndexedClass indexed;
    for (const auto& row : rows) {
        indexed.names += row_name(row.list, row.columns);
        indexed.names += L'\n';
        for (const auto& type : row_types(row.list, row.columns)) indexed.types.push_back(type_id(index, type));
        if (const auto value = row_value(row.list, row.columns)) indexed.values.push_back(*value);
    }
    sort_unique(indexed.types);
    sort_unique(indexed.values);
    // Moved only now, since the loop above still reads the rows.
    indexed.rows = std::move(rows);
    indexed.key = record_key;
    const auto [at, added] = index.positions.try_emplace(record_key, index.classes.size());
    if (added)
        index.classes.push_back(std::move(indexed));
    else
        index.classes[at->second] = std::move(indexed);
}

// The pointer leads into index.classes, so it must not be kept across a set_class_rows, which may
// reallocate the vector.
const IndexedClass* indexed_class(const MemberIndex& index, const Text& record_key) {
    const auto at = index.positions.find(record_key);
    return at == index.positions.end() ? nullptr : &index.classes[at->second];
}

void align_with_table(MemberIndex& index, const catalogue::ClassTable& table) {
    // A changed table makes all stored positions stale, so every class is placed again. Otherwise
    // the loop goes on from index.aligned: with 300 classes placed and 5 added since, only those 5
    // are looked up.
    if (index.of_record.size() != table.records.size() || index.aligned_table != table.generation) {
        index.of_record.assign(table.records.size(), MemberIndex::no_class);
        index.aligned = 0;
        index.aligned_table = table.generation;
    }
    for (; index.aligned < index.classes.size(); ++index.aligned) {
        // A key the table does not hold is a class of no record: nothing to place.
        const auto record = table.by_key.find(index.classes[index.aligned].key);
        if (record != table.by_key.end()) index.of_record[record->second] = index.aligned;
    }
}

MemberMatcher prepare_matcher(const MemberIndex& index, const FindQuery& query) {
    MemberMatcher matcher{query, {}};
    if (query.form == FindForm::type && query.problem.empty()) {
        // One flag for each type id, all false at first. Names can match only if their tails are
        // equal, so comparing the ids filed under the query's tail is enough. For the other forms
        // the vector stays empty.
        matcher.type_matches.resize(index.type_names.size());
        const auto same_tail = index.types_by_tail.find(Text(prefix_and_tail(query.text).second));
        if (same_tail != index.types_by_tail.end())
            for (const auto id : same_tail->second)
                matcher.type_matches[id] = type_name_matches(index.type_names[id], query.text);
    }
    return matcher;
}

bool class_matches(const MemberMatcher& matcher, const IndexedClass& indexed) {
    const auto& query = matcher.query;
    if (!query.problem.empty()) return false;
    switch (query.form) {
        case FindForm::name:
            // The names are joined by line feeds, which no name holds and the box cannot.
            return !indexed.names.empty() && query.text.find(L'\n') == Text::npos &&
                   indexed.names.find(query.text) != Text::npos;
        case FindForm::type:
            return std::any_of(indexed.types.begin(), indexed.types.end(), [&](std::uint32_t id) {
                // An id given out after the matcher was prepared lies past its flags and counts as
                // no match.
                return id < matcher.type_matches.size() && matcher.type_matches[id];
            });
        case FindForm::value:
            return std::binary_search(indexed.values.begin(), indexed.values.end(), query.value);
        case FindForm::plain: return false;
    }
    return false;
}

// Looks the class up by its key, so unlike record_found it does not depend on align_with_table.
bool class_found(const MemberIndex& index, const MemberMatcher& matcher, const Text& record_key) {
    const auto* indexed = indexed_class(index, record_key);
    return indexed && class_matches(matcher, *indexed);
}

bool record_found(const MemberIndex& index, const MemberMatcher& matcher, std::size_t record) {
    // A record past the end of of_record is treated like one whose class is not indexed: not
    // found.
    const auto position = record < index.of_record.size() ? index.of_record[record] : MemberIndex::no_class;
    return position != MemberIndex::no_class && class_matches(matcher, index.classes[position]);
}

}  // namespace tessaline::ui
