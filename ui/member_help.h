#pragma once
// F1 on the member row the user clicked last: which help viewer to ask for which topic, or,
// where there is none to open, the reason, which the row's info tip then shows. The shell
// performs the request; F1 never does nothing without saying why.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/main_window.h"

namespace tessaline::ui {

// The column of a member row, past its help topic's, that holds why F1 opened nothing.
// Written into the row alone: the list is not drawn anew for it.
inline constexpr std::size_t help_note_column = 7;

// HTML Help for a .chm, WinHelp for a .hlp.
enum class HelpViewer { html_help, win_help };

struct HelpRequest {
    HelpViewer viewer{};
    Text file;
    std::uint32_t context = 0;
    bool operator==(const HelpRequest&) const = default;
};

// The help topic of the selected member row, from its help columns. Without a row, nothing.
// Where its library names no help file, or one that no viewer opens, the row's note says
// so and nothing is asked for.
std::optional<HelpRequest> member_help_F1(MainWindow& window);

// The shell could not open the request (its file is missing, or the system has no such
// viewer): the selected row's note says so.
void member_help_failed(MainWindow& window, const HelpRequest& request);

// What the row's info tip adds to its cells, a line each: why F1 opened nothing, the
// member's help context and its DispID (decimal, and its hexadecimal as "(&H60020000)"
// outside 0 to 15); empty for a row that has none of them.
Text member_info_tip(const platform::ListRow& row);

// The tip of a member row's cell: the cell's whole text where its column cuts it
// (`cut_text`; empty for one that fits), then the row's info tip. Empty for neither.
Text member_cell_tip(const Text& cut_text, const platform::ListRow& row);

}  // namespace tessaline::ui
