/*
 * Turns the state of a window into a small checksummed text and back, and puts a state that was
 * read into a window. write_settings hashes all the lines it has written and appends the result;
 * read_settings proves size, line ends, header, checksum and version in that order before
 * read_body interprets a single value. restore_settings works on a window whose tree is already
 * built, since it rebuilds the tree only when the grouping differs. The two rectangle functions at
 * the end use nothing but their arguments.
 */
#include "ui/settings.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <vector>

#include "ui/indexing.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::ui {

namespace {

// The trailing space belongs to the name: the digits are appended straight after it, and the
// reader skips exactly this many characters.
constexpr std::string_view checksum_name = "checksum ";
constexpr std::wstring_view subclass_prefix = L"Class: ";
// Farther out than any screen: a coordinate beyond it is damage.
constexpr int coordinate_limit = 1'000'000;

// FNV-1a: finds the flipped bits and cut lines of a damaged file; it guards against
// accidents, not against a forger, who could write any settings anyway.
std::uint32_t checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char c : bytes) {
        // Where char is signed, a byte above 0x7F would be sign-extended and flip the upper 24
        // bits as well, so the cast keeps the hash the same on every platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    return hash;
}

std::string hex8(std::uint32_t value) {
    constexpr char digits[] = "0123456789abcdef";
    std::string out(8, '0');
    // Filled from the right, lowest four bits first, so leading zeros stay: 0x1a2 gives
    // "000001a2". The reader compares this text, not the number, so width and lower case are part
    // of the format.
    for (int i = 7; i >= 0; --i, value >>= 4) out[i] = digits[value & 0xF];
    return out;
}

// A value is one line: the backslash, line feed and carriage return are escaped.
std::string escaped(const Text& text) {
    std::string out;
    for (const char c : to_utf8(text)) {
        // Without doubling the backslash, a text that holds a backslash followed by n would come
        // back as a line feed.
        if (c == '\\') out += "\\\\";
        else if (c == '\n') out += "\\n";
        else if (c == '\r') out += "\\r";
        else out += c;
    }
    return out;
}

std::optional<Text> unescaped(std::string_view value) {
    std::string bytes;
    for (std::size_t i = 0; i < value.size(); ++i) {
        char c = value[i];
        if (c == '\0' || c == '\r') return std::nullopt;
        if (c == '\\') {
            // Steps onto the escaped character; a backslash that ends the value has none, and is
            // refused before the view is read past its end.
            if (++i == value.size()) return std::nullopt;
            switch (value[i]) {
                case '\\': c = '\\'; break;
                case 'n': c = '\n'; break;
                case 'r': c = '\r'; break;
                default: return std::nullopt;
            }
        }
        bytes += c;
    }
    Text text = from_utf8(bytes);
    // Bytes that are no UTF-8 do not come back the same.
    if (to_utf8(text) != bytes) return std::nullopt;
    return text;
}

std::optional<int> number(std::string_view text) {
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The whole text must be the number: "12px" stops early, a leading space or plus sign does not
    // parse, and a value too large for int reports an error.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (value < -coordinate_limit || value > coordinate_limit) return std::nullopt;
    return value;
}

std::optional<bool> flag(std::string_view text) {
    if (text == "0") return false;
    if (text == "1") return true;
    return std::nullopt;
}

