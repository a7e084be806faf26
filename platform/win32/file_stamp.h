#pragma once
// A file's stamp as the file system keeps it: its last-write time and size.
#include <optional>

#include "platform/library_cache.h"

namespace tessaline::platform::win32 {

// Nothing for an empty path, or when the attributes cannot be read (a missing file). A path
// with a resource number after the file's name has the file's stamp under the whole path.
std::optional<FileStamp> stamp_of(const Text& path);

// The stamp of the file that a library's path names, found as the component finds it
// (server_file_path): what the window's side keeps the helper's answers by.
std::optional<FileStamp> library_file_stamp(const Text& path);

}  // namespace tessaline::platform::win32
