#include "platform/memory/portable_variant.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "platform/failure.h"

namespace tessaline::platform {
namespace {

constexpr std::uint16_t type_bits = 0x0FFF;  // without vt_vector, vt_array and vt_byref

std::uint16_t base_of(const Variant& value) {
    return static_cast<std::uint16_t>(value.type & type_bits);
}
bool is_array(const Variant& value) { return (value.type & (vt_vector | vt_array)) != 0; }

Text widen(const std::string& ascii) { return Text(ascii.begin(), ascii.end()); }

// An integer value as its type holds it: truncated to the type's width, signed or not.
struct IntegerValue {
    bool is_unsigned = false;
    std::int64_t signed_value = 0;
    std::uint64_t unsigned_value = 0;
    int width_bits = 0;
};

std::optional<IntegerValue> integer_of(const Variant& value) {
    if (is_array(value)) return std::nullopt;
    const auto i = value.integer;
    const auto u = static_cast<std::uint64_t>(i);
    switch (base_of(value)) {
        case vt_i1:
            return IntegerValue{false, static_cast<std::int8_t>(i), 0, 8};
        case vt_ui1:
            return IntegerValue{true, 0, static_cast<std::uint8_t>(u), 8};
        case vt_i2:
        case vt_bool:
            return IntegerValue{false, static_cast<std::int16_t>(i), 0, 16};
        case vt_ui2:
            return IntegerValue{true, 0, static_cast<std::uint16_t>(u), 16};
        case vt_i4:
        case vt_int:
            return IntegerValue{false, static_cast<std::int32_t>(i), 0, 32};
        case vt_ui4:
        case vt_uint:
            return IntegerValue{true, 0, static_cast<std::uint32_t>(u), 32};
        case vt_i8:
            return IntegerValue{false, i, 0, 64};
        case vt_ui8:
            return IntegerValue{true, 0, u, 64};
        default:
            return std::nullopt;
    }
}

bool is_real(const Variant& value) {
    if (is_array(value)) return false;
    const auto base = base_of(value);
    return base == vt_r4 || base == vt_r8 || base == vt_date || base == vt_decimal;
}

template <typename T>
Ordering order(T a, T b) {
    return a < b ? Ordering::less : (b < a ? Ordering::greater : Ordering::equal);
}

Ordering compare_integer(const IntegerValue& v, std::int64_t number) {
    if (!v.is_unsigned) return order(v.signed_value, number);
    if (number < 0) return Ordering::greater;
    return order(v.unsigned_value, static_cast<std::uint64_t>(number));
}

// Currency is held scaled by 10,000; compared without scaling the number, which could overflow.
Ordering compare_currency(std::int64_t scaled, std::int64_t number) {
    const auto whole = scaled / 10000;
    const auto rest = scaled % 10000;
    if (whole != number) return order(whole, number);
    return order<std::int64_t>(rest, 0);
}

// An infinity or a NaN has no literal form, yet a text: as the C++ library writes it.
template <typename Real>
Text real_text(Real value) {
    if (const auto text = round_trip_text(value)) return *text;
    return std::isnan(value) ? L"nan" : value < 0 ? L"-inf" : L"inf";
}

// Days since 1 March of year 0 to the civil date, after H. Hinnant's civil_from_days.
struct CivilDate {
    std::int64_t year;
    unsigned month, day;
};

CivilDate civil_from_days(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// The civil date to days since 1 March of year 0, after H. Hinnant's days_from_civil.
std::int64_t days_from_civil(std::int64_t year, unsigned month, unsigned day) {
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const auto yoe = static_cast<unsigned>(year - era * 400);
    const unsigned doy = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

// 30 December 1899, the OLE serial date 0, as days since 1 January 1970.
constexpr std::int64_t ole_epoch = -25569;
// The OLE range: 1 January 100 to 31 December 9999.
constexpr double earliest_date = -657434.0, latest_date = 2958465.999999;

// An OLE date counts whole days from its epoch; the fraction is the time of day, also for
// a negative serial (-1.25 is 29 December 1899, 6:00). Nothing outside the OLE range.
std::optional<DateParts> date_parts(double serial) {
    if (!(serial >= earliest_date && serial < latest_date + 1)) return std::nullopt;
    auto days = static_cast<std::int64_t>(std::trunc(serial));
    auto seconds =
        static_cast<std::int64_t>(std::llround(std::fabs(serial - std::trunc(serial)) * 86400));
    if (seconds == 86400) {
        seconds = 0;
        ++days;
    }
    const auto date = civil_from_days(days + ole_epoch);
    return DateParts{static_cast<int>(date.year), static_cast<int>(date.month),
                     static_cast<int>(date.day),  static_cast<int>(seconds / 3600),
                     static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60)};
}

// The epoch's day is the date of "no date": its text is the time alone.
Text date_text(double serial) {
    const auto parts = date_parts(serial);
    if (!parts) throw ComponentFailure("date out of range");
    const auto& d = *parts;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%d/%d/%d", d.month, d.day, d.year);
    const Text date_part = widen(buffer);
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %s", d.hour % 12 == 0 ? 12 : d.hour % 12,
                  d.minute, d.second, d.hour < 12 ? "AM" : "PM");
    const Text time_part = widen(buffer);
    if (d.year == 1899 && d.month == 12 && d.day == 30) return time_part;
    if (d.hour == 0 && d.minute == 0 && d.second == 0) return date_part;
    return date_part + L" " + time_part;
}

Text hex_digits(std::uint64_t value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, 16);
    std::string text(buffer, result.ptr);
    for (auto& c : text)
        if (c >= 'a' && c <= 'f') c = static_cast<char>(c - 'a' + 'A');
    return widen(text);
}

// A negative value as its two's complement in that many bits.
Text hex_of(std::int64_t value, int width_bits) {
    auto bits = static_cast<std::uint64_t>(value);
    if (width_bits < 64) bits &= (std::uint64_t{1} << width_bits) - 1;
    return hex_digits(bits);
}

// A whole number as a Long's hexadecimal text; nothing outside the Long range.
std::optional<Text> hex_of_long(double whole) {
    if (!(whole >= std::numeric_limits<std::int32_t>::min() &&
          whole <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return hex_of(static_cast<std::int64_t>(whole), 32);
}

std::int64_t round_half_even(std::int64_t scaled) {
    auto whole = scaled / 10000;
    const auto rest = scaled % 10000;
    const auto twice = rest < 0 ? -2 * rest : 2 * rest;
    if (twice > 10000 || (twice == 10000 && whole % 2 != 0)) whole += rest < 0 ? -1 : 1;
    return whole;
}

}  // namespace

Text PortableVariants::type_name(const Variant& value) {
    const Text name = basic_type_name(base_of(value));
    return is_array(value) ? name + L"()" : name;
}

Text PortableVariants::text(const Variant& value) {
    if (const auto integer = integer_of(value)) {
        if (base_of(value) == vt_bool) return integer->signed_value != 0 ? L"True" : L"False";
        return integer->is_unsigned ? std::to_wstring(integer->unsigned_value)
                                    : std::to_wstring(integer->signed_value);
    }
    if (is_array(value)) throw ComponentFailure("an array has no text");
    switch (base_of(value)) {
        case vt_empty:
        case vt_null:
            return L"";
        case vt_bstr:
            return value.text;
        case vt_cy:
            return currency_text(value.integer);
        case vt_r4:
            return real_text(static_cast<float>(value.real));
        case vt_r8:
        case vt_decimal:
            return real_text(value.real);
        case vt_date:
            return date_text(value.real);
        default:
            throw ComponentFailure("value has no text");
    }
}

std::optional<Ordering> PortableVariants::compare(const Variant& value, std::int64_t number) {
    if (const auto integer = integer_of(value)) return compare_integer(*integer, number);
    if (is_real(value)) {
        const double real = base_of(value) == vt_r4 ? static_cast<float>(value.real) : value.real;
        if (std::isnan(real)) return Ordering::unordered;
        return order(real, static_cast<double>(number));
    }
    if (is_array(value)) return std::nullopt;
    switch (base_of(value)) {
        case vt_empty:
            return order<std::int64_t>(0, number);
        case vt_null:
            return Ordering::unordered;
        case vt_cy:
            return compare_currency(value.integer, number);
        default:
            return std::nullopt;
    }
}

std::optional<Text> PortableVariants::hex_text(const Variant& value) {
    if (const auto integer = integer_of(value))
        return integer->is_unsigned ? hex_digits(integer->unsigned_value)
                                    : hex_of(integer->signed_value, integer->width_bits);
    if (is_real(value)) {
        const double real = base_of(value) == vt_r4 ? static_cast<float>(value.real) : value.real;
        return hex_of_long(std::nearbyint(real));  // the default rounding: halves to even
    }
    if (!is_array(value) && base_of(value) == vt_cy)
        return hex_of_long(static_cast<double>(round_half_even(value.integer)));
    if (!is_array(value) && base_of(value) == vt_empty) return L"0";
    return std::nullopt;
}

std::optional<Text> PortableVariants::literal(const Variant& value) {
    if (value.type != vt_date) return literal_without_date(value);
    // A time between whole seconds, or one that the parts rebuild a bit apart, is not read
    // back as the same date.
    const auto parts = date_parts(value.real);
    if (!parts) return std::nullopt;
    const auto day = days_from_civil(parts->year, static_cast<unsigned>(parts->month),
                                     static_cast<unsigned>(parts->day)) - ole_epoch;
    if (literal_serial(static_cast<double>(day), *parts) != value.real) return std::nullopt;
    return date_literal(*parts);
}

}  // namespace tessaline::platform
