/*
 * Runs every shared registry case against the real Win32 source: the case's keys become a hive
 * mapped over HKEY_CLASSES_ROOT, which outlives the source reading it, and each outcome is
 * compared.
 */
#include <gtest/gtest.h>

#include "platform/win32/registry_win32.h"
#include "tests/support/registry_cases.h"
#include "tests/win32/registry_hive.h"

namespace tessaline::test {
namespace {

TEST(RegistryContract, Win32Source) {
    for (const auto& c : registry_cases()) {
        const FixtureHive hive(c.fixture);
        ASSERT_TRUE(hive.ready()) << c.name << ": " << hive.failure();
        platform::win32::Win32Registry registry;
        for (const auto& o : check_case(c, registry)) EXPECT_EQ(o.expected, o.actual) << c.name << ": " << o.what;
    }
}

}  // namespace
}  // namespace tessaline::test
