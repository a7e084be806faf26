/*
 * Checks how the window's settings are written, read back, refused, applied and placed on a
 * screen. Settings become a text of fixed lines that ends in a checksum, and reading yields either
 * the whole settings or nothing. Restoring acts on a loaded window and falls back where a class or
 * an override no longer exists; settings_of then takes the state from the window again. Until the
 * registry is read, settings_to_keep holds on to the former choices and updates just the place.
 * The last tests work on plain rectangles and need no window.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "catalogue/class_tree.h"
#include "tests/ui_fixture.h"
#include "ui/settings.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

// The file's checksum line, as a file of the format ends: FNV-1a of every byte before it.
std::string signed_file(const std::string& body) {
    // FNV-1a xors each byte in before it multiplies. The product is meant to wrap modulo 2^32,
    // which unsigned arithmetic guarantees.
    std::uint32_t hash = 2166136261u;
    for (const char c : body) {
        // Where char is signed, a byte such as 0xC3 would widen to 0xFFFFFFC3 and disturb the
        // upper bits; the cast keeps it at 0x000000C3.
        hash ^= static_cast<unsigned char>(c);
        hash *= 16777619u;
    }
    // Eight hexadecimal digits and the closing NUL. Short values are padded, so a hash of 0xabc is
    // written as 00000abc and the line has a fixed length.
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08x", hash);
    return body + "checksum " + digits + "\n";
}

// The body without its checksum line. The writing test compares against it byte for byte, so the
// order of the lines is part of the format; the refusal test also uses it unsigned as a damaged
// file.
const std::string full_body =
    "Tessaline settings\n"
    "version 1\n"
    "place -1200 35\n"
    "grouping description\n"
    "constants 1\n"
    "progid Beta.Two\n"
    "override Object\n";

TEST(Settings, WritesTheFormatAndReadsItBack) {
    const ui::Settings full{ui::ScreenPoint{-1200, 35}, true, true, L"Beta.Two", L"Object"};
    EXPECT_EQ(ui::write_settings(full), signed_file(full_body));

    struct Case {
        const char* name;
        ui::Settings settings;
    };
    // The third case holds a backslash followed by the letter n, which must not come back as a
    // line feed, and also a real line feed and carriage return, which must not break the line they
    // are written on.
    const Case cases[] = {
        {"full", full},
        {"defaults: no place, no class", {}},
        {"texts with escapes and non-ASCII letters",
         {ui::ScreenPoint{0, 0}, false, false, L"Ünï.\x4E2D\\n", L"a\\b\nc\rd"}},
    };
    for (const auto& c : cases) {
        const auto bytes = ui::write_settings(c.settings);
        const auto read = ui::read_settings(bytes);
        ASSERT_TRUE(read) << c.name << "\n" << bytes;
        EXPECT_EQ(*read, c.settings) << c.name << "\n" << bytes;
    }
}

TEST(Settings, RefusesEveryDamagedForeignOrNewerFile) {
    const std::string good = signed_file(full_body);
    std::string flipped = good;
    // Changed after signing, so the text is still well formed and just the checksum can give it
    // away. full_body must contain "Beta", or find returns npos and the index is out of range.
    flipped[flipped.find("Beta")] = 'b';
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Bodies passed through signed_file carry a matching checksum, so their refusal has to come
    // from the parser and not from the hash. In the UTF-8 case 0xC3 needs a continuation byte and
    // gets "(", and 0xFF occurs in no UTF-8 text. The NUL is appended as a char because a literal
    // would end there. The place 99999999999 does not fit in 32 bits.
    const Case cases[] = {
        {"empty", ""},
        {"cut in the middle of a line", good.substr(0, good.size() / 2)},
        {"cut before the checksum", full_body},
        {"last line feed missing", good.substr(0, good.size() - 1)},
        {"one letter changed", flipped},
        {"checksum of other bytes", full_body + "checksum 00000000\n"},
        {"foreign file", signed_file("[Settings]\nversion 1\ngrouping progid\nconstants 0\n")},
        {"newer version", signed_file("Tessaline settings\nversion 2\ngrouping progid\nconstants 0\n")},
        {"no version", signed_file("Tessaline settings\ngrouping progid\nconstants 0\n")},
        {"unknown line", signed_file("Tessaline settings\nversion 1\ngrouping progid\nconstants 0\ncolour red\n")},
        {"line twice", signed_file("Tessaline settings\nversion 1\ngrouping progid\ngrouping progid\nconstants 0\n")},
        {"grouping missing", signed_file("Tessaline settings\nversion 1\nconstants 0\n")},
        {"unknown grouping", signed_file("Tessaline settings\nversion 1\ngrouping size\nconstants 0\n")},
        {"constants not 0 or 1", signed_file("Tessaline settings\nversion 1\ngrouping progid\nconstants yes\n")},
        {"place with one number", signed_file("Tessaline settings\nversion 1\nplace 10\ngrouping progid\nconstants 0\n")},
        {"place not a number", signed_file("Tessaline settings\nversion 1\nplace 10 x\ngrouping progid\nconstants 0\n")},
        {"place beyond any screen", signed_file("Tessaline settings\nversion 1\nplace 99999999999 0\ngrouping progid\nconstants 0\n")},
        {"unknown escape", signed_file("Tessaline settings\nversion 1\ngrouping progid\nconstants 0\nprogid a\\q\n")},
        {"escape cut off", signed_file("Tessaline settings\nversion 1\ngrouping progid\nconstants 0\nprogid a\\\n")},
        {"bytes that are no UTF-8", signed_file("Tessaline settings\nversion 1\ngrouping progid\nconstants 0\nprogid \xC3(\xFF\n")},
        {"a NUL in a text", signed_file(std::string("Tessaline settings\nversion 1\ngrouping progid\nconstants 0\nprogid a") + '\0' + "b\n")},
        {"carriage returns", signed_file("Tessaline settings\r\nversion 1\r\ngrouping progid\r\nconstants 0\r\n")},
        {"larger than any file of ours", signed_file(full_body + "progid " + std::string(ui::settings_max_bytes, 'x') + "\n")},
    };
    for (const auto& c : cases) EXPECT_FALSE(ui::read_settings(c.bytes)) << c.name << "\n" << c.bytes;
}

TEST(Settings, RestoresGroupingConstantsAndTheClassWhereTheyStillExist) {
    struct Case {
        const char* name;
        ui::Settings settings;
        Text progid_shown;
        Text subclass;  // empty: hidden
        bool by_description;
        bool constants_listed;
    };
    // The two "gone" cases show the fallbacks: Gone.Class ends on Aardvark, the first node, and
    // the override Gone ends on Beta.One itself with no subclass label. Such a fallback is also
    // what gets saved next time: Aardvark in the one, an empty override in the other.
    const Case cases[] = {
        {"the class, by description, with Constants", {std::nullopt, true, true, L"Aardvark", L""},
         L"Aardvark", L"", true, true},
        {"a child of a group", {std::nullopt, false, false, L"Beta.Two", L""}, L"Beta.Two", L"", false, false},
        {"a class gone: the first class", {std::nullopt, false, true, L"Gone.Class", L""},
         L"Aardvark", L"", false, true},
        {"with its override", {std::nullopt, false, false, L"Aardvark", L"Object"},
         L"Aardvark", L"Class: Object", false, false},
        {"an override gone: the class itself", {std::nullopt, false, false, L"Beta.One", L"Gone"},
         L"Beta.One", L"", false, false},
    };
    for (const auto& c : cases) {
        WindowFixture f;
        f.add_world();
        auto& w = f.window;
        ui::Form_Load(w);
        // Form_Load has to come first, since the saved class is looked for in the tree that it
        // builds.
        ui::restore_settings(w, c.settings);
        EXPECT_EQ(w.label_progid.caption, c.progid_shown) << c.name;
        ASSERT_TRUE(w.TreeView.selected) << c.name;
        // Resolving the selected node back to its record proves that the tree's selection and the
        // labels agree, not just that the labels were filled.
        EXPECT_EQ(catalogue::resolve_node(w.table, w.TreeView, *w.TreeView.selected)->progid, c.progid_shown)
            << c.name;
        EXPECT_EQ(w.label_subclass.visible ? w.label_subclass.caption : Text(), c.subclass) << c.name;
        EXPECT_EQ(w.button_description.value, c.by_description) << c.name;
        EXPECT_NE(w.button_progid.value, c.by_description) << c.name;
        EXPECT_EQ(w.list_constant.visible, c.constants_listed) << c.name;
        EXPECT_FALSE(w.label_nolist.visible) << c.name;
        EXPECT_TRUE(w.class_override.empty()) << c.name;
        // What is restored is what is kept again.
        EXPECT_EQ(ui::settings_of(w, std::nullopt),
                  (ui::Settings{std::nullopt, c.by_description, c.settings.constants, c.progid_shown,
                                c.subclass.empty() ? Text() : c.settings.class_override}))
            << c.name;
    }
}

TEST(Settings, AWindowClosedBeforeItsClassesWereReadKeepsWhatWasKept) {
    WindowFixture f;
    f.add_world();
    const ui::Settings kept{ui::ScreenPoint{5, 6}, true, true, L"Beta.Two", L"Two"};
    // Declared after the fixture and so destroyed before it, because the scan works on the
    // fixture's registry.
    catalogue::RegistryScan scan(f.registry);
    ui::begin_form_load(f.window, scan);
    EXPECT_EQ(ui::settings_to_keep(f.window, ui::ScreenPoint{70, 80}, kept),
              (ui::Settings{ui::ScreenPoint{70, 80}, true, true, L"Beta.Two", L"Two"}));
    // With no new place to record, the kept settings come back whole, the old place 5, 6 included.
    EXPECT_EQ(ui::settings_to_keep(f.window, std::nullopt, kept), kept);
    EXPECT_EQ(ui::settings_to_keep(f.window, ui::ScreenPoint{1, 2}, std::nullopt),
              (ui::Settings{ui::ScreenPoint{1, 2}, false, false, L"", L""}));
    // A slice returns true while there is more to do, so the loop runs until the tree is built and
    // Aardvark is shown. From then on the window's state replaces what was kept.
    while (ui::read_registry_slice(f.window, scan, 1000)) {
    }
    EXPECT_EQ(ui::settings_to_keep(f.window, ui::ScreenPoint{70, 80}, kept),
              (ui::Settings{ui::ScreenPoint{70, 80}, false, false, L"Aardvark", L""}))
        << "once the classes are read, what the window shows";
}

TEST(Settings, APlaceIsTakenOnlyWhereTheWholeWindowLiesOnTheWorkArea) {
    const ui::ScreenRect work{0, 0, 1280, 984};
    struct Case {
        ui::ScreenRect window;
        bool taken;
    };
    // Rectangles are left, top, right, bottom, and touching the edges counts as within: a bottom
    // of 984 is taken and 985 is not, and a left of -1 fails by one unit.
    const Case cases[] = {
        {{100, 100, 900, 700}, true},     {{0, 0, 1280, 984}, true},     {{-1, 100, 799, 700}, false},
        {{100, 300, 900, 985}, false},    {{1300, 0, 2100, 600}, false}, {{500, -20, 1300, 580}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui::lies_within(c.window, work), c.taken)
            << c.window.left << "," << c.window.top << "," << c.window.right << "," << c.window.bottom;
}

TEST(Settings, AWindowOverAnEdgeIsMovedOntoTheWorkAreaNoMoreThanItMust) {
    const ui::ScreenRect work{100, 40, 1380, 1024};  // a second monitor's, a taskbar at the top
    struct Case {
        const char* what;
        ui::ScreenRect window;
        ui::ScreenPoint moved;
    };
    // A window past the right or bottom edge is moved by its own size: 1380 - 800 = 580 and 1024 -
    // 600 = 424. For the one that is too large this would give 1380 - 2000 = -620, so the left and
    // top edges take precedence and it lands on 100, 40.
    const Case cases[] = {
        {"within", {200, 100, 1000, 700}, {200, 100}},
        {"over the right edge", {900, 100, 1700, 700}, {580, 100}},
        {"over the bottom edge", {200, 600, 1000, 1200}, {200, 424}},
        {"over the left and top edges", {-50, 0, 750, 600}, {100, 40}},
        {"larger than the work area", {0, 0, 2000, 1200}, {100, 40}},
    };
    for (const auto& c : cases) {
        const ui::ScreenPoint moved = ui::moved_onto(c.window, work);
        EXPECT_EQ(moved, c.moved) << c.what << ": " << moved.left << "," << moved.top;
    }
}

}  // namespace
}  // namespace tessaline::test
