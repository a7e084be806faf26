#pragma once
// The contract of variant support as one table, run against every implementation: the
// portable one natively and the oleaut32 one under Wine. No test framework here.
#include <optional>
#include <vector>

#include "platform/failure.h"
#include "platform/variant.h"

namespace tessaline::test {

struct VariantCase {
    const char* note;
    platform::Variant value;
    Text type_name;
    std::optional<Text> text;  // nothing: text() fails
    // The text depends on the user's locale on Windows (decimal separator, date form,
    // digits): only the portable implementation is held to it.
    bool text_follows_locale;
    std::optional<platform::Ordering> versus_zero;     // compare(value, 0); nothing: not comparable
    std::optional<platform::Ordering> versus_fifteen;  // compare(value, 15)
    std::optional<Text> hex;                           // nothing: no hexadecimal form
    std::optional<Text> literal;                       // nothing: no literal form
};

const std::vector<VariantCase>& variant_cases();

// The text an operation gives, or nothing where it fails with the component's failure.
std::optional<Text> text_or_failure(auto&& operation) {
    try {
        return operation();
    } catch (const platform::ComponentFailure&) {
        return std::nullopt;
    }
}

}  // namespace tessaline::test
