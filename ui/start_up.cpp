#include "ui/start_up.h"

#include <initializer_list>
#include <span>
#include <string>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "tessaline_version.h"
#include "ui/member_lists.h"
#include "ui/selection.h"

namespace tessaline::ui {

namespace {

// Widths are fractions of a list's width read now.
void prepare_member_list(platform::ListModel& list, float list_width, std::span<const MemberColumn> columns) {
    list.visible = false;
    for (const auto& column : columns)
        list.columns.push_back({column.caption, static_cast<float>(column.fraction * list_width)});
    list.label_edit = false;
    list.report_view = true;
}

}  // namespace

Text version_text() {
    return std::to_wstring(TESSALINE_VERSION_MAJOR) + L"." + std::to_wstring(TESSALINE_VERSION_MINOR);
}

void Form_Load(MainWindow& window) {
    window.label_info.caption = window.label_info.caption + L" (V" + version_text() + L")";

    window.list_collect.visible = false;
    for (const wchar_t* caption :
         {L"CLSID", L"ProgID", L"Server", L"Type", L"Description", L"File", L"TypeLib"})
        window.list_collect.columns.push_back({caption, 0});

    window.label_nolist.visible = false;

    for (const auto& plan : member_lists())
        prepare_member_list(window.*plan.list, (window.*plan.width_from).geometry.width, plan.columns);

    catalogue::scan_registry(window.services.registry, window.table);
    catalogue::mark_groups(window.table);

    window.TreeView.label_edit = false;
    window.TreeView.lines_at_root = true;

    // Selecting the option button raises its click.
    window.button_progid.value = true;
    window.button_description.value = false;
    button_progid_Click(window);
}

void place_window(MainWindow& window, float outer_width, float outer_height, float screen_width,
                  float screen_height) {
    window.Hauptform.geometry.top = (screen_height - outer_height) / 3;
    window.Hauptform.geometry.left = (screen_width - outer_width) / 2;
}

void keep_reachable(MainWindow& window, float outer_width, float outer_height,
                    const platform::Geometry& work_area) {
    if (outer_width <= work_area.width && outer_height <= work_area.height) return;
    window.Hauptform.geometry.left = work_area.left;
    window.Hauptform.geometry.top = work_area.top;
}

void build_class_tree(MainWindow& window) {
    const auto grouping =
        window.button_progid.value ? catalogue::Grouping::progid : catalogue::Grouping::description;
    // The node handed on becomes the tree's selection, so that the box and "now" act on
    // the class that is shown.
    bool handed = false;
    catalogue::build_tree(
        window.table, window.TreeView, grouping,
        [&window, &handed](platform::NodeId node) {
            handed = true;
            window.TreeView.selected = node;
            TreeView_NodeClick(window, node);
        },
        window.text_find.caption);
    // Nothing found: the class shown before has no node any more.
    if (!handed) show_nothing(window);
}

void button_progid_Click(MainWindow& window) { build_class_tree(window); }
void button_description_Click(MainWindow& window) { build_class_tree(window); }

void button_progid_MouseUp(MainWindow& window) { window.focus_request = &window.TreeView; }
void button_description_MouseUp(MainWindow& window) { window.focus_request = &window.TreeView; }

}  // namespace tessaline::ui
