#pragma once
// The one failure of the type-information component and of variant support. Win32
// status codes and HRESULTs become it once, inside platform/win32; the core catches it
// only where it skips and goes on.
#include <stdexcept>
#include <string>

namespace tessaline::platform {

struct ComponentFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

}  // namespace tessaline::platform
