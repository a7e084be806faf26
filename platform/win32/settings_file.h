#pragma once
// The settings file of this build in the program's own folder: read once at start, written
// once on closing. Never the registry.
#include <optional>

#include "ui/settings.h"

namespace tessaline::platform::win32 {

// The folder named by TESSALINE_SETTINGS_FOLDER (the seam of the tests, which must not
// touch the user's profile), else %LOCALAPPDATA%\Tessaline.
Text settings_folder();

// settings-win64.txt or settings-win32.txt: the two builds keep their own.
Text settings_file_name();

// The settings of the folder's file; none when there is none. A file that is not an
// intact file of this version is set aside (renamed to the same name with ".damaged"
// after it, replacing an older one) so that the next closing writes a good one.
std::optional<ui::Settings> load_settings(const Text& folder);

// Writes the file atomically: a temporary file in the same folder, flushed, then renamed
// over the old one, so that a crash or a full disk loses only the new copy. False when it
// could not be written; the old file then stays as it was.
bool save_settings(const Text& folder, const ui::Settings& settings);

}  // namespace tessaline::platform::win32
