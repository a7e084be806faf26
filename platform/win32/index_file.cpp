/*
 * Keeps the saved index at one path, made from the caller's folder and the build's file name, for
 * both reading and writing.
 */
#include "platform/win32/index_file.h"

#include "platform/win32/own_file.h"

namespace tessaline::platform::win32 {

Text index_file_name() { return sizeof(void*) == 8 ? L"index-win64.bin" : L"index-win32.bin"; }

std::optional<ui::SavedIndex> load_saved_index(const Text& folder) {
    // With no folder the path would begin with a backslash and name the current drive's root.
    if (folder.empty()) return std::nullopt;
    return read_believed_file(folder + L"\\" + index_file_name(), ui::saved_index_max_bytes,
                              [](const std::string& bytes) { return ui::read_saved_index(bytes); });
}

bool save_index(const Text& folder, const ui::SavedIndex& index) {
    return !folder.empty() && write_own_file(folder + L"\\" + index_file_name(), ui::write_saved_index(index));
}

}  // namespace tessaline::platform::win32