// The file's lines, each without its line feed; none when the last one has none (cut off).
std::optional<std::vector<std::string_view>> lines_of(std::string_view bytes) {
    if (bytes.empty() || bytes.back() != '\n') return std::nullopt;
    std::vector<std::string_view> lines;
    for (std::size_t start = 0; start < bytes.size();) {
        const auto end = bytes.find('\n', start);
        // The views point into the caller's bytes, which must outlive them. As the last byte is a
        // line feed, the search above always finds one: "a\nb\n" gives "a" and "b".
        lines.push_back(bytes.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

// Reads the named lines between the version and the checksum; false on any line it does
// not know, or knows twice.
bool read_body(const std::vector<std::string_view>& lines, Settings& settings) {
    bool seen_place = false, seen_grouping = false, seen_constants = false, seen_progid = false,
         seen_override = false;
    // True the first time a name turns up and false after that, because exchange returns the old
    // mark while setting it.
    const auto once = [](bool& seen) { return !std::exchange(seen, true); };
    // Skips the header and version in front and the checksum at the back; the caller has made sure
    // of at least three lines.
    for (std::size_t i = 2; i + 1 < lines.size(); ++i) {
        const auto line = lines[i];
        // Only the first space splits, so a value may hold spaces itself.
        const auto space = line.find(' ');
        if (space == std::string_view::npos) return false;
        const auto name = line.substr(0, space), value = line.substr(space + 1);
        if (name == "place") {
            const auto gap = value.find(' ');
            if (!once(seen_place) || gap == std::string_view::npos) return false;
            // A third number is refused here: "10 20 30" leaves "20 30" for the top, which is not
            // a whole number.
            const auto left = number(value.substr(0, gap)), top = number(value.substr(gap + 1));
            if (!left || !top) return false;
            settings.place = ScreenPoint{*left, *top};
        } else if (name == "grouping") {
            if (!once(seen_grouping) || (value != "progid" && value != "description")) return false;
            settings.by_description = value == "description";
        } else if (name == "constants") {
            const auto ticked = flag(value);
            if (!once(seen_constants) || !ticked) return false;
            settings.constants = *ticked;
        } else if (name == "progid" || name == "override") {
            const bool progid = name == "progid";
            const auto text = unescaped(value);
            if (!once(progid ? seen_progid : seen_override) || !text) return false;
            (progid ? settings.progid : settings.class_override) = *text;
        } else {
            return false;
        }
    }
    // These two lines are written every time, the others only when there is something to keep, so
    // only these two are required.
    return seen_grouping && seen_constants;
}

}  // namespace

std::string write_settings(const Settings& settings) {
    std::string out = std::string(settings_header) + "\n";
    out += "version " + std::to_string(settings_version) + "\n";
    if (settings.place)
        out += "place " + std::to_string(settings.place->left) + " " + std::to_string(settings.place->top) + "\n";
    out += std::string("grouping ") + (settings.by_description ? "description" : "progid") + "\n";
    out += std::string("constants ") + (settings.constants ? "1" : "0") + "\n";
    if (!settings.progid.empty()) out += "progid " + escaped(settings.progid) + "\n";
    if (!settings.class_override.empty()) out += "override " + escaped(settings.class_override) + "\n";
    // The right side is evaluated before anything is appended, so the hash covers every earlier
    // line with its line feed.
    out += std::string(checksum_name) + hex8(checksum(out)) + "\n";
    return out;
}

std::optional<Settings> read_settings(std::string_view bytes) {
    if (bytes.size() > settings_max_bytes) return std::nullopt;
    const auto lines = lines_of(bytes);
    if (!lines || lines->size() < 3 || (*lines)[0] != settings_header) return std::nullopt;
    const auto last = lines->back();
    if (!last.starts_with(checksum_name)) return std::nullopt;
    // Takes off the last line and its line feed, 18 bytes in an intact file, which leaves exactly
    // what write_settings hashed.
    const auto covered = bytes.substr(0, bytes.size() - last.size() - 1);
    if (last.substr(checksum_name.size()) != hex8(checksum(covered))) return std::nullopt;
    // A newer version may mean anything by its lines: not read at all.
    if ((*lines)[1] != "version " + std::to_string(settings_version)) return std::nullopt;
    Settings settings;
    if (!read_body(*lines, settings)) return std::nullopt;
    return settings;
}

Settings settings_of(const MainWindow& window, std::optional<ScreenPoint> place) {
    Settings settings;
    settings.place = place;
    settings.by_description = window.button_description.value;
    settings.constants = window.check_constant.value == platform::CheckState::ticked;
    settings.progid = window.label_progid.caption;
    // The override a class was shown as is in label_subclass while it is shown.
    const Text& subclass = window.label_subclass.caption;
    if (!settings.progid.empty() && window.label_subclass.visible && subclass.starts_with(subclass_prefix))
        settings.class_override = subclass.substr(subclass_prefix.size());
    return settings;
}

Settings settings_to_keep(const MainWindow& window, std::optional<ScreenPoint> place,
                          const std::optional<Settings>& kept) {
    // Without kept settings there is nothing to preserve, so even a window that knows no classes
    // yet is read as it stands.
    if (classes_known(window) || !kept) return settings_of(window, place);
    Settings settings = *kept;
    if (place) settings.place = place;
    return settings;
}

void restore_settings(MainWindow& window, const Settings& settings) {
    const auto state = settings.constants ? platform::CheckState::ticked : platform::CheckState::unticked;
    // True when the box changes in either direction; it has to be compared before the new value is
    // written.
    const bool ticked = state != window.check_constant.value;
    window.check_constant.value = state;
    window.constants_ticked_by_find = false;
    bool shown = false;
    if (settings.by_description != window.button_description.value) {
        window.button_progid.value = !settings.by_description;
        window.button_description.value = settings.by_description;
        // Shows the first class with the box as set above, so the box comes first and needs no
        // click handler afterwards.
        build_class_tree(window);
        shown = true;
    }
    const auto kept = [&](const catalogue::ClassRecord& record) { return record.progid == settings.progid; };
    // Set before select_class, so that the selection can take it.
    window.class_override = settings.class_override;
    const bool found = !settings.progid.empty() && select_class(window, kept);
    if (found && !settings.class_override.empty() && window.label_nolist.visible) select_class(window, kept);
    window.class_override.clear();  // also where no class took it
    if (found) return;
    // The class shown at start-up, with Constants as they are now.
    if (ticked && !shown) check_constant_Click(window);
}

bool lies_within(const ScreenRect& window, const ScreenRect& work_area) {
    return window.left >= work_area.left && window.top >= work_area.top &&
           window.right <= work_area.right && window.bottom <= work_area.bottom;
}

ScreenPoint moved_onto(const ScreenRect& window, const ScreenRect& work_area) {
    const int width = window.right - window.left, height = window.bottom - window.top;
    // The outer max decides when both edges cannot fit. On a work area from 0 to 1920, a window
    // from 1800 to 2200 moves to 1520; one 2500 wide would get -580 and is put at 0.
    return {std::max(work_area.left, std::min(window.left, work_area.right - width)),
            std::max(work_area.top, std::min(window.top, work_area.bottom - height))};
}

}  // namespace tessaline::ui
