#pragma once
// A fixture hive loaded into the in-memory registry source. No test framework here: the
// benchmarks use it too.
#include <vector>

#include "platform/memory/memory_registry.h"
#include "tests/support/registry_cases.h"

namespace tessaline::test {

// Makes the fixture's keys in the order given, which is the order they enumerate in.
inline void load_fixture(platform::MemoryRegistry& registry, const std::vector<FixtureKey>& keys) {
    for (const auto& k : keys) {
        auto& key = registry.key(k.path);
        if (k.value)
            key.default_value =
                platform::MemoryValue{static_cast<platform::RegistryType>(k.value->type), k.value->bytes};
        key.openable = k.openable;
    }
}

}  // namespace tessaline::test
