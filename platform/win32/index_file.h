#pragma once
// The saved member index of this build in the program's own folder (settings_folder):
// read once when indexing begins, written when it ends and on closing if it changed.
#include <optional>

#include "ui/saved_index.h"

namespace tessaline::platform::win32 {

// index-win64.bin or index-win32.bin: the two builds see different registrations.
Text index_file_name();

// The folder's saved index; none when there is none. A file that is not an intact file of
// this version is set aside (set_aside) and the index rebuilt.
std::optional<ui::SavedIndex> load_saved_index(const Text& folder);

// Writes the file atomically (write_own_file). False when it could not be written.
bool save_index(const Text& folder, const ui::SavedIndex& index);

}  // namespace tessaline::platform::win32
