#pragma once
#include <utility>

#include "catalogue/class_table.h"
#include "platform/registry_source.h"

namespace tessaline::catalogue {

// 256 spaces: what a name or value buffer holds before a read.
const Text& filler();

// Cuts text at its first NUL (changed in place) and returns it.
Text& cut_at_nul(Text& text);

struct ValueRead {
    bool ok = false;
    Text text;  // the value cut at its first NUL; the filler when it could not be read
};

// The default value of key, or of its subkey `subkey` when that is not empty.
ValueRead read_default_value(platform::RegistrySource& registry, platform::KeyHandle key,
                             const Text& subkey = {});

// Appends a record for every creatable class under the root with a readable server entry.
void scan_registry(platform::RegistrySource& registry, ClassTable& table);

}  // namespace tessaline::catalogue
