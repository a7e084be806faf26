#pragma once
// Folders of the build tree as the programs under test see them.
#include <windows.h>

#include <iterator>
#include <string>

namespace tessaline::test {

// CMake hands the tests host paths. Under Wine a Unix path such as /work/build is
// root-relative, and GetFullPathNameW puts it on the current drive: the test runs in the
// build tree, so that is the drive Wine maps / to. On Windows the path is already full.
// https://learn.microsoft.com/windows/win32/fileio/naming-a-file#fully-qualified-vs-relative-paths
inline std::wstring build_path(const wchar_t* host_path) {
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(host_path, static_cast<DWORD>(std::size(full)), full, nullptr);
    return n && n < std::size(full) ? std::wstring(full, n) : std::wstring(host_path);
}

inline std::wstring fixtures_folder() { return build_path(TESSALINE_FIXTURES); }
inline std::wstring programs_folder() { return build_path(TESSALINE_BIN); }

}  // namespace tessaline::test
