/*
 * Locates the program's settings file and converts between its bytes and ui::Settings. The caller
 * passes in the folder, normally the one settings_folder gives. An empty folder means that none
 * was found: loading then gives nothing and saving gives false, both without touching the disk.
 * Otherwise own_file does the disk work, and ui::read_settings decides whether the bytes are
 * believed.
 */
#include "platform/win32/settings_file.h"

#include <windows.h>

#include <knownfolders.h>
#include <shlobj.h>

#include <string>

#include "platform/win32/own_file.h"

namespace tessaline::platform::win32 {

namespace {

Text environment(const wchar_t* name) {
    const DWORD size = GetEnvironmentVariableW(name, nullptr, 0);
    if (size == 0) return {};
    Text value(size, L'\0');
    const DWORD written = GetEnvironmentVariableW(name, value.data(), size);
    // On success the count leaves out the null and so is below the size. A larger one means the
    // variable grew between the calls, and it then reads as empty, like one that is not set.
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

}  // namespace

Text settings_folder() {
    // A variable that is set but empty counts as not set.
    if (Text seam = environment(L"TESSALINE_SETTINGS_FOLDER"); !seam.empty()) return seam;
    const Text base = local_app_data();
    return base.empty() ? Text() : base + L"\\Tessaline";
}

// The pointer size tells the builds apart: 8 bytes give the win64 name.
Text settings_file_name() { return sizeof(void*) == 8 ? L"settings-win64.txt" : L"settings-win32.txt"; }

std::optional<ui::Settings> load_settings(const Text& folder) {
    if (folder.empty()) return std::nullopt;
    // A larger file is no file of ours, and is not read at all.
    return read_believed_file(file_in(folder), ui::settings_max_bytes,
                              [](const std::string& bytes) { return ui::read_settings(bytes); });
}

bool save_settings(const Text& folder, const ui::Settings& settings) {
    return !folder.empty() && write_own_file(file_in(folder), ui::write_settings(settings));
}

}  // namespace tessaline::platform::win32
