#include <gtest/gtest.h>

#include "platform/win32/variant_win32.h"
#include "tests/support/variant_cases.h"

namespace tessaline {
namespace {

using test::text_or_failure;

// Texts that follow the user's locale are only held to being there (or failing) alike.
TEST(VariantContract, OleVariantsMeetTheTable) {
    platform::win32::OleVariants variants;
    for (const auto& c : test::variant_cases()) {
        EXPECT_EQ(variants.type_name(c.value), c.type_name) << c.note;
        const auto text = text_or_failure([&] { return variants.text(c.value); });
        if (c.text_follows_locale)
            EXPECT_EQ(text.has_value(), c.text.has_value()) << c.note;
        else
            EXPECT_EQ(text, c.text) << c.note;
        EXPECT_EQ(variants.compare(c.value, 0), c.versus_zero) << c.note;
        EXPECT_EQ(variants.compare(c.value, 15), c.versus_fifteen) << c.note;
        EXPECT_EQ(variants.hex_text(c.value), c.hex) << c.note;
        EXPECT_EQ(variants.literal(c.value), c.literal) << c.note;
    }
}

}  // namespace
}  // namespace tessaline
