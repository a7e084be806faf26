#pragma once
// The one enumeration rule of the catalogue, for the root's keys and a library's versions.
#include <cstdint>

#include "catalogue/registry_scan.h"
#include "platform/registry_source.h"

namespace tessaline::catalogue {

// Calls visit(name) with the name of each subkey of key, in the source's order, cut at its
// first NUL. A name too long for the buffer (error_more_data) skips that one index and the
// enumeration goes on; any other failure ends it, as the end of the list does.
template <typename Visit>
void for_each_subkey(platform::RegistrySource& registry, platform::KeyHandle key, Visit&& visit) {
    Text name;
    for (std::uint32_t index = 0;; ++index) {
        const platform::Status status = registry.enumerate_subkey(key, index, name);
        if (status == platform::error_more_data) continue;  // skipped: only this name
        if (status != platform::status_ok) return;
        visit(cut_at_nul(name));
    }
}

}  // namespace tessaline::catalogue
