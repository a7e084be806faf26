// The settings file on disk and the program that keeps where the user left off: written on
// closing, restored on the next start. Every file lives in a folder of the test's own.
#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/win32/index_file.h"
#include "platform/win32/settings_file.h"
#include "platform/win32/unique_resource.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/program_window.h"
#include "tests/win32/window_dictionary.h"

namespace tessaline::test {
namespace {

using namespace platform::win32;

bool exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string contents(const std::wstring& path) {
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    std::string bytes(4096, '\0');
    DWORD read = 0;
    if (!file || !ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr)) return {};
    bytes.resize(read);
    return bytes;
}

void put(const std::wstring& path, const std::string& bytes) {
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    ASSERT_TRUE(file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr));
}

// A fresh folder under the temporary one, gone again with the test.
struct Folder {
    Folder() {
        wchar_t temp[MAX_PATH] = {};
        GetTempPathW(MAX_PATH, temp);
        path = std::wstring(temp) + L"tessaline-settings-" + std::to_wstring(GetCurrentProcessId());
        remove();
    }
    ~Folder() { remove(); }
    void remove() const {
        for (const wchar_t* suffix : {L"", L".new", L".damaged"})
            DeleteFileW((file() + suffix).c_str());
        DeleteFileW((path + L"\\" + index_file_name()).c_str());  // the program keeps its index here too
        RemoveDirectoryW(path.c_str());
    }
    std::wstring file() const { return path + L"\\" + settings_file_name(); }
    std::wstring path;
};

TEST(SettingsFile, IsWrittenWholeAndADamagedOneIsSetAside) {
    const Folder folder;
    EXPECT_FALSE(load_settings(folder.path)) << "no folder yet";
    EXPECT_FALSE(exists(folder.path)) << "reading makes no folder";

    const ui::Settings kept{ui::ScreenPoint{-300, 20}, true, true, L"Scripting.Dictionary", L"IDictionary"};
    ASSERT_TRUE(save_settings(folder.path, kept));
    EXPECT_FALSE(exists(folder.file() + L".new")) << "the temporary file is renamed over the old one";
    EXPECT_EQ(load_settings(folder.path), kept);
    // Written again over the old file.
    const ui::Settings next{std::nullopt, false, false, L"", L""};
    ASSERT_TRUE(save_settings(folder.path, next));
    EXPECT_EQ(load_settings(folder.path), next);

    const std::string cut = contents(folder.file()).substr(0, 30);
    put(folder.file(), cut);
    EXPECT_FALSE(load_settings(folder.path));
    EXPECT_FALSE(exists(folder.file())) << "set aside";
    EXPECT_EQ(contents(folder.file() + L".damaged"), cut);
    EXPECT_FALSE(load_settings(folder.path)) << "nothing left to read";

    // The build's own file: a foreign build's name is not read.
    EXPECT_EQ(settings_file_name(), sizeof(void*) == 8 ? L"settings-win64.txt" : L"settings-win32.txt");
}

TEST(SettingsFile, TheFolderIsTheSeamsOrTheUsersLocalApplicationData) {
    SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", L"C:\\elsewhere");
    EXPECT_EQ(settings_folder(), L"C:\\elsewhere");
    SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", nullptr);
    const std::wstring folder = settings_folder();
    EXPECT_TRUE(folder.ends_with(L"\\Tessaline")) << std::string(folder.begin(), folder.end());
    EXPECT_GT(folder.size(), std::wstring(L"\\Tessaline").size());
}

}  // namespace
}  // namespace tessaline::test

