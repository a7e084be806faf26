/*
 * Checks how a class's type library file is found: a version text is parsed into two numbers, the
 * platforms of the build give the order of the subkeys to try, and find_typelib_file walks the
 * versions under an identifier in the registry. The exact version is tried first, then the highest
 * one that has a readable file. Version texts are read as decimal while the key names are
 * hexadecimal, and several cases turn on that difference.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalogue/typelib_lookup.h"
#include "platform/memory/memory_registry.h"
#include "tests/catalogue_failing_registry.h"

namespace tessaline::catalogue {
namespace {

using platform::MemoryRegistry;

// Each half is judged alone and becomes -1 when it is no decimal number that fits 16 bits with a
// sign: "32768.-32769" fails on both sides, "99999999999999999999.1" on the left alone. The split
// is at the first dot, so "1.0.0" leaves "0.0" as the minor part, which is no number. Spaces
// around a number are accepted, inside it not.
TEST(ParseVersion, SplitsAtFirstDot) {
    const struct {
        Text text;
        Version expected;
    } cases[] = {
        {L"1.0", {1, 0}},        {L"2.12", {2, 12}},     {L"3", {3, -1}},          {L"", {-1, -1}},
        {L"1.a", {1, -1}},       {L"a.1", {-1, 1}},      {L"1.0.0", {1, -1}},      {L" 1 . 2 ", {1, 2}},
        {L"+3.-4", {3, -4}},     {L"32767.-32768", {32767, -32768}},               {L"32768.-32769", {-1, -1}},
        {L"99999999999999999999.1", {-1, 1}},            {L"1 2.0", {-1, 0}},      {L"-.5", {-1, 5}},
        {L".", {-1, -1}},        {L"1.", {1, -1}},       {L"0x1.0", {-1, 0}},      {L"1.a0", {1, -1}},
    };
    for (const auto& c : cases) {
        const auto v = parse_version(c.text);
        EXPECT_EQ(v, c.expected) << "\"" << to_utf8(c.text) << "\" gave " << v.major << "." << v.minor;
    }
}

TEST(TypelibPlatforms, SixtyFourBitBuildReadsWin64First) {
    // The expectation follows the pointer size of the build that runs the test, so the test holds
    // for both.
    const std::vector<Text> expected =
        sizeof(void*) == 8 ? std::vector<Text>{L"win64", L"win32"} : std::vector<Text>{L"win32"};
    const auto platforms = typelib_platforms();
    EXPECT_EQ(std::vector<Text>(platforms.begin(), platforms.end()), expected);
}

// TypeLib\{T}\<version>\0\<platform> with a file, made in the order given: the memory
// source enumerates versions in that order.
struct Entry {
    // One platform key under one version; several entries with the same version describe several
    // platforms of it.
    Text version;
    Text platform;
    std::string file;  // "#": a value too long to read; "": the key alone, no value
};

TEST(FindTypelibFile, HighestReadableVersionInAnyOrder) {
    const std::vector<Text> win32 = {L"win32"};
    const std::vector<Text> win64_win32 = {L"win64", L"win32"};
    struct Case {
        const char* note;
        std::vector<Entry> entries;
        Version version;
        // A reference to one of the two lists above, which must outlive the cases.
        const std::vector<Text>& platforms;
        Text expected;
    };
    // {-1, -1} asks for no particular version. Version 1.10 is looked up as "1.a" first, ten in
    // hexadecimal, and then as "1.10" as written. By the same reading 1.a ranks above 1.9. The
    // version outranks the platform in the fallback: 2.0 with win32 alone beats 1.0 with win64.
    // When nothing can be read the answer is an empty text.
    const Case cases[] = {
        {"exact version", {{L"2.0", L"win32", "two"}, {L"1.0", L"win32", "one"}}, {1, 0}, win32, L"one"},
        {"no version named: the highest", {{L"1.0", L"win32", "one"}, {L"2.0", L"win32", "two"}}, {-1, -1}, win32, L"two"},
        {"the highest, enumerated first", {{L"2.0", L"win32", "two"}, {L"1.0", L"win32", "one"}}, {-1, -1}, win32, L"two"},
        {"newer without entry, enumerated first", {{L"2.0", L"win16", "x"}, {L"1.0", L"win32", "one"}}, {-1, -1}, win32, L"one"},
        {"newer without entry, enumerated last", {{L"1.0", L"win32", "one"}, {L"2.0", L"win16", "x"}}, {-1, -1}, win32, L"one"},
        {"newer entry unreadable", {{L"2.0", L"win32", "#"}, {L"1.0", L"win32", "one"}}, {2, 0}, win32, L"one"},
        {"newer entry without value", {{L"2.0", L"win32", ""}, {L"1.0", L"win32", "one"}}, {-1, -1}, win32, L"one"},
        {"only entry unreadable: empty, not the filler", {{L"1.0", L"win32", "#"}}, {1, 0}, win32, L""},
        {"key names are hexadecimal: 1.a above 1.9", {{L"1.9", L"win32", "19"}, {L"1.a", L"win32", "1a"}}, {-1, -1}, win32, L"1a"},
        {"1.a above 1.9, enumerated first", {{L"1.a", L"win32", "1a"}, {L"1.9", L"win32", "19"}}, {-1, -1}, win32, L"1a"},
        {"version 1.10 finds the key 1.a", {{L"1.a", L"win32", "1a"}, {L"1.0", L"win32", "10"}}, {1, 10}, win32, L"1a"},
        {"version 10.0 finds the key a.0", {{L"a.0", L"win32", "a0"}, {L"9.0", L"win32", "90"}}, {10, 0}, win32, L"a0"},
        {"version 1.10 finds a key 1.10 written by hand", {{L"1.10", L"win32", "hand"}, {L"1.9", L"win32", "19"}}, {1, 10}, win32, L"hand"},
        {"the hexadecimal spelling is tried first", {{L"1.10", L"win32", "hand"}, {L"1.a", L"win32", "1a"}}, {1, 10}, win32, L"1a"},
        {"a name that is no version is never taken", {{L"x", L"win32", "x"}}, {-1, -1}, win32, L""},
        {"32-bit build: win64 alone is no entry", {{L"1.0", L"win64", "w64"}}, {1, 0}, win32, L""},
        {"exact: win64 first", {{L"1.0", L"win32", "w32"}, {L"1.0", L"win64", "w64"}}, {1, 0}, win64_win32, L"w64"},
        {"exact: win32 when win64 is missing", {{L"1.0", L"win32", "w32"}}, {1, 0}, win64_win32, L"w32"},
        {"exact: win32 when win64 is unreadable", {{L"1.0", L"win64", "#"}, {L"1.0", L"win32", "w32"}}, {1, 0},
         win64_win32, L"w32"},
        {"fallback: win64 first", {{L"1.0", L"win32", "w32"}, {L"1.0", L"win64", "w64"}}, {-1, -1}, win64_win32, L"w64"},
        {"fallback: win32 of the highest", {{L"2.0", L"win32", "two32"}, {L"1.0", L"win64", "one64"}}, {-1, -1},
         win64_win32, L"two32"},
        {"no such identifier", {}, {1, 0}, win64_win32, L""},
    };
    for (const auto& c : cases) {
        MemoryRegistry registry;
        for (const auto& e : c.entries) {
            // Asking for the key creates it, so an entry with an empty file leaves a key without a
            // value, which is not the same as an empty value.
            auto& key = registry.key(L"TypeLib\\{T}\\" + e.version + L"\\0\\" + e.platform);
            // 300 characters are more than a read accepts, so the entry is there but unreadable.
            if (e.file == "#")
                key.default_value = platform::string_value(std::string(300, 'x'));
            else if (!e.file.empty())
                key.default_value = platform::string_value(e.file);
        }
        EXPECT_EQ(find_typelib_file(registry, L"{T}", c.version, c.platforms), c.expected) << c.note;
        // Checked for each case, since the search may leave at the exact version, in the fallback
        // or with nothing found.
        EXPECT_EQ(registry.open_count(), 0u) << c.note << ": keys left open";
    }
}

// The versions 1.0, 2.0 and 3.0 have the indexes 0, 1 and 2, and index 1 fails. Skipping it still
// reaches 3.0, the highest; ending there leaves 1.0 as the one version seen.
TEST(FindTypelibFile, EnumerationFailures) {
    const struct {
        const char* note;
        platform::Status status;  // at index 1 of the identifier key
        Text expected;
    } cases[] = {
        {"a name too long for the buffer skips that index", platform::error_more_data, L"three"},
        {"any other failure ends the enumeration", 5, L"one"},
    };
    for (const auto& c : cases) {
        MemoryRegistry memory;
        for (const auto& [version, file] : {std::pair{L"1.0", "one"}, {L"2.0", "two"}, {L"3.0", "three"}})
            memory.set(L"TypeLib\\{T}\\" + Text(version) + L"\\0\\win32", file);
        test::FailingRegistry registry(memory);
        // The path is counted from the root, as FailingRegistry joins it from the keys opened, so
        // it matches whether the lookup opens the identifier in one step or in several.
        registry.enumerate_failures[{L"TypeLib\\{T}", 1}] = c.status;
        EXPECT_EQ(find_typelib_file(registry, L"{T}", {-1, -1}, std::vector<Text>{L"win32"}), c.expected) << c.note;
        EXPECT_EQ(memory.open_count(), 0u) << c.note;
    }
}

}  // namespace
}  // namespace tessaline::catalogue
