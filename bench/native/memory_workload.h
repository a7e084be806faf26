#pragma once
// The large catalogue fixture in the in-memory registry, made once per size and kept for
// the whole benchmark run, so that no timing includes making it.
#include <map>
#include <memory>

#include "bench/catalogue_workload.h"
#include "platform/memory/memory_registry.h"
#include "tests/support/memory_fixture.h"

namespace tessaline::bench {

inline platform::MemoryRegistry& memory_workload(int root_keys) {
    static std::map<int, std::unique_ptr<platform::MemoryRegistry>> made;
    auto& registry = made[root_keys];
    if (!registry) {
        registry = std::make_unique<platform::MemoryRegistry>();
        test::load_fixture(*registry, catalogue_fixture(root_keys));
    }
    return *registry;
}

}  // namespace tessaline::bench
