/*
 * Holds one fixed table that ties each member list of the window to its columns, the list its
 * widths come from and its click handler. Lists are named by pointer to member, so the same table
 * serves whichever window it is applied to.
 */
#include "ui/member_lists.h"

#include "ui/clip_text.h"

namespace tessaline::ui {
namespace {

constexpr MemberColumn constant_columns[] = {{L"Constant", 0.25}, {L"Value", 0.1}, {L"Description", 0.525}};
constexpr MemberColumn property_columns[] = {
    {L"Property", 0.25}, {L"Type", 0.1}, {L"Kind", 0.075}, {L"Description", 0.425}};
constexpr MemberColumn method_columns[] = {{L"Method", 0.25}, {L"Declaration", 0.35}, {L"Description", 0.275}};
constexpr MemberColumn event_columns[] = {{L"Event", 0.25}, {L"Declaration", 0.35}, {L"Description", 0.275}};

}  // namespace

const std::array<MemberList, 4>& member_lists() {
    // The rows must keep MemberListKind's order, as member_list uses the kind as an unchecked
    // index: methods is 2, the third row.
    static const std::array<MemberList, 4> lists = {{
        {&MainWindow::list_constant, &MainWindow::list_property, constant_columns, list_constant_ItemClick},
        {&MainWindow::list_property, &MainWindow::list_property, property_columns, list_property_ItemClick},
        {&MainWindow::list_method, &MainWindow::list_method, method_columns, list_method_ItemClick},
        {&MainWindow::list_event, &MainWindow::list_event, event_columns, list_event_ItemClick},
    }};
    return lists;
}

const MemberList& member_list(MemberListKind kind) {
    return member_lists()[static_cast<std::size_t>(kind)];
}

}  // namespace tessaline::ui
