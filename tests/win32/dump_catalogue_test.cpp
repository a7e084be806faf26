/*
 * Runs the real dump program and compares its class list and trees with what the test itself reads
 * from HKEY_CLASSES_ROOT, so the expected values follow the registry at hand. The output is split
 * into lines of tab-separated fields before most comparisons. Bad arguments must give exit code 2
 * and a usage text on stderr.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/unique_resource.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/dump_run.h"

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tessaline::test::DumpRun;
using tessaline::test::run_dump;
using tessaline::platform::win32::UniqueRegistryKey;

// The default value of HKEY_CLASSES_ROOT\path as the registry holds it, up to its NUL.
std::optional<std::string> registry_value(const std::string& path) {
    UniqueRegistryKey key;
    if (RegOpenKeyExA(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) return std::nullopt;
    char buffer[1024] = {};
    // One byte less than the zeroed buffer, so the text ends in a NUL even when the registry holds
    // none; a value over 1023 bytes fails the query and gives nullopt.
    DWORD size = sizeof buffer - 1;
    const LONG status = RegQueryValueExA(key.get(), "", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    if (status != ERROR_SUCCESS) return std::nullopt;
    return std::string(buffer);
}

std::vector<std::vector<std::string>> lines_of(const std::string& text) {
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        // What follows the last tab is a field too, even when empty: "a\t" gives "a" and "". So
        // each line has at least one field, and fields[0] is valid for an empty line.
        fields.push_back(line.substr(start));
        lines.push_back(fields);
    }
    return lines;
}

TEST(DumpCatalogue, ListsThePrefixClassesAsTheRegistryHoldsThem) {
    const DumpRun run = run_dump(L"classes");
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    EXPECT_EQ(run.out.find("\r\n"), std::string::npos) << "line ends translated";
    const auto lines = lines_of(run.out);
    for (const std::string progid :
         {"Scripting.Dictionary", "Scripting.FileSystemObject", "WScript.Shell", "VBScript.RegExp"}) {
        const auto clsid = registry_value(progid + "\\CLSID");
        ASSERT_TRUE(clsid) << progid;
        const std::string class_key = "CLSID\\" + *clsid;
        const auto file = registry_value(class_key + "\\InprocServer32");
        ASSERT_TRUE(file) << progid;
        const auto version = registry_value(class_key + "\\Version");
        std::string description = registry_value(class_key).value_or("");
        // Only one leading ampersand goes; any later one stays.
        if (description.rfind('&', 0) == 0) description.erase(0, 1);
        if (version) description += " (Ver " + *version + ")";
        // Without a TypeLib key, 256 spaces take its place, and the version, if there is one,
        // follows directly in both cases.
        const std::string typelib =
            registry_value(class_key + "\\TypeLib").value_or(std::string(256, ' ')) + version.value_or("");
        // Split at the first dot: "Scripting.Dictionary" gives "Scripting" and "Dictionary".
        const auto dot = progid.find('.');
        const std::vector<std::string> expected = {*clsid, progid, progid.substr(0, dot), progid.substr(dot + 1),
                                                   description, *file, typelib};
        const std::vector<std::string>* found = nullptr;
        // The size check comes first, so fields[1] is not read on a shorter line. The pointer
        // stays valid because lines is not changed after this.
        for (const auto& fields : lines)
            if (fields.size() == 7 && fields[1] == progid) found = &fields;
        ASSERT_TRUE(found) << progid << " not listed";
        EXPECT_EQ(*found, expected) << progid;
    }
}

TEST(DumpCatalogue, TreeByProgIdHoldsScriptingDictionary) {
    const DumpRun run = run_dump(L"tree progid");
    ASSERT_EQ(run.exit_code, 0u) << run.err;
    const auto clsid = registry_value("Scripting.Dictionary\\CLSID");
    ASSERT_TRUE(clsid);
    const auto lines = lines_of(run.out);
    bool in_scripting = false, found = false;
    for (const auto& fields : lines) {
        // A line without the two-space indent starts a new group and sets or clears the flag;
        // indented lines leave it, so a Dictionary under another group does not count.
        if (fields[0].rfind("  ", 0) != 0) in_scripting = fields[0] == "Scripting";
        if (in_scripting && fields == std::vector<std::string>{"  Dictionary", *clsid + "Scripting.Dictionary"})
            found = true;
    }
    EXPECT_TRUE(found) << run.out.substr(0, 2000);
    EXPECT_EQ(run_dump(L"tree description").exit_code, 0u);
}

TEST(DumpCatalogue, TreeWithFindHoldsOnlyTheClassesThatHoldTheText) {
    const auto clsid = registry_value("Scripting.Dictionary\\CLSID");
    ASSERT_TRUE(clsid);
    const std::string key = *clsid + "Scripting.Dictionary";
    const DumpRun found = run_dump(L"tree progid --find SCRIPTING.dictionary");
    ASSERT_EQ(found.exit_code, 0u) << found.err;
    // The whole output is compared, so any further class or group fails the test. The search text
    // differs in case from the ProgID and must still match.
    EXPECT_EQ(found.out, "Scripting\t" + key + "\n  Dictionary\t" + key + "\n");
    const DumpRun none = run_dump(L"tree description --find \"no class holds this\"");
    // A search that finds nothing still succeeds, with empty output, unlike bad arguments.
    EXPECT_EQ(none.exit_code, 0u) << none.err;
    EXPECT_EQ(none.out, "");
}

TEST(DumpCatalogue, BadArgumentsGiveUsageAndExitCodeTwo) {
    for (const std::wstring arguments : {L"", L"bogus", L"tree", L"tree sideways", L"classes extra",
                                         L"tree progid --find", L"tree progid --seek x"}) {
        const DumpRun run = run_dump(arguments);
        // Copying wide characters one by one into a narrow string is enough here, as the arguments
        // are all ASCII.
        const std::string note = "arguments \"" + std::string(arguments.begin(), arguments.end()) + "\"";
        EXPECT_EQ(run.exit_code, 2u) << note;
        EXPECT_EQ(run.out, "") << note;
        EXPECT_NE(run.err.find("usage"), std::string::npos) << note;
    }
}

}  // namespace
