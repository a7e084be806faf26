#include <gtest/gtest.h>

#include "platform/memory/memory_registry.h"
#include "tests/support/registry_cases.h"

namespace tessaline::test {
namespace {

void load(platform::MemoryRegistry& registry, const std::vector<FixtureKey>& fixture) {
    for (const auto& k : in_registry_order(fixture)) {
        auto& key = registry.key(k.path);
        if (k.value)
            key.default_value = platform::MemoryValue{static_cast<platform::RegistryType>(k.value->type), k.value->bytes};
        key.openable = k.openable;
    }
}

TEST(RegistryContract, MemorySource) {
    for (const auto& c : registry_cases()) {
        platform::MemoryRegistry registry;
        load(registry, c.fixture);
        for (const auto& o : check_case(c, registry)) EXPECT_EQ(o.expected, o.actual) << c.name << ": " << o.what;
        EXPECT_EQ(registry.open_count(), 0u) << c.name << ": keys left open";
    }
}

}  // namespace
}  // namespace tessaline::test
