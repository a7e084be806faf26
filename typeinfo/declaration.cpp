#include "typeinfo/declaration.h"

namespace tessaline::typeinfo {
namespace {

constexpr std::uint32_t array_bits = platform::vt_vector | platform::vt_array;

Text doubled_quotes(const Text& text) {
    Text out;
    for (const wchar_t c : text) {
        out += c;
        if (c == L'"') out += c;
    }
    return out;
}

}  // namespace

Text type_suffix(platform::VariantSupport& variants, const platform::TypeDetail& type) {
    Text text;
    if ((type.type_code & array_bits) != 0) text = L"() ";
    if ((type.type_code & ~array_bits) != 0)
        text += L" As " + variants.type_name(type.sample_value);
    else
        text += type.named_type ? L" As " + *type.named_type : Text(L" As ?");
    // An array's type name ends in "()": the marker in front already says so.
    if (text.ends_with(L"()")) text.resize(text.size() - 2);
    return text;
}

Text parameter_list(platform::VariantSupport& variants, const platform::MemberDetail& member) {
    const auto& set = member.parameters.get();
    Text text = L"(";
    for (std::size_t i = 0; i < set.parameters.size(); ++i) {
        const auto& parameter = set.parameters[i];
        if (i != 0) text += L", ";
        const bool bracketed = parameter.optional_flag != 0 || parameter.has_default != 0;
        // An optional count of -1 marks the last parameter as the parameter array; the
        // optional ones before it are plain optional parameters.
        const bool param_array = set.optional_count == -1 && i + 1 == set.parameters.size();
        if (bracketed) text += param_array ? L"[ParamArray " : L"[";
        text += parameter.name + type_suffix(variants, parameter.value_type);
        if (bracketed) {
            if (parameter.has_default != 0)
                text += default_suffix(variants, parameter.default_value);
            text += L"]";
        }
    }
    return text + L")";
}

Text default_suffix(platform::VariantSupport& variants, const platform::Variant& value) {
    switch (value.type) {
        case platform::vt_date:
            return value.real != 0 ? L" = #" + variants.text(value) + L"#" : Text();
        case platform::vt_bstr:
            // A Basic string literal: an embedded quotation mark is doubled.
            return value.text.empty() ? Text() : L" = \"" + doubled_quotes(value.text) + L"\"";
        case platform::vt_bool:
            return L" = " + variants.text(value);
        default: {
            // A value that cannot be compared with zero (an object, say) has no literal form:
            // it gets no suffix rather than ending the listing. Null is unordered: no suffix.
            const auto order = variants.compare(value, 0);
            if (!order || *order == platform::Ordering::equal ||
                *order == platform::Ordering::unordered)
                return Text();
            return L" = " + variants.text(value);
        }
    }
}

}  // namespace tessaline::typeinfo
