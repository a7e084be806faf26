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

Version parse_version(const Text& text);

// The platform subkeys of a registered library that this build reads, in order:
// "win64" then "win32" for a 64-bit build, "win32" alone for a 32-bit one.
std::span<const Text> typelib_platforms();

// The file registered for TypeLib\<identifier>: the exact version's when its entry can be
// read, else that of the highest version whose entry can be read; empty when none can.
Text find_typelib_file(platform::RegistrySource& registry, const Text& identifier,
                       Version version, std::span<const Text> platforms = typelib_platforms());

}  // namespace tessaline::catalogue
