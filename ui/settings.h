#pragma once
// Where the user left off: the window's place, the grouping, Constants and the class shown,
// kept between runs in a text file of the program's own. The file is read as untrusted
// input: anything but a whole, intact file of this version is refused, never half believed.
#include <optional>
#include <string>
#include <string_view>

#include "ui/main_window.h"

namespace tessaline::ui {

// The window's top left corner on the virtual screen, in pixels.
struct ScreenPoint {
    int left = 0, top = 0;
    bool operator==(const ScreenPoint&) const = default;
};

struct Settings {
    std::optional<ScreenPoint> place;
    bool by_description = false;  // the grouping; by ProgID otherwise
    bool constants = false;
    Text progid;          // of the class shown; empty for none
    Text class_override;  // the class of its library it was shown as; empty for its own
    bool operator==(const Settings&) const = default;
};

// The file's first line and the version this build writes and reads.
inline constexpr std::string_view settings_header = "Tessaline settings";
inline constexpr int settings_version = 1;
// A larger file is no file of ours.
inline constexpr std::size_t settings_max_bytes = 64 * 1024;

// The file's bytes (UTF-8, one "name value" a line, a checksum line last).
std::string write_settings(const Settings& settings);
// The settings a file holds; none for a file that is damaged, truncated, foreign or of a
// newer version.
std::optional<Settings> read_settings(std::string_view bytes);

// What the window shows now, to be kept (its place is the shell's to give).
Settings settings_of(const MainWindow& window, std::optional<ScreenPoint> place);

// What closing keeps: settings_of, except for a window closed before its classes were read,
// which shows no class yet: it keeps what was kept, at its new place.
Settings settings_to_keep(const MainWindow& window, std::optional<ScreenPoint> place,
                          const std::optional<Settings>& kept);

// After start-up: the grouping and Constants as they were, and the class that was shown,
// with its override, where the table still holds its ProgID. A class kept with an override
// that its library no longer declares is shown as itself. Nothing else changes.
void restore_settings(MainWindow& window, const Settings& settings);

struct ScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};
// A kept place is taken only where the whole window lies on the work area.
bool lies_within(const ScreenRect& window, const ScreenRect& work_area);
// Where a window that fits the work area lies whole on it, moved no more than it must: its
// own top left corner where it lies within already; the work area's, for a window too large.
ScreenPoint moved_onto(const ScreenRect& window, const ScreenRect& work_area);

}  // namespace tessaline::ui
