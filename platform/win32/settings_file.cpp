#include "platform/win32/settings_file.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {

namespace {

Text environment(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    Text value(size, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), size);
    value.resize(written < size ? written : 0);
    return value;
}

Text local_app_data() {
    PWSTR path = nullptr;
    Text folder;
    // The path is the caller's to free, also when the call fails.
    // https://learn.microsoft.com/windows/win32/api/shlobj_core/nf-shlobj_core-shgetknownfolderpath
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &path)) && path) folder = path;
    CoTaskMemFree(path);
    return folder.empty() ? environment(L"LOCALAPPDATA") : folder;
}

Text file_in(const Text& folder) { return folder + L"\\" + settings_file_name(); }

// Whole small files only: a larger one is no file of ours, and is not read at all.
std::optional<std::string> read_small_file(const Text& path, bool& missing) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    missing = !file && (GetLastError() == ERROR_FILE_NOT_FOUND || GetLastError() == ERROR_PATH_NOT_FOUND);
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > static_cast<LONGLONG>(ui::settings_max_bytes))
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    if (!bytes.empty() && (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) ||
                           read != bytes.size()))
        return std::nullopt;
    return bytes;
}

}  // namespace

Text settings_folder() {
    if (Text seam = environment(L"TESSALINE_SETTINGS_FOLDER"); !seam.empty()) return seam;
    const Text base = local_app_data();
    return base.empty() ? Text() : base + L"\\Tessaline";
}

Text settings_file_name() { return sizeof(void*) == 8 ? L"settings-win64.txt" : L"settings-win32.txt"; }

std::optional<ui::Settings> load_settings(const Text& folder) {
    if (folder.empty()) return std::nullopt;
    const Text path = file_in(folder);
    bool missing = false;
    const auto bytes = read_small_file(path, missing);
    if (missing) return std::nullopt;
    auto settings = bytes ? ui::read_settings(*bytes) : std::nullopt;
    // Set aside, not deleted: the user may want to see what was in it. Where even that
    // fails, the file is only not believed.
    if (!settings) MoveFileExW(path.c_str(), (path + L".damaged").c_str(), MOVEFILE_REPLACE_EXISTING);
    return settings;
}

bool save_settings(const Text& folder, const ui::Settings& settings) {
    if (folder.empty()) return false;
    // The folder may be new; one that exists already is what is wanted.
    CreateDirectoryW(folder.c_str(), nullptr);
    const Text path = file_in(folder), temporary = path + L".new";
    const std::string bytes = ui::write_settings(settings);
    {
        UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        DWORD written = 0;
        const bool whole = WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
                           written == bytes.size() && FlushFileBuffers(file.get());
        if (!whole) {
            file.reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

}  // namespace tessaline::platform::win32
