#pragma once
// The file that a registered server entry names, found the way Windows finds it.
#include "platform/text.h"

namespace tessaline::platform::win32 {

// Environment references expanded; from a command line (LocalServer32) the executable's
// path without its arguments: the quoted part when it starts with a quotation mark,
// otherwise the whole text when it names a file, else the shortest prefix ending before a
// blank that names a file (also with ".exe" added, as CreateProcess tries). A bare file
// name is looked for on the search path. Otherwise the expanded text, unchanged.
Text server_file_path(const Text& entry);

bool is_file(const Text& path);

}  // namespace tessaline::platform::win32
