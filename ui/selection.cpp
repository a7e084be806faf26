#include "ui/selection.h"

#include "catalogue/class_tree.h"
#include "typeinfo/class_inspection.h"
#include "ui/history.h"
#include "ui/layout.h"
#include "ui/member_find.h"
#include "ui/member_lists.h"
#include "ui/opened_files.h"

namespace tessaline::ui {

namespace {

// Everything that belonged to the class shown before. Left alone: the check box, the
// grouping, the tree, class_override and the tooltips of label_file and picture_showclass.
void wipe(MainWindow& window) {
    for (auto* label : {&window.label_description, &window.label_progid, &window.label_classid,
                        &window.label_file})
        label->caption.clear();
    window.clip_text.clear();
    window.picture_clipboard.visible = false;
    window.label_subclass.visible = false;
    window.offered_class.clear();
    window.selected_member.reset();
    window.text_class.caption.clear();
    window.picture_showclass.visible = false;
    for (const auto& plan : member_lists()) {
        auto& list = window.*plan.list;
        list.visible = false;
        platform::clear_rows(list);
        list.sorted = false;
    }
    window.label_nolist.visible = false;
}

void show_record(MainWindow& window, const catalogue::ClassRecord& record) {
    window.label_description.caption = record.description;
    window.label_progid.caption = record.progid;
    window.label_classid.caption = record.clsid;
    window.label_file.caption = record.file;

    prepare_found_class(window, record);
    const Text class_override = window.class_override;
    auto& services = window.services;
    typeinfo::show_class(
        {services.reader, services.registry, services.variants, services.constants_kept},
        {{window.list_constant, window.list_property, window.list_method, window.list_event},
         window.label_file,
         window.label_subclass,
         window.check_constant.value,
         window.class_override,
         [&window] { arrange_lists(window); }},
        record.file, record.clsid, record.typelib);
    mark_found_rows(window);
    note_shown(window, catalogue::record_key(record), class_override);
}

// A class that going back showed outside the tree (narrowed by a find) is inspected again
// as it was shown, though no node is selected.
void reinspect_selected(MainWindow& window) {
    if (window.TreeView.selected) {
        TreeView_NodeClick(window, *window.TreeView.selected);
        return;
    }
    if (!window.history.shown) return;
    if (const auto* record = catalogue::find_record(window.table, window.history.shown->record))
        select_record(window, *record);
}

}  // namespace

void TreeView_NodeClick(MainWindow& window, platform::NodeId node) {
    wipe(window);
    const auto& tree = window.TreeView;
    // An opened file's node stands for a record of its own; a group node resolves to no
    // record, nor does a key or tag that is not in the table: nothing is shown.
    const auto* record = opened_record(window, node);
    if (!record && node < tree.nodes.size()) record = catalogue::resolve_node(window.table, tree, node);
    if (record)
        show_record(window, *record);
    else
        note_nothing_shown(window);
}

void select_record(MainWindow& window, const catalogue::ClassRecord& record) {
    wipe(window);
    show_record(window, record);
}

bool select_class(MainWindow& window, const std::function<bool(const catalogue::ClassRecord&)>& which) {
    auto& tree = window.TreeView;
    for (platform::NodeId node = 0; node < tree.nodes.size(); ++node) {
        if (!tree.nodes[node].children.empty() && !tree.nodes[node].parent) continue;  // a group
        const auto* record = opened_record(window, node);
        if (!record) record = catalogue::resolve_node(window.table, tree, node);
        if (!record || !which(*record)) continue;
        tree.selected = node;
        if (const auto parent = tree.nodes[node].parent) tree.nodes[*parent].expanded = true;
        TreeView_NodeClick(window, node);
        return true;
    }
    return false;
}

void show_nothing(MainWindow& window) {
    wipe(window);
    note_nothing_shown(window);
}

void check_constant_Click(MainWindow& window) {
    window.constants_ticked_by_find = false;
    window.constants_chosen = true;
    reinspect_selected(window);
    window.constants_chosen = false;
}

void check_constant_MouseUp(MainWindow& window) { window.focus_request = &window.TreeView; }

void command_class_Click(MainWindow& window) {
    window.class_override = window.text_class.caption;
    remember_inspection(window, [&window] { reinspect_selected(window); });
}

}  // namespace tessaline::ui
