#pragma once
// Back and forward through the classes shown, as a browser goes through its pages. An entry
// is an inspection the user asked for (a tree selection, "now", the jump picture) with what
// showing it again takes; going back and forward shows entries again and adds none.
#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "platform/controls.h"

namespace tessaline::ui {

struct MainWindow;

// A member row: its list's place in member_lists() and its index in display order.
struct MemberRow {
    std::size_t list = 0;
    std::size_t row = 0;
    bool operator==(const MemberRow&) const = default;
};

struct HistoryEntry {
    Text record;          // record_key of the class record inspected
    Text class_override;  // the class name it was inspected under; empty for its own
    platform::CheckState constants = platform::CheckState::unticked;
    bool constants_ticked_by_find = false;
    std::array<std::vector<std::size_t>, 4> selected_rows;  // of each member list, as shown
    std::optional<MemberRow> clicked;                       // the row the user clicked last
};

// The class the window shows now: its record and the override it was inspected under.
struct ShownClass {
    Text record;
    Text class_override;
    bool operator==(const ShownClass&) const = default;
};

inline constexpr std::size_t history_limit = 100;

struct History {
    std::vector<HistoryEntry> entries;  // oldest first
    std::size_t position = 0;           // the entry shown last
    // What the window shows is entries[position]; false once something else is shown (a
    // class the find box showed first), which back then leaves for entries[position].
    bool at_entry = false;
    std::optional<ShownClass> shown;
};

// Alt+Left and the mouse's back button; Alt+Right and its forward button. Nothing where
// there is no entry to go to.
void history_back(MainWindow& window);
void history_forward(MainWindow& window);

// The user's selection of a tree node: its inspection becomes the newest entry.
void tree_node_chosen(MainWindow& window, platform::NodeId node);

// Runs an inspection the user asked for; what it shows becomes the newest entry, after the
// entries ahead of the one shown, which go, as a browser's forward pages go.
template <typename Inspect>
void remember_inspection(MainWindow& window, Inspect&& inspect);

// Called by every inspection, at its end: what the window shows now.
void note_shown(MainWindow& window, const Text& record, const Text& class_override);
void note_nothing_shown(MainWindow& window);

// The line that names the two keys, for the tooltips of the tree and the jump picture.
const Text& history_keys_hint();

// What the window shows becomes the entry shown (renewed) or, shown otherwise, the newest
// entry: before the inspection, so that back returns to it, and after it.
void remember_shown(MainWindow& window);

template <typename Inspect>
void remember_inspection(MainWindow& window, Inspect&& inspect) {
    remember_shown(window);
    inspect();
    remember_shown(window);
}

}  // namespace tessaline::ui
