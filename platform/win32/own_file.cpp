/*
 * Moves whole files between disk and memory in blocks and counts a short transfer as a failure, so
 * that a reader gets the full contents or nothing. A write fills a sibling file, flushes and
 * closes it, and only then renames it over the target; a failure on the way deletes the sibling.
 * Setting a file aside is a rename too, and its result is not reported.
 */
#include "platform/win32/own_file.h"

#include <windows.h>

#include <algorithm>

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {

namespace {

// One ReadFile or WriteFile moves at most this much.
constexpr std::size_t chunk_bytes = 1u << 24;

// Either kind of slash counts. A bare file name gives an empty folder, and then none is created.
Text folder_of(const Text& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == Text::npos ? Text() : path.substr(0, slash);
}

bool write_all(HANDLE file, const std::string& bytes) {
    for (std::size_t at = 0; at < bytes.size();) {
        // The block size also keeps the cast to DWORD exact where sizes have 64 bits.
        const auto part = static_cast<DWORD>(std::min(chunk_bytes, bytes.size() - at));
        DWORD written = 0;
        if (!WriteFile(file, bytes.data() + at, part, &written, nullptr) || written != part) return false;
        at += part;
    }
    // Without the flush, the rename could survive a power loss that the bytes did not.
    return FlushFileBuffers(file) != FALSE;
}

}  // namespace

std::optional<std::string> read_own_file(const Text& path, std::uint64_t max_bytes, bool& missing) {
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    // Read at once, before another call can replace it. A file that exists but is locked or
    // forbidden leaves `missing` false, so read_believed_file tries to set it aside.
    const DWORD error = file ? ERROR_SUCCESS : GetLastError();
    missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    if (!file) return std::nullopt;
    LARGE_INTEGER size{};
    // Checked before the buffer is made, so max_bytes bounds the memory too.
    if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uint64_t>(size.QuadPart) > max_bytes)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
    for (std::size_t at = 0; at < bytes.size();) {
        const auto part = static_cast<DWORD>(std::min(chunk_bytes, bytes.size() - at));
        DWORD read = 0;
        if (!ReadFile(file.get(), bytes.data() + at, part, &read, nullptr) || read != part) return std::nullopt;
        at += part;
    }
    return bytes;
}

bool write_own_file(const Text& path, const std::string& bytes) {
    const Text folder = folder_of(path);
    // The folder may be new; one that exists already is what is wanted.
    if (!folder.empty()) CreateDirectoryW(folder.c_str(), nullptr);
    // Of this process: two windows closing at once do not write into one temporary file.
    const Text temporary = path + L"." + std::to_wstring(GetCurrentProcessId()) + L".new";
    {
        // The inner block closes this handle before the rename: it shares nothing, so the file
        // could not be moved while open. CREATE_ALWAYS empties a leftover of the same name.
        UniqueFile file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) return false;
        if (!write_all(file.get(), bytes)) {
            // Closed first, since the open handle would block the deletion.
            file.reset();
            DeleteFileW(temporary.c_str());
            return false;
        }
    }
    if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return true;
    DeleteFileW(temporary.c_str());
    return false;
}

void set_aside(const Text& path) {
    MoveFileExW(path.c_str(), (path + L".damaged").c_str(), MOVEFILE_REPLACE_EXISTING);
}

}  // namespace tessaline::platform::win32
