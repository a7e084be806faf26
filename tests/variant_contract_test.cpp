/*
 * Runs PortableVariants over the shared table of cases and compares each conversion and comparison
 * with the row's expected result; the checks are EXPECT, so one mismatch does not hide the others,
 * and the row's note names it.
 */
#include <gtest/gtest.h>

#include "platform/memory/portable_variant.h"
#include "tests/support/variant_cases.h"

namespace tessaline {
namespace {

using test::text_or_failure;

TEST(VariantContract, PortableVariantsMeetTheTable) {
    platform::PortableVariants variants;
    for (const auto& c : test::variant_cases()) {
        EXPECT_EQ(variants.type_name(c.value), c.type_name) << c.note;
        EXPECT_EQ(text_or_failure([&] { return variants.text(c.value); }), c.text) << c.note;
        EXPECT_EQ(variants.compare(c.value, 0), c.versus_zero) << c.note;
        EXPECT_EQ(variants.compare(c.value, 15), c.versus_fifteen) << c.note;
        EXPECT_EQ(variants.hex_text(c.value), c.hex) << c.note;
        EXPECT_EQ(variants.literal(c.value), c.literal) << c.note;
    }
}

}  // namespace
}  // namespace tessaline
