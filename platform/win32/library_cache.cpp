/*
 * Takes a file's path, last write time and size from its attributes, without opening it, and
 * compares two such stamps.
 */
#include "platform/win32/library_cache.h"

#include <windows.h>

namespace tessaline::platform::win32 {

std::optional<FileStamp> stamp_of(const Text& path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    FileStamp stamp;
    stamp.path = path;
    // Each high half is widened before the shift: shifting a 32-bit value by 32 bits is undefined.
    stamp.write_time = (static_cast<std::uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) |
                       data.ftLastWriteTime.dwLowDateTime;
    stamp.size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return stamp;
}

bool same_file(const FileStamp& a, const FileStamp& b) {
    return equal_ignoring_case(a.path, b.path) && a.write_time == b.write_time &&
           a.size == b.size;
}

}  // namespace tessaline::platform::win32
