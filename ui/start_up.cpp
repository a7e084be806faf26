#include "ui/start_up.h"

#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "tessaline_version.h"
#include "ui/member_find.h"
#include "ui/member_lists.h"
#include "ui/opened_files.h"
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

void prepare_member_lists(MainWindow& window) {
    for (const auto& plan : member_lists())
        prepare_member_list(window.*plan.list, (window.*plan.width_from).geometry.width, plan.columns);
}

Text version_text() {
    return std::to_wstring(TESSALINE_VERSION_MAJOR) + L"." + std::to_wstring(TESSALINE_VERSION_MINOR);
}

void begin_form_load(MainWindow& window, const catalogue::RegistryScan& scan) {
    window.label_info.caption = window.label_info.caption + L" (V" + version_text() + L")";

    window.list_collect.visible = false;
    for (const wchar_t* caption :
         {L"CLSID", L"ProgID", L"Server", L"Type", L"Description", L"File", L"TypeLib"})
        window.list_collect.columns.push_back({caption, 0});

    window.label_nolist.visible = false;

    prepare_member_lists(window);

    window.TreeView.label_edit = false;
    window.TreeView.lines_at_root = true;
    // Selected from the first, so that a user's choice during the scan is kept.
    window.button_progid.value = true;
    window.button_description.value = false;

    window.label_scan.visible = true;
    window.progress_scan.visible = true;
    window.progress_scan.value = 0;
    window.progress_scan.maximum = scan.keys_counted();
}

bool read_registry_slice(MainWindow& window, catalogue::RegistryScan& scan, std::uint32_t keys) {
    const bool more = scan.read(window.table, keys);
    window.progress_scan.value = scan.keys_read();
    if (more) return true;
    window.label_scan.visible = false;
    window.progress_scan.visible = false;
    catalogue::mark_groups(window.table);
    // The selected option button's click builds the tree.
    if (window.button_description.value)
        button_description_Click(window);
    else
        button_progid_Click(window);
    return false;
}

void Form_Load(MainWindow& window) {
    catalogue::RegistryScan scan(window.services.registry);
    begin_form_load(window, scan);
    while (read_registry_slice(window, scan, std::numeric_limits<std::uint32_t>::max())) {
    }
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

namespace {

catalogue::Grouping grouping_of(const MainWindow& window) {
    return window.button_progid.value ? catalogue::Grouping::progid : catalogue::Grouping::description;
}

// The tree anew by the grouping and the find box; gives its first top-level node. A member
// form of the box narrows it by the index instead of the ProgIDs and descriptions.
std::optional<platform::NodeId> rebuild_tree(MainWindow& window) {
    std::optional<platform::NodeId> first;
    const auto on_first = [&first](platform::NodeId node) { first = node; };
    window.find_query = parse_find_query(window.text_find.caption);
    update_find_tooltip(window);
    if (finds_members(window))
        build_member_tree(window, grouping_of(window), on_first);
    else
        catalogue::build_tree(window.table, window.TreeView, grouping_of(window), on_first,
                              window.text_find.caption);
    // Files the user opened head the whole tree; a find looks at the registry's classes only.
    if (window.text_find.caption.empty() && !window.opened_files.empty()) {
        add_opened_files(window);
        if (!window.TreeView.roots.empty()) first = window.TreeView.roots.front();
    }
    return first;
}

// The node handed on becomes the tree's selection, so that the box and "now" act on the
// class that is shown. A filter shows the first class it leaves, not the group that holds
// it: the first group's first child.
void show_first(MainWindow& window, std::optional<platform::NodeId> first) {
    // Nothing found: the class shown before has no node any more.
    if (!first) {
        show_nothing(window);
        return;
    }
    const auto& children = window.TreeView.nodes[*first].children;
    const platform::NodeId node =
        window.text_find.caption.empty() || children.empty() ? *first : children.front();
    window.TreeView.selected = node;
    TreeView_NodeClick(window, node);
}

// What a selected node stands for: its key, and the key of the record it shows (empty for
// a group).
struct Standing {
    Text key;
    Text record;
};

Standing standing_of(const MainWindow& window, platform::NodeId node) {
    const auto* record = catalogue::resolve_node(window.table, window.TreeView, node);
    return {window.TreeView.nodes[node].key, record ? catalogue::record_key(*record) : Text()};
}

}  // namespace

void build_class_tree(MainWindow& window) { show_first(window, rebuild_tree(window)); }

void rebuild_class_tree_keeping_selection(MainWindow& window, bool show_first_instead) {
    auto& tree = window.TreeView;
    std::optional<Standing> before;
    if (tree.selected && *tree.selected < tree.nodes.size()) before = standing_of(window, *tree.selected);
    const auto first = rebuild_tree(window);
    const auto node = before ? platform::find_node(tree, before->key) : std::nullopt;
    // The same key may stand for another record in the new tree (a label that groups more
    // classes now): that node is not the one the user saw.
    if (!node || standing_of(window, *node).record != before->record) {
        if (show_first_instead) {
            show_first(window, first);
        } else {
            tree.selected.reset();
            if (before && !before->record.empty()) show_nothing(window);
        }
        return;
    }
    // Shown already: no new inspection, and the member lists keep the user's place.
    tree.selected = node;
    if (const auto parent = tree.nodes[*node].parent) tree.nodes[*parent].expanded = true;
}

void button_progid_Click(MainWindow& window) { build_class_tree(window); }
void button_description_Click(MainWindow& window) { build_class_tree(window); }

void button_progid_MouseUp(MainWindow& window) { window.focus_request = &window.TreeView; }
void button_description_MouseUp(MainWindow& window) { window.focus_request = &window.TreeView; }

}  // namespace tessaline::ui
