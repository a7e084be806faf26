#include "ui/history.h"

#include "catalogue/class_table.h"
#include "catalogue/class_tree.h"
#include "ui/main_window.h"
#include "ui/member_lists.h"
#include "ui/selection.h"

namespace tessaline::ui {

namespace {

// What the window shows, as an entry; only while it shows a class.
HistoryEntry snapshot(const MainWindow& window) {
    HistoryEntry entry;
    entry.record = window.history.shown->record;
    entry.class_override = window.history.shown->class_override;
    entry.constants = window.check_constant.value;
    entry.constants_ticked_by_find = window.constants_ticked_by_find;
    for (std::size_t kind = 0; kind < member_lists().size(); ++kind)
        entry.selected_rows[kind] = (window.*member_lists()[kind].list).selected_rows;
    entry.clicked = window.selected_member;
    return entry;
}

void push(History& history, HistoryEntry entry) {
    if (!history.entries.empty())
        history.entries.erase(history.entries.begin() + static_cast<std::ptrdiff_t>(history.position) + 1,
                              history.entries.end());
    history.entries.push_back(std::move(entry));
    if (history.entries.size() > history_limit) history.entries.erase(history.entries.begin());
    history.position = history.entries.size() - 1;
    history.at_entry = true;
}

// The node of the tree that stands for the record: a child by its key, a top-level node
// without children by its tag. None where the tree (narrowed by a find) does not hold it.
std::optional<platform::NodeId> node_of(const MainWindow& window, const Text& record) {
    const auto& tree = window.TreeView;
    const auto stands_for = [&](platform::NodeId node) {
        const auto* found = catalogue::resolve_node(window.table, tree, node);
        return found && catalogue::record_key(*found) == record;
    };
    if (const auto child = platform::find_node(tree, record); child && tree.nodes[*child].parent && stands_for(*child))
        return child;
    for (const auto root : tree.roots)
        if (tree.nodes[root].children.empty() && tree.nodes[root].tag == record && stands_for(root)) return root;
    return std::nullopt;
}

// Shows the entry as it was shown: the box as it stood (the find's own choice included), the
// class under its override, the rows selected and the row clicked, clicked again.
void show_entry(MainWindow& window, std::size_t index) {
    const HistoryEntry entry = window.history.entries[index];
    window.check_constant.value = entry.constants;
    window.constants_ticked_by_find = entry.constants_ticked_by_find;
    window.class_override = entry.class_override;
    // The box is the entry's: the find does not tick it again or untick it.
    window.constants_chosen = true;
    auto& tree = window.TreeView;
    if (const auto node = node_of(window, entry.record)) {
        tree.selected = node;
        if (const auto parent = tree.nodes[*node].parent) tree.nodes[*parent].expanded = true;
        TreeView_NodeClick(window, *node);
    } else if (const auto* record = catalogue::find_record(window.table, entry.record)) {
        // Not in the tree as it is now: shown as a jump shows a class, the tree selecting none.
        tree.selected.reset();
        select_record(window, *record);
    } else {
        show_nothing(window);
        window.class_override.clear();
    }
    window.constants_chosen = false;
    for (std::size_t kind = 0; kind < member_lists().size(); ++kind) {
        auto& list = window.*member_lists()[kind].list;
        list.selected_rows.clear();
        for (const auto row : entry.selected_rows[kind])
            if (row < list.rows.size()) list.selected_rows.push_back(row);
    }
    if (entry.clicked && entry.clicked->list < member_lists().size()) {
        const auto& plan = member_lists()[entry.clicked->list];
        auto& list = window.*plan.list;
        if (entry.clicked->row < list.rows.size()) {
            list.selected_rows = {entry.clicked->row};
            plan.item_click(window, entry.clicked->row);
        }
    }
    window.history.position = index;
    window.history.at_entry = true;
}

// The entry left keeps what it shows now (a row clicked since, Constants ticked).
void go_to(MainWindow& window, std::optional<std::size_t> index) {
    auto& history = window.history;
    if (!index || *index >= history.entries.size()) return;
    if (history.at_entry && history.shown) history.entries[history.position] = snapshot(window);
    show_entry(window, *index);
}

}  // namespace

void history_back(MainWindow& window) {
    const auto& history = window.history;
    if (history.entries.empty()) return;
    // Something else shown since the last entry: back is that entry.
    if (!history.at_entry) {
        go_to(window, history.position);
        return;
    }
    if (history.position > 0) go_to(window, history.position - 1);
}

void history_forward(MainWindow& window) {
    const auto& history = window.history;
    if (history.entries.empty()) return;
    go_to(window, history.position + 1);
}

void tree_node_chosen(MainWindow& window, platform::NodeId node) {
    remember_inspection(window, [&] { TreeView_NodeClick(window, node); });
}

void note_shown(MainWindow& window, const Text& record, const Text& class_override) {
    auto& history = window.history;
    ShownClass now{record, class_override};
    // The same class again (Constants ticked, a find that shows it first): still the entry.
    history.at_entry = history.at_entry && history.shown == now;
    history.shown = std::move(now);
}

void note_nothing_shown(MainWindow& window) {
    window.history.shown.reset();
    window.history.at_entry = false;
}

const Text& history_keys_hint() {
    static const Text hint = L"Alt+Left: back to the class shown before; Alt+Right: forward again";
    return hint;
}

void remember_shown(MainWindow& window) {
    auto& history = window.history;
    if (!history.shown) return;
    if (history.at_entry)
        history.entries[history.position] = snapshot(window);
    else
        push(history, snapshot(window));
}

}  // namespace tessaline::ui
