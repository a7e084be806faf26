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

// The file as `believe` reads its bytes (it returns an optional: nothing for bytes it does
// not believe). Nothing when there is no such file; a file that cannot be read, is larger
// than max_bytes or is not believed is set aside, and nothing comes back.
template <typename Believe>
auto read_believed_file(const Text& path, std::uint64_t max_bytes, Believe&& believe)
    -> decltype(believe(std::string())) {
    bool missing = false;
    const auto bytes = read_own_file(path, max_bytes, missing);
    if (missing) return std::nullopt;
    auto believed = bytes ? believe(*bytes) : std::nullopt;
    if (!believed) set_aside(path);
    return believed;
}

}  // namespace tessaline::platform::win32
