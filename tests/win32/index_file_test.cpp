// The saved index on disk: written whole and read back; a damaged file is set aside and not
// believed, and the next write makes a good one. Every file lives in a folder of the test's own.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/win32/index_file.h"
#include "platform/win32/own_file.h"
#include "platform/win32/settings_file.h"
#include "platform/win32/unique_resource.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/program_window.h"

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
        DeleteFileW((path + L"\\" + settings_file_name()).c_str());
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

std::uint64_t write_time_of(const std::wstring& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) return 0;
    return (std::uint64_t{data.ftLastWriteTime.dwHighDateTime} << 32) | data.ftLastWriteTime.dwLowDateTime;
}

// The program over the folder (the seam), from its start until it has indexed and closed.
// False when no window came up.
bool run_program_until_indexed(const std::wstring& folder) {
    const std::wstring program = programs_folder() + L"\\tessaline.exe";
    std::wstring command = L"\"" + program + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", folder.c_str());
    const BOOL ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   &startup, &started);
    SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", nullptr);
    if (!ok) return false;
    const ChildProcess process(started.hProcess);
    const UniqueHandle thread(started.hThread);
    const HWND window = program_window(started.dwProcessId, 30000);
    if (!window) return false;
    // Indexing is over when the progress under the find box is hidden again, after the
    // registry is read; at most a minute.
    const HWND progress = FindWindowExW(window, nullptr, L"msctls_progress32", nullptr);
    for (int i = 0; i < 1200; ++i) {
        Sleep(50);
        const HWND bar = FindWindowExW(window, progress, L"msctls_progress32", nullptr);
        const bool busy = (progress && IsWindowVisible(progress)) || (bar && IsWindowVisible(bar));
        if (!busy && i > 20) break;
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
    return WaitForSingleObject(process.get(), 20000) == WAIT_OBJECT_0;
}

TEST(IndexFile, TheProgramKeepsItsIndexAndAStartWithNothingChangedIndexesNothing) {
    const IndexFolder folder;
    CreateDirectoryW(folder.path.c_str(), nullptr);
    if (!run_program_until_indexed(folder.path)) GTEST_SKIP() << "no window came up (is there a display?)";
    const auto first = load_saved_index(folder.path);
    ASSERT_TRUE(first) << "written when indexing ended";
    EXPECT_GT(first->classes.size(), 100u) << "Wine's own registry";
    const auto written = write_time_of(folder.file());

    // Nothing changed: every class is answered from the file, and nothing new is written.
    Sleep(50);
    ASSERT_TRUE(run_program_until_indexed(folder.path));
    EXPECT_EQ(write_time_of(folder.file()), written);

    // A damaged file is set aside, and the start indexes anew and writes a good one.
    bool missing = false;
    const auto bytes = read_own_file(folder.file(), ui::saved_index_max_bytes, missing);
    ASSERT_TRUE(bytes && write_own_file(folder.file(), bytes->substr(0, bytes->size() - 3)));
    ASSERT_TRUE(run_program_until_indexed(folder.path));
    EXPECT_TRUE(GetFileAttributesW((folder.file() + L".damaged").c_str()) != INVALID_FILE_ATTRIBUTES);
    const auto again = load_saved_index(folder.path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->classes.size(), first->classes.size());
}

}  // namespace
}  // namespace tessaline::test
