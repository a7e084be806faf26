/*
 * Applies the find query's member forms to the window and fills the index they search. The tree is
 * built from the classes whose indexed rows match; when one of them is shown, Constants is ticked
 * if a constant matched, and the matching rows are selected. Indexing goes through the same
 * select_record as a display does, so it sets the query and the check box aside for each class and
 * puts them back.
 */
#include "ui/member_find.h"

#include <algorithm>
#include <utility>

#include "ui/member_lists.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::ui {

void update_find_tooltip(MainWindow& window) {
    window.text_find.tooltip = find_tooltip(window.find_query, window.member_index.unreadable_libraries);
}

bool finds_members(const MainWindow& window) { return window.find_query.form != FindForm::plain; }

void build_member_tree(MainWindow& window, catalogue::Grouping grouping,
                       const std::function<void(platform::NodeId)>& on_first) {
    // record_found goes by a record's position in the table, so the index has to be aligned with
    // the table first. The position comes from the record's address, which requires build_tree to
    // hand over elements of table.records and not copies.
    align_with_table(window.member_index, window.table);
    const auto matcher = prepare_matcher(window.member_index, window.find_query);
    const auto& index = window.member_index;
    const auto* records = window.table.records.data();
    catalogue::build_tree(window.table, window.TreeView, grouping, on_first,
                          [&index, &matcher, records](const catalogue::ClassRecord& record) {
                              return record_found(index, matcher, static_cast<std::size_t>(&record - records));
                          });
}

void prepare_found_class(MainWindow& window, const catalogue::ClassRecord& record) {
    if (window.constants_chosen) return;
    bool constant_matched = false;
    if (finds_members(window))
        if (const auto* indexed = indexed_class(window.member_index, catalogue::record_key(record)))
            constant_matched = std::any_of(indexed->rows.begin(), indexed->rows.end(), [&](const IndexedRow& row) {
                return row.list == IndexedList::constant && row_matches(window.find_query, row.list, row.columns);
            });
    auto& box = window.check_constant.value;
    if (constant_matched && box != platform::CheckState::ticked) {
        box = platform::CheckState::ticked;
        window.constants_ticked_by_find = true;
    } else if (!constant_matched && window.constants_ticked_by_find) {
        // Ticked for the class shown before only: the user's own state comes back.
        box = platform::CheckState::unticked;
        window.constants_ticked_by_find = false;
    }
}

void mark_found_rows(MainWindow& window) {
    if (!finds_members(window)) return;
    // The position in member_lists() doubles as the IndexedList value, so both have to keep the
    // same order.
    for (std::size_t kind = 0; kind < member_lists().size(); ++kind) {
        auto& list = window.*member_lists()[kind].list;
        list.selected_rows.clear();
        for (std::size_t row = 0; row < list.rows.size(); ++row)
            if (row_matches(window.find_query, static_cast<IndexedList>(kind), list.rows[row]))
                list.selected_rows.push_back(row);
    }
}

std::vector<IndexedRow> inspect_for_index(MainWindow& window, const catalogue::ClassRecord& record) {
    // A member query of the box would select rows and tick on its own: the index sees plain
    // rows, Constants ticked.
    const FindQuery query = std::exchange(window.find_query, FindQuery{});
    window.check_constant.value = platform::CheckState::ticked;
    // With the query emptied no constant matches, and prepare_found_class would untick the box if
    // an earlier find had ticked it. This flag makes it return first.
    window.constants_chosen = true;
    select_record(window, record);
    window.constants_chosen = false;
    window.find_query = query;
    return rows_of_inspection(window);
}

void index_classes(MainWindow& window) {
    const auto constants = window.check_constant.value;
    // A record without a server gets no entry in the index, so no member form finds it.
    for (const auto& record : window.table.records)
        if (!record.server.empty())
            set_class_rows(window.member_index, catalogue::record_key(record), inspect_for_index(window, record));
    // Each inspection leaves the box ticked, so the state saved before the loop is restored here.
    window.check_constant.value = constants;
    show_nothing(window);
}

void refresh_find(MainWindow& window, bool show_first_found) {
    if (finds_members(window)) rebuild_class_tree_keeping_selection(window, show_first_found);
}

}  // namespace tessaline::ui
