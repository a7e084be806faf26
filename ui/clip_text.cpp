#include "ui/clip_text.h"

#include <utility>

#include "typeinfo/member_catalogue.h"
#include "ui/dump_text.h"
#include "ui/history.h"
#include "ui/member_lists.h"
#include "ui/selection.h"

namespace tessaline::ui {

namespace {

const Text comment_lead = L"     ' ";
const Text returns = L") As ";

void append_comment(Text& clip, const Text& description) {
    if (!description.empty()) clip += comment_lead + description;
}

// The clicked row; null for an index past the list's end.
const platform::ListRow* clicked_row(const platform::ListModel& list, std::size_t row) {
    return row < list.rows.size() ? &list.rows[row] : nullptr;
}

void compose(MainWindow& window, Text clip, const Text& offered) {
    window.clip_text = std::move(clip);
    window.picture_clipboard.visible = true;
    offer_class(window, offered);
}

}  // namespace

void label_progid_Click(MainWindow& window) {
    window.clip_text = window.label_progid.caption;
    window.picture_clipboard.visible = true;
}

void label_classid_Click(MainWindow& window) {
    window.clip_text = window.label_classid.caption;
    window.picture_clipboard.visible = true;
}

// Columns: Constant, Value, Description.
void list_constant_ItemClick(MainWindow& window, std::size_t index) {
    const auto* row = clicked_row(window.list_constant, index);
    if (!row) return;
    window.selected_member = MemberRow{static_cast<std::size_t>(MemberListKind::constants), index};
    compose(window, constant_line(*row), {});
}

// Columns: Property, Type, Kind, Description.
void list_property_ItemClick(MainWindow& window, std::size_t index) {
    const auto* row = clicked_row(window.list_property, index);
    if (!row) return;
    window.selected_member = MemberRow{static_cast<std::size_t>(MemberListKind::properties), index};
    Text clip = L"." + platform::cell(*row, 0);
    append_comment(clip, platform::cell(*row, 3));
    compose(window, std::move(clip), platform::cell(*row, 1));
}

// Columns: Method, Declaration, Description.
void list_method_ItemClick(MainWindow& window, std::size_t index) {
    const auto* row = clicked_row(window.list_method, index);
    if (!row) return;
    window.selected_member = MemberRow{static_cast<std::size_t>(MemberListKind::methods), index};
    const Text& declaration = platform::cell(*row, 1);
    Text clip;
    if (declaration.starts_with(L"Sub "))
        clip = L"." + declaration.substr(4);
    else if (declaration.starts_with(L"Function "))
        clip = L"." + declaration.substr(9);
    else
        clip = declaration;
    // The reference keeps the parameter list's ")" and drops the return type.
    if (const auto at = clip.find(returns); at != Text::npos) clip.erase(at + 1);
    append_comment(clip, platform::cell(*row, 2));
    compose(window, std::move(clip), return_class(declaration));
}

// Columns: Event, Declaration, Description. A handler skeleton of two or three lines.
void list_event_ItemClick(MainWindow& window, std::size_t index) {
    const auto* row = clicked_row(window.list_event, index);
    if (!row) return;
    window.selected_member = MemberRow{static_cast<std::size_t>(MemberListKind::events), index};
    const Text& declaration = platform::cell(*row, 1);
    const Text& description = platform::cell(*row, 2);
    Text clip;
    if (!description.empty()) clip = L"' " + description + L"\r\n";
    // The first word is "Sub" or "Function"; a declaration without a blank is one word.
    clip += declaration + L"\r\n" + L"End " + declaration.substr(0, declaration.find(L' '));
    compose(window, std::move(clip), return_class(declaration));
}

namespace {

// The clipboard picture stays shown when the clipboard cannot be had, so that the user
// can try again; nothing is reported.
void copy_clip_text(MainWindow& window) {
    if (window.services.clipboard.replace_text(window.clip_text))
        window.picture_clipboard.visible = false;
}

}  // namespace

void picture_clipboard_Click(MainWindow& window) {
    copy_clip_text(window);
    window.focus_request = &window.TreeView;
}

// The key copies where the user is: the focus stays, and the next arrow key moves within
// the list it was pressed in.
void copy_key_pressed(MainWindow& window) {
    if (window.picture_clipboard.visible) copy_clip_text(window);
}

void picture_showclass_Click(MainWindow& window) {
    if (window.offered_class.empty()) return;
    window.text_class.caption = window.offered_class;
    command_class_Click(window);
}

void text_class_KeyPress(MainWindow& window, std::uint16_t key) {
    if (key == 13) command_class_Click(window);
}

Text constant_line(const platform::ListRow& row) {
    const Text& literal = platform::cell(row, typeinfo::literal_column);
    Text line = literal.empty()
                    ? L"' Const " + platform::cell(row, 0) + L" = " + escape_field(platform::cell(row, 1))
                    : L"Const " + platform::cell(row, 0) + L" = " + literal;
    append_comment(line, escape_field(platform::cell(row, 2)));
    return line;
}

Text return_class(const Text& declaration) {
    if (!declaration.starts_with(L"Function ")) return {};
    const auto at = declaration.rfind(returns);
    if (at == Text::npos) return {};
    return declaration.substr(at + returns.size());
}

void offer_class(MainWindow& window, const Text& name) {
    window.offered_class = name;
    if (!name.empty())
        window.picture_showclass.tooltip = L"Show class " + name + L" now\r\n" + history_keys_hint();
    window.picture_showclass.visible = !name.empty();
}

}  // namespace tessaline::ui
