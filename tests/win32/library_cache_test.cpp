// The kept libraries: read once while the file is unchanged, afresh once it changed, and
// no more than a handful.
#include <gtest/gtest.h>
#include <windows.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/library_cache.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/unique_resource.h"
#include "tests/win32/file_touch.h"
#include "tests/win32/typelib_fixtures.h"

namespace tessaline::typelib_test {
namespace {

using platform::LibraryCache;

void write_file(const Text& path, const std::string& bytes) {
    const platform::win32::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                       FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    DWORD written = 0;
    WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// A library that is the file's path and the count of reads so far.
struct Counted {
    Text path;
    int read = 0;
};

class LibraryCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder = scratch_folder(L"library_cache");
        for (int i = 0; i < 6; ++i) {
            files.push_back(folder + L"\\lib" + std::to_wstring(i) + L".tlb");
            write_file(files.back(), "library " + std::to_string(i));
        }
    }
    std::shared_ptr<const Counted> open(const Text& path) {
        return cache.open(path, [this](const Text& p) { return Counted{p, ++reads}; });
    }
    Text folder;
    std::vector<Text> files;
    LibraryCache<Counted> cache{platform::win32::stamp_of, 4};
    int reads = 0;
};

TEST_F(LibraryCacheTest, AnUnchangedFileIsReadOnce) {
    const auto first = open(files[0]);
    const auto again = open(files[0]);
    EXPECT_EQ(first, again);
    EXPECT_EQ(reads, 1);
    // The path as the file system compares it.
    Text upper = files[0];
    for (auto& c : upper) c = static_cast<wchar_t>(towupper(c));
    EXPECT_EQ(open(upper), first);
    EXPECT_EQ(reads, 1);
}

TEST_F(LibraryCacheTest, AChangedFileIsReadAfresh) {
    struct Case {
        const char* change;
        void (*apply)(const Text&);
    };
    const Case cases[] = {
        {"a new last-write time", [](const Text& path) { ASSERT_TRUE(test::touch(path)); }},
        {"new contents", [](const Text& path) { write_file(path, "a longer library than before"); }},
    };
    for (const auto& c : cases) {
        const auto before = open(files[1]);
        c.apply(files[1]);
        const auto after = open(files[1]);
        EXPECT_NE(after, before) << c.change;
        EXPECT_EQ(after->read, before->read + 1) << c.change;
        EXPECT_EQ(open(files[1]), after) << c.change;  // and that one is kept
    }
}

// Five files through a cache of four: the one used longest ago goes, the others stay.
TEST_F(LibraryCacheTest, KeepsAHandfulDroppingTheLeastRecentlyUsed) {
    for (int i = 0; i < 4; ++i) open(files[i]);
    open(files[0]);  // now the most recently used
    open(files[4]);  // drops files[1]
    EXPECT_EQ(reads, 5);
    for (int i : {0, 2, 3, 4}) open(files[i]);
    EXPECT_EQ(reads, 5);
    open(files[1]);
    EXPECT_EQ(reads, 6);
}

TEST_F(LibraryCacheTest, AFailedReadOrAMissingFileKeepsNothing) {
    int attempts = 0;
    auto failing = [&](const Text&) -> Counted {
        ++attempts;
        throw std::runtime_error("unreadable");
    };
    EXPECT_THROW(cache.open(files[2], failing), std::runtime_error);
    EXPECT_THROW(cache.open(files[2], failing), std::runtime_error);
    EXPECT_EQ(attempts, 2);
    EXPECT_EQ(open(files[2])->read, 1);

    const Text missing = folder + L"\\missing.tlb";
    open(missing);
    open(missing);
    EXPECT_EQ(reads, 3);
}

// A TYPELIB resource of a file is stamped as its file, under its own path, so that each is
// kept apart; nothing is stamped that is not there.
TEST(FileStamps, AResourceHasItsFilesStampUnderItsOwnPath) {
    const Text file = L"C:\\windows\\system32\\vbscript.dll";
    const auto own = platform::win32::stamp_of(file);
    ASSERT_TRUE(own);
    const auto third = platform::win32::stamp_of(file + L"\\3");
    ASSERT_TRUE(third);
    EXPECT_EQ(third->path, file + L"\\3");
    EXPECT_EQ(third->write_time, own->write_time);
    EXPECT_EQ(third->size, own->size);
    EXPECT_FALSE(same_file(*own, *third));
    for (const Text& missing : {file + L"\\x", file + L"\\0", Text(L"C:\\no-such.dll\\2"), Text()})
        EXPECT_FALSE(platform::win32::stamp_of(missing)) << to_utf8(missing);
}

// Through the component: a file that held no library and then holds one is read afresh.
TEST(LibraryCacheReader, AFileThatComesToHoldALibraryIsReadAfresh) {
    const Text folder = scratch_folder(L"library_cache_refused");
    const Text file = folder + L"\\later.tlb";
    write_file(file, "not yet");
    platform::win32::OleTypeLibReader reader;
    EXPECT_THROW(reader.library_from_file(file), platform::ComponentFailure);
    EXPECT_THROW(reader.library_from_file(file), platform::ComponentFailure);
    ASSERT_TRUE(CopyFileW(fixture_library(L"widgets").c_str(), file.c_str(), FALSE));
    ASSERT_TRUE(test::touch(file));
    EXPECT_EQ(reader.library_from_file(file)->coclass_entries().size(), 3u);
}

// Through the component: a library file replaced by another one is read afresh.
TEST(LibraryCacheReader, AReplacedLibraryFileShowsItsNewClasses) {
    const Text folder = scratch_folder(L"library_cache_reader");
    const Text copy = folder + L"\\replaced.tlb";
    ASSERT_TRUE(CopyFileW(fixture_library(L"widgets").c_str(), copy.c_str(), FALSE));
    platform::win32::OleTypeLibReader reader;
    auto names = [&] {
        Text joined;
        for (const auto& entry : reader.library_from_file(copy)->coclass_entries())
            joined += entry.name + L" ";
        return joined;
    };
    EXPECT_EQ(names(), L"Widget Panel Plain ");
    const Text generated = write_generated_library(folder);
    ASSERT_TRUE(CopyFileW(generated.c_str(), copy.c_str(), FALSE));
    ASSERT_TRUE(test::touch(copy));
    EXPECT_EQ(names(), L"");
    EXPECT_FALSE(reader.library_from_file(copy)->constant_groups().empty());
}

}  // namespace
}  // namespace tessaline::typelib_test
