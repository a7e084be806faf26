/*
 * Tests the way from registry keys to class records, from the bottom up: cutting a text at its
 * NUL, reading a key's default value, then scanning the root. The scans run on a memory registry
 * behind a FailingRegistry, which injects enumeration errors and tracks how many keys are open at
 * once. After the reads and scans the count of open keys must be back at zero, whatever failed on
 * the way.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "catalogue/registry_scan.h"
#include "platform/memory/memory_registry.h"
#include "tests/catalogue_failing_registry.h"

namespace tessaline::catalogue {
namespace {

using platform::MemoryRegistry;

// The inputs with a NUL inside give their length, or the literal would already end there. The
// filler has to come through whole.
TEST(CutAtNul, CutsAtFirstNul) {
    const struct {
        Text input;
        Text expected;
    } cases[] = {
        {L"", L""}, {L"abc", L"abc"}, {Text(L"ab\0cd\0", 6), L"ab"}, {Text(L"\0x", 2), L""}, {filler(), filler()},
    };
    for (const auto& c : cases) {
        Text text = c.input;
        const Text& returned = cut_at_nul(text);
        EXPECT_EQ(text, c.expected) << to_utf8(c.expected);
        // The result is a reference to the argument itself, not to a cut copy.
        EXPECT_EQ(&returned, &text) << "changes the caller's text";
    }
}

TEST(ReadDefaultValue, GivesTheReadBytesOrTheFiller) {
    MemoryRegistry registry;
    registry.set(L"K", "own");
    registry.set(L"K\\Text", "abc");
    registry.key(L"K\\Binary").default_value = platform::MemoryValue{platform::reg_binary, "xyz"};
    registry.key(L"K\\Empty").default_value = platform::MemoryValue{platform::reg_sz, ""};
    // 257 bytes are more than the read takes, so this counts as a failure and not as a shortened
    // text.
    registry.key(L"K\\Long").default_value = platform::MemoryValue{platform::reg_binary, std::string(257, 'l')};
    registry.key(L"K\\NoValue");
    // The key exists but refuses to open; the result must be the same as for the key "Missing".
    registry.key(L"K\\Shut").openable = false;
    const struct {
        Text subkey;
        bool ok;
        Text text;
    } cases[] = {
        {L"", true, L"own"},
        {L"Text", true, L"abc"},
        // Stored without NUL: the returned bytes alone, not followed by the rest of the filler.
        {L"Binary", true, L"xyz"},
        {L"Empty", true, L""},
        {L"Long", false, filler()},
        {L"NoValue", false, filler()},
        {L"Shut", false, filler()},
        {L"Missing", false, filler()},
    };
    platform::KeyHandle key = 0;
    // The subkeys are read relative to this open key, and an empty subkey reads the key itself,
    // which gives "own".
    ASSERT_EQ(registry.open_key(platform::classes_root, L"K", key), platform::status_ok);
    for (const auto& c : cases) {
        const auto read = read_default_value(registry, key, c.subkey);
        EXPECT_EQ(read.ok, c.ok) << to_utf8(c.subkey);
        EXPECT_EQ(read.text, c.text) << to_utf8(c.subkey);
    }
    registry.close_key(key);
    // With K closed here, anything still open would be a subkey that a read had left behind.
    EXPECT_EQ(registry.open_count(), 0u);
}

// Five classes A to E under the root at the indexes 0 to 4, then the key CLSID.
void add_five_classes(MemoryRegistry& registry) {
    const Text names = L"ABCDE";
    // The braces spell a string of three characters, "{A}" for the class A.
    for (const wchar_t c : names) registry.set(Text(1, c) + L"\\CLSID", {'{', static_cast<char>(c), '}'});
    // Comes after the whole first loop so that CLSID is created last and takes the root index 5;
    // the failure indexes in the tests rely on A to E being 0 to 4.
    for (const wchar_t c : names) registry.set(L"CLSID\\{" + Text(1, c) + L"}\\InprocServer32", "x.dll");
}

// Read whole, or a slice at a time: a slice may end at any key, a skipped name included.
TEST(ScanRegistry, EnumerationFailuresWholeOrInSlices) {
    const struct {
        const char* note;
        bool root_fails;
        std::map<std::uint32_t, platform::Status> failures;  // at root indexes
        Text progids;
    } cases[] = {
        {"no failure", false, {}, L"ABCDE"},
        {"the root cannot be opened", true, {}, L""},
        {"a name too long for the buffer skips that index only", false, {{1, platform::error_more_data}}, L"ACDE"},
        {"two such names in a row", false, {{1, platform::error_more_data}, {2, platform::error_more_data}}, L"ADE"},
        {"any other failure ends the scan", false, {{2, 5}}, L"AB"},
        {"the end of the subkeys ends it", false, {{3, platform::error_no_more_items}}, L"ABC"},
    };
    for (const std::uint32_t slice : {0u, 1u, 2u}) {  // 0: scan_registry
        for (const auto& c : cases) {
            const auto note = std::string(c.note) + ", slices of " + std::to_string(slice);
            MemoryRegistry memory;
            add_five_classes(memory);
            test::FailingRegistry registry(memory);
            registry.root_fails = c.root_fails;
            // The empty path stands for the root, so the failures hit the listing of ProgIDs and
            // not the keys below it.
            for (const auto& [index, status] : c.failures) registry.enumerate_failures[{L"", index}] = status;
            ClassTable table;
            if (slice == 0) {
                scan_registry(registry, table);
            } else {
                // The scan object ends with this block, before the open keys are counted, so that
                // keys it holds between slices are released by then.
                RegistryScan scan(registry);
                // Six keys are the five classes and CLSID itself. A root that fails to open counts
                // none.
                EXPECT_EQ(scan.keys_counted(), c.root_fails ? 0u : 6u) << note;
                // The body runs while read reports that more is left, so keys_read must then be a
                // whole number of slices. An index skipped for its long name counts as read: with
                // slices of 1 and a failure at index 1, the second pass still gives 2.
                for (std::uint32_t read = 0; scan.read(table, slice);) {
                    read += slice;
                    ASSERT_EQ(scan.keys_read(), read) << note;
                    // Six keys need far fewer than ten reads, so this stops a scan that would go
                    // on for ever.
                    ASSERT_LT(read, 10u) << note << ": never ends";
                }
            }
            // One letter per record: "ACDE" shows at once that B was skipped and the scan went on.
            Text progids;
            for (const auto& r : table.records) progids += r.progid;
            EXPECT_EQ(progids, c.progids) << note;
            EXPECT_EQ(memory.open_count(), 0u) << note << ": keys left open";
        }
    }
}

// Four classes, each stopping the scan at another depth: A.Full is complete, B.NoServer lacks a
// server, C.Missing names an identifier that is not registered, D.NoClsid has no identifier. One
// record results, and the early exits must close their keys as well.
TEST(ScanRegistry, HoldsAtMostFourKeysAndClosesThemAll) {
    MemoryRegistry memory;
    memory.set(L"A.Full\\CLSID", "{1}");
    memory.set(L"CLSID\\{1}", "Full");
    memory.set(L"CLSID\\{1}\\Version", "1.0");
    memory.set(L"CLSID\\{1}\\LocalServer32", "full.exe");
    memory.set(L"CLSID\\{1}\\TypeLib", "{T}");
    memory.set(L"B.NoServer\\CLSID", "{2}");
    memory.set(L"CLSID\\{2}", "No server");
    memory.set(L"C.Missing\\CLSID", "{3}");
    memory.key(L"D.NoClsid");
    test::FailingRegistry registry(memory);
    ClassTable table;
    scan_registry(registry, table);
    ASSERT_EQ(table.records.size(), 1u);
    EXPECT_EQ(record_key(table.records[0]), L"{1}A.Full");
    // The typelib field joins the library's identifier and the class's version, "{T}" and "1.0".
    EXPECT_EQ(table.records[0].typelib, L"{T}1.0");
    EXPECT_LE(registry.peak_open, 4u);
    EXPECT_EQ(memory.open_count(), 0u);
}

}  // namespace
}  // namespace tessaline::catalogue
