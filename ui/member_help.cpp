#include "ui/member_help.h"

#include <cstdint>
#include <cwctype>
#include <string>

#include "typeinfo/member_catalogue.h"
#include "ui/find_query.h"
#include "ui/member_lists.h"

namespace tessaline::ui {
namespace {

platform::ListModel* selected_list(MainWindow& window) {
    if (!window.selected_member) return nullptr;
    const auto& lists = member_lists();
    if (window.selected_member->list >= lists.size()) return nullptr;
    return &(window.*lists[window.selected_member->list].list);
}

platform::ListRow* selected_row(MainWindow& window) {
    auto* list = selected_list(window);
    if (!list || window.selected_member->row >= list->rows.size()) return nullptr;
    return &list->rows[window.selected_member->row];
}

// The member's name: a property's row holds its parameter list after a blank.
Text member_name(const platform::ListRow& row) {
    const Text& item = platform::cell(row, 0);
    return item.substr(0, item.find(L' '));
}

Text lowered_extension(const Text& file) {
    const auto dot = file.rfind(L'.');
    const auto slash = file.find_last_of(L"\\/");
    if (dot == Text::npos || (slash != Text::npos && slash > dot)) return {};
    Text extension = file.substr(dot);
    for (auto& c : extension) c = static_cast<wchar_t>(std::towlower(c));
    return extension;
}

// A context that is not a plain decimal number is none: the row is the program's own, so
// this is only a guard against reading a row that has no help columns.
std::uint32_t context_of(const Text& text) {
    std::uint32_t context = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9') return 0;
        context = context * 10 + static_cast<std::uint32_t>(c - L'0');
    }
    return context;
}

// A DispID as the constants' values read: decimal, as VB_UserMemId and the standard ids
// (0, -4, -5) are known, and outside 0 to 15 its Long's hexadecimal as a Basic literal too,
// since ids a library numbers itself (&H60020000) are known by that.
Text dispid_text(const Text& decimal) {
    const auto id = read_basic_integer(decimal + L"&");  // a Long's range
    if (!id || (*id >= 0 && *id <= 15)) return decimal;
    static constexpr wchar_t hex_digits[] = L"0123456789ABCDEF";
    Text hex;
    for (auto bits = static_cast<std::uint32_t>(*id); bits != 0; bits >>= 4)
        hex.insert(hex.begin(), hex_digits[bits & 0xF]);
    return decimal + L" (&H" + hex + L")";
}

void note(platform::ListRow& row, const Text& text) {
    if (row.size() <= help_note_column) {
        if (text.empty()) return;
        row.resize(help_note_column + 1);
    }
    row[help_note_column] = text;
}

}  // namespace

std::optional<HelpRequest> member_help_F1(MainWindow& window) {
    auto* row = selected_row(window);
    if (!row) return std::nullopt;
    const Text name = member_name(*row);
    const Text& file = platform::cell(*row, typeinfo::help_file_column);
    if (file.empty()) {
        note(*row, L"No help file is named for " + name);
        return std::nullopt;
    }
    const Text extension = lowered_extension(file);
    HelpRequest request{HelpViewer::html_help, file,
                        context_of(platform::cell(*row, typeinfo::help_context_column))};
    if (extension == L".hlp")
        request.viewer = HelpViewer::win_help;
    else if (extension != L".chm") {
        note(*row, L"The help file of " + name + L" is neither a .chm nor a .hlp file: " + file);
        return std::nullopt;
    }
    note(*row, Text());
    return request;
}

void member_help_failed(MainWindow& window, const HelpRequest& request) {
    auto* row = selected_row(window);
    if (!row) return;
    note(*row, L"The help file of " + member_name(*row) + L" cannot be opened: " + request.file);
}

Text member_info_tip(const platform::ListRow& row) {
    Text tip = platform::cell(row, help_note_column);
    const auto line = [&tip](const Text& text) {
        if (!tip.empty()) tip += L"\r\n";
        tip += text;
    };
    if (const Text& context = platform::cell(row, typeinfo::help_context_column); !context.empty())
        line(L"Help context: " + context);
    if (const Text& id = platform::cell(row, typeinfo::member_id_column); !id.empty())
        line(L"DispID: " + dispid_text(id));
    return tip;
}

Text member_cell_tip(const Text& cut_text, const platform::ListRow& row) {
    Text tip = cut_text;
    const Text info = member_info_tip(row);
    if (!tip.empty() && !info.empty()) tip += L"\r\n";
    return tip + info;
}

}  // namespace tessaline::ui
