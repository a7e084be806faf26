/*
 * Runs each shared registry case against a fresh memory source: the fixture is loaded in registry
 * order, every observation is compared with its expected value, and no key may stay open
 * afterwards.
 */
#include <gtest/gtest.h>

#include "tests/support/memory_fixture.h"

namespace tessaline::test {
namespace {

TEST(RegistryContract, MemorySource) {
    for (const auto& c : registry_cases()) {
        platform::MemoryRegistry registry;
        load_fixture(registry, in_registry_order(c.fixture));
        for (const auto& o : check_case(c, registry)) EXPECT_EQ(o.expected, o.actual) << c.name << ": " << o.what;
        EXPECT_EQ(registry.open_count(), 0u) << c.name << ": keys left open";
    }
}

}  // namespace
}  // namespace tessaline::test
