/*
 * Asks the file system for a path's write time and size, and when that fails asks again for the
 * file that locate_library finds in the path; library_file_stamp resolves its path first.
 */
#include "platform/win32/file_stamp.h"

#include <windows.h>

#include "platform/win32/server_path.h"
#include "platform/win32/typelib_file_check.h"

namespace tessaline::platform::win32 {

std::optional<FileStamp> stamp_of(const Text& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty()) return std::nullopt;
    if (!GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data)) {
        // A TYPELIB resource of a file ("file\2") has the file's stamp, under its own path.
        const auto location = locate_library(path);
        // A location equal to the path would only repeat the query that just failed.
        if (!location || location->file == path ||
            !GetFileAttributesExW(location->file.c_str(), GetFileExInfoStandard, &data))
            return std::nullopt;
    }
    FileStamp stamp;
    stamp.path = path;
    stamp.write_time = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime;
    // A high half of 1 and a low half of 5 make 4294967301 bytes.
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}

std::optional<FileStamp> library_file_stamp(const Text& path) { return stamp_of(server_file_path(path)); }

}  // namespace tessaline::platform::win32
