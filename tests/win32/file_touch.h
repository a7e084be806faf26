#pragma once
// Moves a file's last-write time on by a second, as a rebuild of the same size would, so
// that what keeps libraries by path and write time reads the file afresh.
#include <windows.h>

#include <string>

#include "platform/win32/unique_resource.h"

namespace tessaline::test {

inline bool touch(const std::wstring& path) {
    const platform::win32::UniqueFile file(CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    FILETIME written{};
    if (!file || !GetFileTime(file.get(), nullptr, nullptr, &written)) return false;
    ULARGE_INTEGER t{{written.dwLowDateTime, written.dwHighDateTime}};
    t.QuadPart += 10'000'000;
    written = FILETIME{t.LowPart, t.HighPart};
    return SetFileTime(file.get(), nullptr, nullptr, &written) != FALSE;
}

}  // namespace tessaline::test
