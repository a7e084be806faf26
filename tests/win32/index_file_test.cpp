// The saved index on disk: written whole and read back; a damaged file is set aside and not
// believed, and the next write makes a good one. Every file lives in a folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/index_file.h"
#include "platform/win32/own_file.h"

namespace tessaline::test {
namespace {

using namespace platform::win32;

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A fresh folder under the temporary one, gone again with the test.
struct IndexFolder {
    IndexFolder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path = std::wstring(temp) + L"tessaline-index-" + std::to_wstring(GetCurrentProcessId());
        remove();
    }
    ~IndexFolder() { remove(); }
    void remove() const {
        for (const wchar_t* suffix : {L"", L".damaged"}) DeleteFileW((file() + suffix).c_str());
        RemoveDirectoryW(path.c_str());
    }
    std::wstring file() const { return path + L"\\" + index_file_name(); }
    std::wstring path;
};

TEST(IndexFile, IsWrittenWholeAndADamagedOneIsSetAside) {
    const IndexFolder folder;
    EXPECT_FALSE(load_saved_index(folder.path)) << "no folder yet";

    ui::SavedIndex index;
    index.libraries = {{L"C:\\windows\\system32\\scrrun.dll", 123456789, 4242}};
    index.classes = {{L"Scripting.Dictionary|{EE09B103}", L"{EE09B103}", L"scrrun.dll", L"", 0, L"",
                      {{ui::IndexedList::method, {L"Add", L"Sub Add (Key, Item)", L""}}}}};
    ASSERT_TRUE(save_index(folder.path, index)) << "the folder is made";
    const auto read = load_saved_index(folder.path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->classes.size(), 1u);
    EXPECT_EQ(read->classes[0].rows[0].columns[1], L"Sub Add (Key, Item)");
    EXPECT_EQ(read->libraries[0].write_time, 123456789u);

    // Cut short, as a crash in the middle of a write that was not atomic would leave it.
    bool missing = true;
    auto bytes = read_own_file(folder.file(), ui::saved_index_max_bytes, missing);
    ASSERT_TRUE(bytes);
    EXPECT_FALSE(missing);
    ASSERT_TRUE(write_own_file(folder.file(), bytes->substr(0, bytes->size() / 2)));
    EXPECT_FALSE(load_saved_index(folder.path));
    EXPECT_FALSE(exists(folder.file())) << "set aside";
    EXPECT_TRUE(exists(folder.file() + L".damaged"));
    EXPECT_FALSE(load_saved_index(folder.path)) << "nothing to believe until the next write";

    ASSERT_TRUE(save_index(folder.path, index));
    EXPECT_TRUE(load_saved_index(folder.path));
    // No temporary file stays behind.
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder.path + L"\\*.new").c_str(), &found);
    EXPECT_EQ(search, INVALID_HANDLE_VALUE);
    if (search != INVALID_HANDLE_VALUE) FindClose(search);
}

}  // namespace
}  // namespace tessaline::test
