#pragma once
// Variant support through oleaut32: texts of numbers and dates in the user's locale.
#include "platform/variant.h"

namespace tessaline::platform::win32 {

class OleVariants final : public VariantSupport {
public:
    Text type_name(const Variant& value) override;
    Text text(const Variant& value) override;
    std::optional<Ordering> compare(const Variant& value, std::int64_t number) override;
    std::optional<Text> hex_text(const Variant& value) override;
    // Dates read by oleaut32's own calendar; no text through the user's locale.
    std::optional<Text> literal(const Variant& value) override;
};

}  // namespace tessaline::platform::win32