namespace tessaline::window_test {
namespace {

POINT top_left(HWND window) {
    RECT outer{};
    GetWindowRect(window, &outer);
    return {outer.left, outer.top};
}

TEST_F(WindowTest, AKeptPlaceIsTakenOnlyWhereTheWindowLiesOnAWorkArea) {
    HWND window = w.window->window;
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromWindow(window, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT work = monitor.rcWork;
    ASSERT_TRUE(shell::place_at(*w.window, {work.left + 7, work.top + 9}));
    EXPECT_EQ(top_left(window).x, work.left + 7);
    EXPECT_EQ(top_left(window).y, work.top + 9);

    struct Case {
        const char* name;
        POINT at;
    };
    const Case refused[] = {
        {"no monitor there", {-20000, -20000}},
        {"reaching over the right edge", {work.right - 10, work.top}},
        {"reaching under the bottom edge", {work.left, work.bottom - 10}},
    };
    for (const auto& c : refused) {
        EXPECT_FALSE(shell::place_at(*w.window, c.at)) << c.name;
        EXPECT_EQ(top_left(window).x, work.left + 7) << c.name << ": not moved";
        EXPECT_EQ(top_left(window).y, work.top + 9) << c.name << ": not moved";
    }
}

struct ChildText {
    const std::wstring& text;
    bool found = false;
};

BOOL CALLBACK find_child_text(HWND child, LPARAM data) {
    auto& s = *reinterpret_cast<ChildText*>(data);
    wchar_t buffer[256] = {};
    GetWindowTextW(child, buffer, 256);
    s.found = s.text == buffer;
    return !s.found;
}

bool has_child_text(HWND window, const std::wstring& text) {
    ChildText search{text};
    EnumChildWindows(window, find_child_text, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// The program started with its settings in the folder given, and its window once shown.
struct RunningProgram {
    RunningProgram(const std::wstring& folder, const std::wstring& arguments) {
        SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", folder.c_str());
        const std::wstring program = test::programs_folder() + L"\\tessaline.exe";
        std::wstring command = L"\"" + program + L"\" " + arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        const BOOL ok = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                       nullptr, &startup, &started);
        SetEnvironmentVariableW(L"TESSALINE_SETTINGS_FOLDER", nullptr);
        if (!ok) return;
        process = platform::win32::ChildProcess(started.hProcess);
        CloseHandle(started.hThread);
        window = test::program_window(started.dwProcessId, 30000);
    }
    // The class is shown once the registry is read, a moment after the window.
    bool shows(const std::wstring& text) const {
        for (int i = 0; i < 300; ++i) {
            if (has_child_text(window, text)) return true;
            Sleep(50);
        }
        return false;
    }
    // Closed as the user closes it; its exit status.
    DWORD close() const {
        PostMessageW(window, WM_CLOSE, 0, 0);
        DWORD status = 1;
        if (WaitForSingleObject(process.get(), 20000) == WAIT_OBJECT_0) GetExitCodeProcess(process.get(), &status);
        return status;
    }
    platform::win32::ChildProcess process;
    HWND window = nullptr;
};

// The program itself: the place, grouping, Constants and class of the file are what it
// opens with, and what it is closed with is what the file then holds.
TEST(ProgramSettings, OpensWhereItWasLeftAndKeepsWhereItIsClosed) {
    const test::Folder folder;
    ASSERT_TRUE(platform::win32::save_settings(folder.path, {ui::ScreenPoint{37, 41}, true, true,
                                                             L"Scripting.Dictionary", L""}));
    const RunningProgram program(folder.path, L"");
    if (!program.window) GTEST_SKIP() << "no window came up (is there a display?)";
    EXPECT_EQ(top_left(program.window).x, 37);
    EXPECT_EQ(top_left(program.window).y, 41);
    EXPECT_TRUE(program.shows(L"Scripting.Dictionary")) << "the class shown";
    EXPECT_TRUE(has_child_text(program.window, dictionary_clsid));

    SetWindowPos(program.window, nullptr, 53, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(program.close(), 0u);
    EXPECT_EQ(platform::win32::load_settings(folder.path),
              (ui::Settings{ui::ScreenPoint{53, 60}, true, true, L"Scripting.Dictionary", L""}));
}

// A ProgID on the command line is the class the window opens with, whatever was kept.
TEST(ProgramSettings, OpensWithTheClassTheCommandLineNames) {
    const test::Folder folder;
    ASSERT_TRUE(platform::win32::save_settings(folder.path, {std::nullopt, false, false, L"Scripting.FileSystemObject", L""}));
    const RunningProgram program(folder.path, L"scripting.dictionary");
    if (!program.window) GTEST_SKIP() << "no window came up (is there a display?)";
    EXPECT_TRUE(program.shows(dictionary_clsid));
    EXPECT_TRUE(has_child_text(program.window, L"Scripting.Dictionary"));
    EXPECT_EQ(program.close(), 0u);
}

}  // namespace
}  // namespace tessaline::window_test

namespace tessaline::window_test {
namespace {

// The first top-level items and, for the first, its children, as the control holds them.
std::vector<std::wstring> top_of_tree(HWND tree) {
    std::vector<std::wstring> lines;
    HTREEITEM root = TreeView_GetRoot(tree);
    for (HTREEITEM child = TreeView_GetChild(tree, root); child; child = TreeView_GetNextSibling(tree, child))
        lines.push_back(L"  " + item_text(tree, child));
    lines.insert(lines.begin(), item_text(tree, root));
    if (HTREEITEM next = TreeView_GetNextSibling(tree, root)) lines.push_back(item_text(tree, next));
    return lines;
}

// A drop as the shell hands it over: a DROPFILES block with the wide paths, each ended by
// a NUL and the list by another.
void drop_files(HWND window, const std::vector<std::wstring>& paths) {
    std::wstring list;
    for (const auto& path : paths) list += path + L'\0';
    list += L'\0';
    HGLOBAL block = GlobalAlloc(GHND, sizeof(DROPFILES) + list.size() * sizeof(wchar_t));
    auto* files = static_cast<DROPFILES*>(GlobalLock(block));
    files->pFiles = sizeof(DROPFILES);
    files->fWide = TRUE;
    std::memcpy(reinterpret_cast<char*>(files) + sizeof(DROPFILES), list.data(), list.size() * sizeof(wchar_t));
    GlobalUnlock(block);
    PostMessageW(window, WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
}

TEST_F(WindowTest, DroppedLibraryFilesHeadTheTree) {
    const test::Folder folder;
    CreateDirectoryW(folder.path.c_str(), nullptr);
    const std::wstring not_a_library = folder.path + L"\\" + test::settings_file_name();  // any text file
    ASSERT_TRUE(platform::win32::save_settings(folder.path, {}));
    const std::wstring widgets = test::fixtures_folder() + L"\\widgets.tlb";

    drop_files(w.window->window, {widgets, not_a_library});
    w.pump();
    HWND tree = w.of(w.model.TreeView);
    EXPECT_EQ(top_of_tree(tree),
              (std::vector<std::wstring>{L"widgets.tlb", L"  Widget", L"  Panel", L"  Plain", test::settings_file_name()}));
    EXPECT_EQ(text_of(w.of(w.model.label_progid)), L"Widget");
    EXPECT_EQ(text_of(w.of(w.model.label_file)), widgets);
    EXPECT_TRUE(IsWindowVisible(w.of(w.model.list_method)));

    // The file that holds no library, selected, shows nothing to list.
    TreeView_SelectItem(tree, TreeView_GetNextSibling(tree, TreeView_GetRoot(tree)));
    w.pump();
    EXPECT_TRUE(IsWindowVisible(w.of(w.model.label_nolist)));
    EXPECT_EQ(text_of(w.of(w.model.label_nolist)), L"No information available!");
}

}  // namespace
}  // namespace tessaline::window_test
