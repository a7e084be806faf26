#include "ui/selection.h"

#include "catalogue/class_tree.h"
#include "typeinfo/class_inspection.h"
#include "ui/layout.h"
#include "ui/member_find.h"
#include "ui/member_lists.h"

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
    auto& services = window.services;
    typeinfo::show_class(
        {services.reader, services.registry, services.variants},
        {{window.list_constant, window.list_property, window.list_method, window.list_event},
         window.label_file,
         window.label_subclass,
         window.check_constant.value,
         window.class_override,
         [&window] { arrange_lists(window); }},
        record.file, record.clsid, record.typelib);
    mark_found_rows(window);
}

void reinspect_selected(MainWindow& window) {
    if (window.TreeView.selected) TreeView_NodeClick(window, *window.TreeView.selected);
}

}  // namespace

void TreeView_NodeClick(MainWindow& window, platform::NodeId node) {
    wipe(window);
    const auto& tree = window.TreeView;
    if (node >= tree.nodes.size()) return;
    const auto& tree_node = tree.nodes[node];
    if (!tree_node.children.empty() && !tree_node.parent) return;  // a group node
    // A key or tag that is not in the table resolves to no record: nothing is shown.
    if (const auto* record = catalogue::resolve_node(window.table, tree, node))
        show_record(window, *record);
}

void select_record(MainWindow& window, const catalogue::ClassRecord& record) {
    wipe(window);
    show_record(window, record);
}

void show_nothing(MainWindow& window) { wipe(window); }

void check_constant_Click(MainWindow& window) {
    window.constants_ticked_by_find = false;
    window.constants_chosen = true;
    reinspect_selected(window);
    window.constants_chosen = false;
}

void check_constant_MouseUp(MainWindow& window) { window.focus_request = &window.TreeView; }

void command_class_Click(MainWindow& window) {
    window.class_override = window.text_class.caption;
    reinspect_selected(window);
}

}  // namespace tessaline::ui
