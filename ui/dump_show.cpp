/*
 * Drives the window as a user would and writes what it then holds as text. select_for_show sets
 * the constants box and runs the selection, and dump_show then reads the labels and lists that
 * this filled, so the selection has to come first. dump_constants does both steps itself, but
 * writes only the constant rows.
 */
#include "ui/dump_show.h"

#include <cstddef>
#include <optional>

#include "catalogue/class_tree.h"
#include "ui/clip_text.h"
#include "ui/dump_text.h"
#include "ui/member_help.h"
#include "ui/member_lists.h"
#include "ui/selection.h"

namespace tessaline::ui {

namespace {

// The node that resolves to the record: its child node, or a top-level node without
// children whose tag names it.
std::optional<platform::NodeId> node_of(const MainWindow& window,
                                        const catalogue::ClassRecord& record) {
    const auto& tree = window.TreeView;
    // A node found by key counts only if it resolves to this very record. Records are compared by
    // address, so the caller must pass an element of window.table, not a copy.
    if (const auto child = platform::find_node(tree, catalogue::record_key(record));
        child && catalogue::resolve_node(window.table, tree, *child) == &record)
        return child;
    for (const auto root : tree.roots)
        if (catalogue::resolve_node(window.table, tree, root) == &record) return root;
    return std::nullopt;
}

std::string field(const Text& text) { return to_utf8(escape_field(text)); }

}  // namespace

const catalogue::ClassRecord* find_progid(const catalogue::ClassTable& table, const Text& progid) {
    const catalogue::ClassRecord* folded = nullptr;
    for (const auto& record : table.records) {
        if (record.progid == progid) return &record;
        // Keeps the first match that differs in case while the search for an exact one goes on:
        // with "A.B" before "a.b" in the table, "a.b" finds the second and "A.b" the first.
        if (!folded && equal_ignoring_case(record.progid, progid)) folded = &record;
    }
    return folded;
}

void select_for_show(MainWindow& window, const catalogue::ClassRecord& record,
                     const ShowOptions& options) {
    // Set before the selection runs below, and unticked explicitly so that an earlier tick does
    // not carry over.
    window.check_constant.value =
        options.constants ? platform::CheckState::ticked : platform::CheckState::unticked;
    const auto node = node_of(window, record);
    if (!node) {
        // Without a node there is no click to imitate, so the class name goes in as an override
        // before the record is selected directly.
        if (options.class_name) window.class_override = *options.class_name;
        select_record(window, record);
        return;
    }
    window.TreeView.selected = *node;
    if (options.class_name) {
        // The caption must be set before the click, the same order as in picture_showclass_Click.
        window.text_class.caption = *options.class_name;
        command_class_Click(window);
    } else {
        TreeView_NodeClick(window, *node);
    }
}

std::string dump_constants(MainWindow& window, const catalogue::ClassRecord& record,
                           const std::optional<Text>& class_name) {
    select_for_show(window, record, {true, class_name});
    std::string out;
    for (const auto& row : window.list_constant.rows) out += to_utf8(constant_line(row)) + "\n";
    return out;
}

std::string dump_show(MainWindow& window, ShownExtras extras) {
    std::string out;
    const auto detail = [&out](const platform::Label& caption, const Text& text) {
        out += field(caption.caption) + "\t" + field(text) + "\n";
    };
    detail(window.Label1, window.label_description.caption);
    detail(window.Label2, window.label_progid.caption);
    detail(window.Label3, window.label_classid.caption);
    detail(window.Label4, window.label_file.caption);
    out += "Tooltip:\t" + field(window.label_file.tooltip) + "\n";
    if (window.label_subclass.visible) out += field(window.label_subclass.caption) + "\n";

    // Tracks visible lists, not rows: a visible list without rows still writes its header and
    // counts as shown.
    bool any_shown = false;
    for (const auto& plan : member_lists()) {
        const platform::ListModel& list = window.*plan.list;
        if (!list.visible) continue;
        any_shown = true;
        out += "\n";
        for (std::size_t column = 0; column < list.columns.size(); ++column)
            out += (column ? "\t" : "") + field(list.columns[column].caption);
        out += "\n";
        for (std::size_t row = 0; row < list.rows.size(); ++row) {
            // Bounded by the list's own columns, so the cells kept past them, such as a constant's
            // literal or the help topic, stay out of the output.
            for (std::size_t column = 0; column < list.columns.size(); ++column)
                out += (column ? "\t" : "") + field(platform::cell(list.rows[row], column));
            if (extras.clips) {
                // The click composes this row's clip text and offered class in the window,
                // overwriting those of the row before, so both are read right after it. The last
                // row clicked stays the window's selected member.
                plan.item_click(window, row);
                out += "\t" + field(window.clip_text) + "\t" + field(window.offered_class);
            }
            if (extras.tips) out += "\t" + field(member_info_tip(list.rows[row]));
            out += "\n";
        }
    }
    // Why there is nothing, as label_file's tooltip says it in the window.
    if (!any_shown)
        out += "\n" + field(window.label_nolist.caption) + "\t" + field(window.label_file.tooltip) + "\n";
    return out;
}

}  // namespace tessaline::ui
