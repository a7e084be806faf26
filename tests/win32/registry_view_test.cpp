// Each build reads its own registry view: the 32-bit one the view of 32-bit programs, where
// VB6 and 32-bit Office components live, the 64-bit one the other. Classes are registered
// here in one view only, through HKLM\Software\Classes, which HKEY_CLASSES_ROOT shows.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/unique_resource.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/dump_run.h"

namespace {

using tessaline::platform::win32::UniqueFile;
using tessaline::platform::win32::UniqueRegistryKey;

constexpr bool is_64_bit = sizeof(void*) == 8;
const wchar_t* const classes = L"Software\\Classes";

struct ViewClass {
    const wchar_t* progid;
    const wchar_t* clsid;
    REGSAM view;  // KEY_WOW64_32KEY or KEY_WOW64_64KEY
    std::wstring server;
};

void set_default(REGSAM view, const std::wstring& path, const std::wstring& value) {
    UniqueRegistryKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_WRITE | view, nullptr, key.put(), nullptr),
              ERROR_SUCCESS)
        << std::string(path.begin(), path.end());
    RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

void delete_tree(REGSAM view, const std::wstring& subkey) {
    UniqueRegistryKey parent;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, classes, 0, KEY_ALL_ACCESS | view, parent.put()) != ERROR_SUCCESS) return;
    RegDeleteTreeW(parent.get(), subkey.c_str());
}

// The widget fixture's coclass, registered in the 32-bit view with the fixture library as its
// server and in the 64-bit view with a file that is not there; and one class in each view
// alone. The keys are volatile and deleted again.
class RegistryView : public ::testing::Test {
protected:
    void SetUp() override {
        const std::wstring widgets = tessaline::test::fixtures_folder() + L"\\widgets.tlb";
        const std::wstring absent = tessaline::test::fixtures_folder() + L"\\absent64.tlb";
        registered_ = {
            {L"Tessaline.Only32", L"{6A1E0000-7E55-4A11-9E00-0000000032B1}", KEY_WOW64_32KEY, L"only32.dll"},
            {L"Tessaline.Only64", L"{6A1E0000-7E55-4A11-9E00-0000000064B1}", KEY_WOW64_64KEY, L"only64.dll"},
            {L"Tessaline.ViewWidget", L"{6A1E0000-7E55-4A11-9E00-0000000000A1}", KEY_WOW64_32KEY, widgets},
            {L"Tessaline.ViewWidget", L"{6A1E0000-7E55-4A11-9E00-0000000000A1}", KEY_WOW64_64KEY, absent},
        };
        for (const auto& c : registered_) {
            set_default(c.view, std::wstring(classes) + L"\\" + c.progid + L"\\CLSID", c.clsid);
            set_default(c.view, std::wstring(classes) + L"\\CLSID\\" + c.clsid + L"\\InprocServer32", c.server);
        }
    }
    void TearDown() override {
        for (const auto& c : registered_) {
            delete_tree(c.view, c.progid);
            delete_tree(c.view, std::wstring(L"CLSID\\") + c.clsid);
        }
    }
    std::vector<ViewClass> registered_;
};

// The standard output of this build's tessaline-dump.
std::string dump(const std::wstring& arguments) { return tessaline::test::run_dump(arguments).out; }

bool lists(const std::string& catalogue, const std::string& progid) {
    return catalogue.find("\t" + progid + "\t") != std::string::npos;
}

TEST_F(RegistryView, EachBuildListsTheClassesOfItsOwnView) {
    const std::string catalogue = dump(L"classes");
    EXPECT_EQ(lists(catalogue, "Tessaline.Only32"), !is_64_bit);
    EXPECT_EQ(lists(catalogue, "Tessaline.Only64"), is_64_bit);
    EXPECT_TRUE(lists(catalogue, "Tessaline.ViewWidget"));
}

TEST_F(RegistryView, AClassLibraryIsReadFromTheFileItsViewNames) {
    const std::string shown = dump(L"show Tessaline.ViewWidget");
    const std::wstring file = is_64_bit ? registered_[3].server : registered_[2].server;
    EXPECT_NE(shown.find("File:\t" + std::string(file.begin(), file.end()) + "\n"), std::string::npos) << shown;
    // The widget's own members show only where the view names the real library.
    EXPECT_EQ(shown.find("\nMethod\tDeclaration\tDescription\n") != std::string::npos, !is_64_bit) << shown;
}

// Wine's own classes name system32 in both views. A 32-bit process reads that folder
// through the file system redirector, so its libraries come from syswow64.
// https://learn.microsoft.com/windows/win32/winprog64/file-system-redirector
TEST(RegistryViewFiles, A32BitProcessReadsWineLibrariesFromSysWow64) {
    if (is_64_bit) GTEST_SKIP() << "the redirector applies to 32-bit processes";
    auto identity = [](const wchar_t* path) {
        BY_HANDLE_FILE_INFORMATION info{};
        const UniqueFile file(CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
        if (!file) return std::wstring(L"(none)");
        GetFileInformationByHandle(file.get(), &info);
        return std::to_wstring(info.dwVolumeSerialNumber) + L":" + std::to_wstring(info.nFileIndexHigh) + L":" +
               std::to_wstring(info.nFileIndexLow) + L":" + std::to_wstring(info.nFileSizeLow);
    };
    wchar_t windows[MAX_PATH];
    ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
    const std::wstring named = std::wstring(windows) + L"\\system32\\scrrun.dll";
    const std::wstring wow64 = std::wstring(windows) + L"\\syswow64\\scrrun.dll";
    EXPECT_EQ(identity(named.c_str()), identity(wow64.c_str()));
    const std::string shown = dump(L"show Scripting.Dictionary");
    EXPECT_NE(shown.find("\nExists\tFunction Exists (Key As Variant) As Boolean\t"), std::string::npos) << shown;
}

}  // namespace
