#pragma once
// The one enumeration rule of the catalogue, for the root's keys and a library's versions.
#include <cstdint>

#include "catalogue/registry_scan.h"
#include "platform/registry_source.h"

namespace tessaline::catalogue {

enum class SubkeyRead { name, skipped, end };

// The subkey at index, by the rule below: its name (cut at its first NUL), skipped, or the
// end of the enumeration.
inline SubkeyRead read_subkey(platform::RegistrySource& registry, platform::KeyHandle key,
                              std::uint32_t index, Text& name) {
    const platform::Status status = registry.enumerate_subkey(key, index, name);
    if (status == platform::error_more_data) return SubkeyRead::skipped;  // only this name
    if (status != platform::status_ok) return SubkeyRead::end;
    cut_at_nul(name);
    return SubkeyRead::name;
}

// Calls visit(name) with the name of each subkey of key, in the source's order, cut at its
// first NUL. A name too long for the buffer (error_more_data) skips that one index and the
// enumeration goes on; any other failure ends it, as the end of the list does.
template <typename Visit>
void for_each_subkey(platform::RegistrySource& registry, platform::KeyHandle key, Visit&& visit) {
    Text name;
    for (std::uint32_t index = 0;; ++index) {
        const SubkeyRead read = read_subkey(registry, key, index, name);
        if (read == SubkeyRead::end) return;
        if (read == SubkeyRead::name) visit(name);
    }
}

}  // namespace tessaline::catalogue
