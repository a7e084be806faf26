#pragma once
// The files of the program's own in its folder (settings, the saved index): read whole as
// untrusted bytes, written atomically, and set aside when they cannot be believed.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/text.h"

namespace tessaline::platform::win32 {

// The file's bytes. Nothing when it cannot be read or is larger than max_bytes (then it is
// no file of ours); `missing` says whether there was no such file at all.
std::optional<std::string> read_own_file(const Text& path, std::uint64_t max_bytes, bool& missing);

// Writes the bytes to a temporary file in the same folder (made if need be), flushed,
// then renamed over the file, so that a crash or a full disk loses only the new copy.
// False when it could not be written; the old file then stays as it was.
bool write_own_file(const Text& path, const std::string& bytes);

// Renames the file to the same name with ".damaged" after it (replacing an older one), so
// that it is rebuilt and the user may still look at it. Where even that fails, the file is
// only not believed, and the next write replaces it.
void set_aside(const Text& path);

}  // namespace tessaline::platform::win32
