#pragma once
// Variant support with invariant formats, the same on every machine: integers in decimal,
// reals in their shortest round-trip form with ".", dates as M/D/YYYY h:mm:ss AM/PM,
// Booleans as True and False, empty and null as "".
#include "platform/variant.h"

namespace tessaline::platform {

class PortableVariants final : public VariantSupport {
public:
    Text type_name(const Variant& value) override;
    Text text(const Variant& value) override;
    std::optional<Ordering> compare(const Variant& value, std::int64_t number) override;
    std::optional<Text> hex_text(const Variant& value) override;
    std::optional<Text> literal(const Variant& value) override;
};

}  // namespace tessaline::platform
