#pragma once
// The file that oleaut32's loader finds for a library that another one imports, read the way
// it reads the registry, before it falls back to the import's bare file name.
#include <windows.h>
#include <oaidl.h>

#include "platform/text.h"

namespace tessaline::platform::win32 {

struct Registration {
    enum Kind { none, found, unclear } kind = none;
    Text path;  // when found
};

// The registered file of that library, version and locale for that system kind, as the
// loader chooses them. Unclear when the registration holds entries the loader may read
// otherwise than this does (an odd version key name, a path without its end), so that the
// caller takes no chances with it. Only reads the registry.
Registration registered_library(const GUID& library, WORD major, WORD minor, LCID lcid, SYSKIND syskind);

}  // namespace tessaline::platform::win32
