#pragma once
#include <cstdint>
#include <span>
#include <utility>

#include "platform/registry_source.h"

namespace tessaline::catalogue {

struct Version {
    std::int16_t major = -1;
    std::int16_t minor = -1;
    bool operator==(const Version&) const = default;
};

// A class's version text, two decimal numbers: "1.10" gives (1, 10).
Version parse_version(const Text& text);

// The platform subkeys of a registered library that this build reads, in order:
// "win64" then "win32" for a 64-bit build, "win32" alone for a 32-bit one.
std::span<const Text> typelib_platforms();

// The file registered for TypeLib\<identifier>: the exact version's when its entry can be
// read, else that of the highest version whose entry can be read; empty when none can.
// Version key names are hexadecimal ("1.a" for 1.10); the exact step also tries the
// decimal spelling of a key written by hand.
Text find_typelib_file(platform::RegistrySource& registry, const Text& identifier,
                       Version version, std::span<const Text> platforms = typelib_platforms());

}  // namespace tessaline::catalogue
