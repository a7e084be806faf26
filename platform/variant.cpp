#include "platform/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace tessaline::platform {
namespace {

template <typename Real>
std::optional<Text> shortest_text(Real value) {
    if (!std::isfinite(value)) return std::nullopt;
    if (value == 0) return L"0";  // -0 too
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    Text text(buffer, result.ptr);
    for (auto& c : text)
        if (c == L'e') c = L'E';
    return text;
}

Text quoted(const Text& text) {
    Text out = L"\"";
    for (const wchar_t c : text) {
        if (c == L'"') out += L'"';
        out += c;
    }
    return out + L'"';
}

}  // namespace

const wchar_t* basic_type_name(std::uint16_t base_type) {
    switch (base_type) {
        case vt_empty: return L"Empty";
        case vt_null: return L"Null";
        case vt_i2: return L"Integer";
        case vt_i4: case vt_int: case vt_hresult: return L"Long";
        case vt_r4: return L"Single";
        case vt_r8: return L"Double";
        case vt_cy: return L"Currency";
        case vt_date: return L"Date";
        case vt_bstr: case vt_lpstr: case vt_lpwstr: return L"String";
        case vt_dispatch: return L"Object";
        case vt_error: return L"Error";
        case vt_bool: return L"Boolean";
        case vt_variant: return L"Variant";
        case vt_unknown: return L"IUnknown";
        case vt_decimal: return L"Decimal";
        case vt_i1: return L"SByte";
        case vt_ui1: return L"Byte";
        case vt_ui2: return L"UInteger";
        case vt_ui4: case vt_uint: return L"ULong";
        case vt_i8: return L"LongLong";
        case vt_ui8: return L"ULongLong";
        case vt_void: return L"Void";
        default: return L"Any";  // pointers, records and the like have no name of their own
    }
}

std::optional<Text> round_trip_text(double value) { return shortest_text(value); }
std::optional<Text> round_trip_text(float value) { return shortest_text(value); }

Text currency_text(std::int64_t scaled) {
    const bool negative = scaled < 0;
    const auto magnitude =
        negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    auto text = std::to_wstring(magnitude / 10000);
    auto fraction = std::to_wstring(10000 + magnitude % 10000).substr(1);
    while (!fraction.empty() && fraction.back() == L'0') fraction.pop_back();
    if (!fraction.empty()) text += L"." + fraction;
    return negative ? L"-" + text : text;
}

Text date_literal(const DateParts& date) {
    wchar_t buffer[64];
    std::swprintf(buffer, 64, L"#%d/%d/%04d", date.month, date.day, date.year);
    Text text = buffer;
    if (date.hour != 0 || date.minute != 0 || date.second != 0) {
        const int hour12 = date.hour % 12 == 0 ? 12 : date.hour % 12;
        std::swprintf(buffer, 64, L" %d:%02d:%02d %ls", hour12, date.minute, date.second,
                      date.hour < 12 ? L"AM" : L"PM");
        text += buffer;
    }
    return text + L'#';
}

std::optional<Text> literal_without_date(const Variant& value) {
    const auto i = value.integer;
    switch (value.type) {
        case vt_i1: return std::to_wstring(static_cast<std::int8_t>(i));
        case vt_i2: return std::to_wstring(static_cast<std::int16_t>(i));
        case vt_i4: case vt_int: return std::to_wstring(static_cast<std::int32_t>(i));
        case vt_i8: return std::to_wstring(i);
        case vt_ui1: return std::to_wstring(static_cast<std::uint8_t>(i));
        case vt_ui2: return std::to_wstring(static_cast<std::uint16_t>(i));
        case vt_ui4: case vt_uint: return std::to_wstring(static_cast<std::uint32_t>(i));
        case vt_ui8: return std::to_wstring(static_cast<std::uint64_t>(i));
        case vt_bool: return i != 0 ? L"True" : L"False";
        case vt_cy: return currency_text(i);
        case vt_r4: return round_trip_text(static_cast<float>(value.real));
        case vt_r8: case vt_decimal: return round_trip_text(value.real);
        case vt_bstr:
            if (value.text.find_first_of(L"\r\n") != Text::npos) return std::nullopt;
            return quoted(value.text);
        default: return std::nullopt;  // empty, null, errors, objects, arrays, dates
    }
}

}  // namespace tessaline::platform
