#pragma once
// The find box's member forms in the window: the tree narrowed to the classes whose rows
// match, and the matching rows selected when such a class is shown.
#include <functional>
#include <vector>

#include "catalogue/class_table.h"
#include "catalogue/class_tree.h"
#include "ui/main_window.h"

namespace tessaline::ui {

// The find box's tooltip from its query and the index's count of libraries it could not
// read; after either changes.
void update_find_tooltip(MainWindow& window);

// True when the window's find query is a member form (one that may find something or not).
bool finds_members(const MainWindow& window);

// The tree of the indexed classes that the member form finds, every group expanded; the
// first node goes to on_first as a find by text hands it.
void build_member_tree(MainWindow& window, catalogue::Grouping grouping,
                       const std::function<void(platform::NodeId)>& on_first);

// Before a class is inspected: ticks Constants when it is found by a constant of its rows,
// so that the match can be seen; unticks it again for a class without one when it was the
// find that ticked it. A click of the user's on Constants is left as it is.
void prepare_found_class(MainWindow& window, const catalogue::ClassRecord& record);
// After the inspection: the matching rows of each list are selected, the first in view.
void mark_found_rows(MainWindow& window);

// The rows that inspecting the record lists as the window does it with Constants ticked,
// for the index. Leaves the record shown and the check box ticked.
std::vector<IndexedRow> inspect_for_index(MainWindow& window, const catalogue::ClassRecord& record);
// Indexes every class the tree shows (every group head), one after the other, in this
// process; afterwards the window shows nothing and the check box is as it was.
void index_classes(MainWindow& window);

// New rows arrived in the index: the tree is narrowed anew, the user's selected node stays
// selected and shown as it is. When it is found no more, or nothing was found before, the
// first found class is shown; without show_first_found nothing is selected instead, so that
// nothing is inspected: the window's background indexing, whose messages must not wait
// behind an inspection the user did not ask for. Nothing for the plain form.
void refresh_find(MainWindow& window, bool show_first_found = true);

}  // namespace tessaline::ui
