#include "platform/variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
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

// 2^53: every integer up to it in magnitude is a Double; the next one is not.
constexpr std::int64_t exact_integers = std::int64_t{1} << 53;

// The value as a Double in memory: a 32-bit build computes in the wider x87 registers, and
// VBScript's reading rounds each step to a Double.
double stored(double value) {
    const volatile double memory = value;
    return memory;
}

// The correctly rounded Double nearest 10^power.
double power_of_ten(int power) {
    const std::string text = "1e" + std::to_string(power);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// What Wine's VBScript makes of a decimal literal (digits, ".", "E", sign, as
// round_trip_text writes them): its digits, as far as a 64-bit integer holds them, taken as
// one integer and multiplied or divided by a power of ten. That rounds twice where the
// digits pass 2^53 or the power is not a Double. Nothing where the reading fails to
// compile, as a value beyond the Double range does; 0 for one below it, as VBScript reads it.
std::optional<double> basic_reading(const Text& text) {
    std::size_t at = 0;
    const bool negative = at < text.size() && text[at] == L'-';
    if (negative) ++at;
    const auto digit = [&] { return at < text.size() && text[at] >= L'0' && text[at] <= L'9'; };
    constexpr auto most = std::numeric_limits<std::int64_t>::max();
    std::int64_t digits = 0;
    int power = 0;
    bool full = false;
    const auto take = [&](bool fraction) {
        const int d = text[at++] - L'0';
        if (!full && digits <= (most - d) / 10) {
            digits = digits * 10 + d;
            if (fraction) --power;
        } else {
            full = true;
            if (!fraction) ++power;
        }
    };
    while (digit()) take(false);
    if (at < text.size() && text[at] == L'.') {
        ++at;
        while (digit()) take(true);
    }
    if (at < text.size() && text[at] == L'E') {
        ++at;
        const bool down = at < text.size() && text[at] == L'-';
        if (at < text.size() && (text[at] == L'-' || text[at] == L'+')) ++at;
        int exponent = 0;
        while (digit()) exponent = exponent * 10 + (text[at++] - L'0');
        power += down ? -exponent : exponent;
    }
    if (power < -308) return 0.0;
    if (power > 308) return std::nullopt;
    const double whole = stored(static_cast<double>(digits));
    const double scale = power_of_ten(power >= 0 ? power : -power);
    const double value = stored(power >= 0 ? whole * scale : whole / scale);
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

// The text as a literal when both an exact reader and VBScript's reading give the value.
std::optional<Text> reads_back(std::optional<Text> text, double value) {
    if (!text) return std::nullopt;
    const std::string ascii(text->begin(), text->end());
    double exact = 0;
    const auto parsed = std::from_chars(ascii.data(), ascii.data() + ascii.size(), exact);
    if (parsed.ec != std::errc() || exact != value) return std::nullopt;
    if (basic_reading(*text) != value) return std::nullopt;
    return text;
}

// A Basic source has no literal of a type wider than Long: a longer integer is read as a
// Double, which holds it only up to 2^53.
std::optional<Text> wide_integer(std::uint64_t magnitude, bool negative) {
    if (magnitude > static_cast<std::uint64_t>(exact_integers)) return std::nullopt;
    return (negative ? L"-" : L"") + std::to_wstring(magnitude);
}

// A script reads a Currency's digits as a Double: they are its literal only when the Double
// holds the value exactly, in sixteenths (10,000 = 16 x 625) of at most 53 bits.
std::optional<Text> currency_literal(std::int64_t scaled) {
    if (scaled % 625 != 0) return std::nullopt;
    const auto sixteenths = scaled / 625;
    if (sixteenths > exact_integers || sixteenths < -exact_integers) return std::nullopt;
    return reads_back(currency_text(scaled), static_cast<double>(sixteenths) / 16);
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

double literal_serial(double day, const DateParts& date) {
    const double sign = day < 0 ? -1.0 : 1.0;
    double serial = stored(day + stored(date.hour / 24.0) * sign);
    serial = stored(serial + stored(date.minute / 1440.0) * sign);
    return stored(serial + stored(date.second / 86400.0) * sign);
}

std::optional<Text> literal_without_date(const Variant& value) {
    const auto i = value.integer;
    const auto u = static_cast<std::uint64_t>(i);
    switch (value.type) {
        case vt_i1: return std::to_wstring(static_cast<std::int8_t>(i));
        case vt_i2: return std::to_wstring(static_cast<std::int16_t>(i));
        case vt_i4: case vt_int: return std::to_wstring(static_cast<std::int32_t>(i));
        case vt_i8: return wide_integer(i < 0 ? 0 - u : u, i < 0);
        case vt_ui1: return std::to_wstring(static_cast<std::uint8_t>(i));
        case vt_ui2: return std::to_wstring(static_cast<std::uint16_t>(i));
        case vt_ui4: case vt_uint: return std::to_wstring(static_cast<std::uint32_t>(i));
        case vt_ui8: return wide_integer(u, false);
        case vt_bool: return i != 0 ? L"True" : L"False";
        case vt_cy: return currency_literal(i);
        // A Single is read back as the Double of its exact value: 0.1 as a Single is
        // 0.10000000149011612, which a script that compares it with 0.1 finds unequal.
        case vt_r4: {
            const double exact = static_cast<float>(value.real);
            return reads_back(round_trip_text(exact), exact);
        }
        case vt_r8: return reads_back(round_trip_text(value.real), value.real);
        case vt_decimal:
            if (!value.text.empty()) return std::nullopt;
            return reads_back(round_trip_text(value.real), value.real);
        case vt_bstr:
            if (value.text.find_first_of(L"\r\n") != Text::npos) return std::nullopt;
            return quoted(value.text);
        default: return std::nullopt;  // empty, null, errors, objects, arrays, dates
    }
}

}  // namespace tessaline::platform
