// The type-library helper process: the same rows as oleaut32 in this process, one helper
// kept across libraries, and a helper that crashes, hangs or quits turned into the
// component's failure and started afresh for the next call.
#include <gtest/gtest.h>
#include <windows.h>

#include <vector>

#include "platform/remote_type_library.h"
#include "platform/win32/helper_process.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/typelib_fixtures.h"

namespace tessaline::typelib_test {
namespace {

using namespace platform;

Text helper_of(const Text& program) {
    return L"\"" + program + L"\" " + win32::helper_switch;
}

Text dump_helper() { return helper_of(test::programs_folder() + L"\\tessaline-dump.exe"); }

Text faulty_helper() { return helper_of(test::build_path(TESSALINE_TEST_BIN) + L"\\faulty_helper.exe"); }

// The rows of every search class inspection could make in the library, as one text.
Text everything_listed(TypeLibReader& reader, const Text& path) {
    auto library = reader.library_from_file(path);
    Text listed = library->file_path() + L"\n" + library->help_text(0) + L"\n";
    std::vector<std::pair<Text, platform::SearchKind>> searches;
    for (const auto& entry : library->coclass_entries()) {
        listed += entry.name + L" " + entry.guid_text + L"\n";
        searches.push_back({entry.name, search_members});
        searches.push_back({entry.name, search_events});
    }
    for (const auto& group : library->constant_groups()) searches.push_back({group.name, search_constants});
    for (const auto& [name, kind] : searches) {
        try {
            listed += name + L" " + std::to_wstring(kind) + L"\n" + rows_text(list_search(*library, name, kind));
        } catch (const ComponentFailure&) {
            listed += name + L" " + std::to_wstring(kind) + L" fails\n";
        }
    }
    return listed;
}

TEST(HelperProcess, ListsWhatOleaut32ListsInProcess) {
    win32::HelperChannel channel(dump_helper());
    RemoteTypeLibReader remote(channel);
    win32::OleTypeLibReader local;
    const Text libraries[] = {fixture_library(L"widgets"), L"C:\\windows\\system32\\scrrun.dll",
                              L"C:\\windows\\system32\\stdole2.tlb"};
    for (const auto& path : libraries) {
        const Text expected = everything_listed(local, path);
        EXPECT_GT(expected.size(), 200u) << to_utf8(path);
        EXPECT_EQ(everything_listed(remote, path), expected) << to_utf8(path);
    }
    EXPECT_THROW(remote.library_from_file(L"C:\\windows\\system32\\kernel32.dll"), ComponentFailure);
    // One helper, started at the first call, served them all.
    EXPECT_EQ(channel.starts(), 1);
    EXPECT_EQ(channel.failures(), 0);
}

// Each fault fails the call it hit, and says which; the next call gets a new helper, and a
// library opened before the fault is opened again there for its searches. A library that
// fails is tried once more, and refused from then on when it fails there too.
TEST(HelperProcess, ACrashedHungOrQuitHelperFailsOneCallAndIsStartedAfresh) {
    win32::HelperChannel channel(faulty_helper(), 1500);
    RemoteTypeLibReader remote(channel);
    auto widgets = remote.library_from_file(fixture_library(L"widgets"));
    const auto why = [&](const Text& path) -> std::string {
        try {
            remote.library_from_file(path);
        } catch (const ComponentFailure& failure) {
            return failure.what();
        }
        return "answered";
    };
    const struct {
        Text fault;
        const char* why;
    } faults[] = {{L"crash:a.tlb", "the reader crashed"},
                  {L"hang:b.tlb", "no answer in 1.5 s"},
                  {L"quit:c.tlb", "the reader ended (status 0)"}};
    int starts = channel.starts();
    for (const auto& [fault, expected] : faults) {
        const ULONGLONG start = GetTickCount64();
        EXPECT_EQ(why(fault), expected) << to_utf8(fault);
        EXPECT_LT(GetTickCount64() - start, 10000u) << to_utf8(fault);
        EXPECT_EQ(channel.starts(), starts) << to_utf8(fault);
        const auto rows = list_search(*widgets, L"Widget", search_members);
        EXPECT_FALSE(rows.methods.rows.empty()) << to_utf8(fault);
        EXPECT_EQ(channel.starts(), ++starts) << to_utf8(fault);
    }
    EXPECT_EQ(why(L"crash:a.tlb"), "the reader crashed");
    EXPECT_EQ(why(L"crash:a.tlb"),
              "not tried again in this session, after two failures (the last: the reader crashed)");
    EXPECT_EQ(channel.failures(), 4);
}

// A helper that takes memory without end fails its call long before its time is up: it ends
// itself at its limit under Wine, which the failure says, its job stops it on Windows, where
// its failed allocation ends it as a crash. The next call gets a new helper.
TEST(HelperProcess, AHelperOverItsMemoryLimitFailsOneCallAndIsStartedAfresh) {
    win32::HelperChannel channel(faulty_helper(), 60000);
    RemoteTypeLibReader remote(channel);
    const ULONGLONG start = GetTickCount64();
    try {
        remote.library_from_file(L"grow:a.tlb");
        ADD_FAILURE() << "answered";
    } catch (const ComponentFailure& failure) {
        const std::string why = failure.what();
        EXPECT_TRUE(why == "the reader needed more than 512 MB" || why == "the reader crashed") << why;
    }
    EXPECT_LT(GetTickCount64() - start, 20000u);
    auto widgets = remote.library_from_file(fixture_library(L"widgets"));
    EXPECT_FALSE(list_search(*widgets, L"Widget", search_members).methods.rows.empty());
    EXPECT_EQ(channel.starts(), 2);
    EXPECT_EQ(channel.failures(), 1);
}

}  // namespace
}  // namespace tessaline::typelib_test
