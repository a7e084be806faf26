#include "tests/support/variant_cases.h"

namespace tessaline::test {
namespace {

using namespace platform;

constexpr auto less = Ordering::less;
constexpr auto equal = Ordering::equal;
constexpr auto greater = Ordering::greater;
constexpr auto unordered = Ordering::unordered;
constexpr bool exact = false;
constexpr bool locale = true;
const std::optional<Text> fails;
const std::optional<Ordering> no_order;
const std::optional<Text> none;

Variant of(std::uint16_t type) {
    Variant v;
    v.type = type;
    return v;
}
Variant whole(std::uint16_t type, std::int64_t value) {
    auto v = of(type);
    v.integer = value;
    return v;
}
Variant real(std::uint16_t type, double value) {
    auto v = of(type);
    v.real = value;
    return v;
}
Variant exact_decimal(double nearest, const Text& digits) {
    auto v = real(vt_decimal, nearest);
    v.text = digits;
    return v;
}
Variant string(const Text& text) {
    auto v = of(vt_bstr);
    v.text = text;
    return v;
}

}  // namespace

const std::vector<VariantCase>& variant_cases() {
    static const std::vector<VariantCase> cases = {
        {"empty", of(vt_empty), L"Empty", L"", exact, equal, less, L"0", none},
        {"null", of(vt_null), L"Null", L"", exact, unordered, unordered, fails, none},
        {"Integer 0", whole(vt_i2, 0), L"Integer", L"0", exact, equal, less, L"0", L"0"},
        {"Integer 15", whole(vt_i2, 15), L"Integer", L"15", exact, greater, equal, L"F", L"15"},
        {"Integer 16", whole(vt_i2, 16), L"Integer", L"16", exact, greater, greater, L"10", L"16"},
        {"Integer -1", whole(vt_i2, -1), L"Integer", L"-1", exact, less, less, L"FFFF", L"-1"},
        {"Integer -32768", whole(vt_i2, -32768), L"Integer", L"-32768", exact, less, less, L"8000", L"-32768"},
        {"Long -1", whole(vt_i4, -1), L"Long", L"-1", exact, less, less, L"FFFFFFFF", L"-1"},
        {"Long max", whole(vt_i4, 2147483647), L"Long", L"2147483647", exact, greater, greater,
         L"7FFFFFFF", L"2147483647"},
        {"Long min", whole(vt_i4, -2147483647 - 1), L"Long", L"-2147483648", exact, less, less,
         L"80000000", L"-2147483648"},
        {"Long 255", whole(vt_i4, 255), L"Long", L"255", exact, greater, greater, L"FF", L"255"},
        {"INT -2", whole(vt_int, -2), L"Long", L"-2", exact, less, less, L"FFFFFFFE", L"-2"},
        {"Byte 255", whole(vt_ui1, 255), L"Byte", L"255", exact, greater, greater, L"FF", L"255"},
        {"signed byte -1", whole(vt_i1, -1), L"SByte", L"-1", exact, less, less, L"FF", L"-1"},
        {"unsigned 16-bit max", whole(vt_ui2, 65535), L"UInteger", L"65535", exact, greater,
         greater, L"FFFF", L"65535"},
        {"unsigned 32-bit max", whole(vt_ui4, 4294967295), L"ULong", L"4294967295", exact, greater,
         greater, L"FFFFFFFF", L"4294967295"},
        {"UINT 7", whole(vt_uint, 7), L"ULong", L"7", exact, greater, less, L"7", L"7"},
        {"LongLong -1", whole(vt_i8, -1), L"LongLong", L"-1", exact, less, less,
         L"FFFFFFFFFFFFFFFF", L"-1"},
        {"LongLong 2^40", whole(vt_i8, 1099511627776), L"LongLong", L"1099511627776", exact,
         greater, greater, L"10000000000", L"1099511627776"},
        {"unsigned 64-bit max: beyond 2^53, a script reads the Double next to it",
         whole(vt_ui8, -1), L"ULongLong", L"18446744073709551615", exact, greater, greater,
         L"FFFFFFFFFFFFFFFF", none},
        {"True", whole(vt_bool, -1), L"Boolean", L"True", exact, less, less, L"FFFF", L"True"},
        {"False", whole(vt_bool, 0), L"Boolean", L"False", exact, equal, less, L"0", L"False"},
        {"Double 1.5", real(vt_r8, 1.5), L"Double", L"1.5", locale, greater, less, L"2", L"1.5"},
        {"Double 2.5 rounds to even", real(vt_r8, 2.5), L"Double", L"2.5", locale, greater, less,
         L"2", L"2.5"},
        {"Double -1", real(vt_r8, -1), L"Double", L"-1", exact, less, less, L"FFFFFFFF", L"-1"},
        {"Double 16", real(vt_r8, 16), L"Double", L"16", exact, greater, greater, L"10", L"16"},
        {"Double 0.1", real(vt_r8, 0.1), L"Double", L"0.1", locale, greater, less, L"0", L"0.1"},
        {"Double 1E+20", real(vt_r8, 1e20), L"Double", L"1E+20", locale, greater, greater, fails, L"1E+20"},
        {"Double 1E+12: beyond a Long, no hexadecimal form", real(vt_r8, 1e12), L"Double",
         L"1E+12", locale, greater, greater, fails, L"1E+12"},
        // A script reads 0.1 as the Double 0.1, which is not the Single 0.1.
        {"Single 0.1", real(vt_r4, 0.1), L"Single", L"0.1", locale, greater, less, L"0",
         L"0.10000000149011612"},
        {"Currency 1.5", whole(vt_cy, 15000), L"Currency", L"1.5", locale, greater, less, L"2", L"1.5"},
        {"Currency 16", whole(vt_cy, 160000), L"Currency", L"16", exact, greater, greater, L"10", L"16"},
        {"Currency -1", whole(vt_cy, -10000), L"Currency", L"-1", exact, less, less, L"FFFFFFFF", L"-1"},
        {"Currency 2^40: beyond a Long, no hexadecimal form", whole(vt_cy, 10995116277760000),
         L"Currency", L"1099511627776", exact, greater, greater, fails, L"1099511627776"},
        {"Currency of the lowest Long", whole(vt_cy, -21474836480000), L"Currency",
         L"-2147483648", exact, less, less, L"80000000", L"-2147483648"},
        {"Currency 15.0001: a script reads it as a Double, which cannot hold it",
         whole(vt_cy, 150001), L"Currency", L"15.0001", locale, greater, greater, L"F", none},
        {"Decimal 1.5", real(vt_decimal, 1.5), L"Decimal", L"1.5", locale, greater, less, L"2", L"1.5"},
        {"Decimal 1E+20", real(vt_decimal, 1e20), L"Decimal", L"1E+20", locale, greater, greater,
         fails, L"1E+20"},
        // A decimal that no Double holds comes with its digits: a script would read a Double.
        {"Decimal 0.1", exact_decimal(0.1, L"0.1"), L"Decimal", L"0.1", locale, greater, less, L"0",
         none},
        {"zero date", real(vt_date, 0), L"Date", L"12:00:00 AM", locale, equal, less, L"0", L"#12/30/1899#"},
        {"date only", real(vt_date, 36526), L"Date", L"1/1/2000", locale, greater, greater,
         L"8EAE", L"#1/1/2000#"},
        {"date and time", real(vt_date, 36892.5), L"Date", L"1/1/2001 12:00:00 PM", locale, greater,
         greater, L"901C", L"#1/1/2001 12:00:00 PM#"},
        {"time only", real(vt_date, 0.75), L"Date", L"6:00:00 PM", locale, greater, less, L"1", L"#12/30/1899 6:00:00 PM#"},
        {"date before the epoch", real(vt_date, -1.25), L"Date", L"12/29/1899 6:00:00 AM", locale,
         less, less, L"FFFFFFFF", L"#12/29/1899 6:00:00 AM#"},
        // The literal's own cases: the digits that a round trip needs, seconds, a year
        // below 1000, a string that no one-line literal can hold.
        {"Double 0.1 + 0.2", real(vt_r8, 0.1 + 0.2), L"Double", L"0.30000000000000004", locale,
         greater, less, L"0", L"0.30000000000000004"},
        // As oleaut32 makes a date of its parts, and a script its #date# literal: hours,
        // minutes and seconds added one by one. The same second reckoned otherwise is a
        // Double apart, which the literal would not give back.
        {"date with seconds", real(vt_date, 37623 + 4 / 24.0 + 5 / 1440.0 + 6 / 86400.0), L"Date",
         L"1/2/2003 4:05:06 AM", locale, greater, greater, L"92F7", L"#1/2/2003 4:05:06 AM#"},
        {"date with seconds a Double apart", real(vt_date, 37623 + (4 * 3600 + 5 * 60 + 6) / 86400.0),
         L"Date", L"1/2/2003 4:05:06 AM", locale, greater, greater, L"92F7", none},
        {"date between whole seconds", real(vt_date, 36526.5 + 0.25 / 86400), L"Date",
         L"1/1/2000 12:00:00 PM", locale, greater, greater, L"8EAF", none},
        {"earliest date", real(vt_date, -657434), L"Date", L"1/1/100", locale, less, less,
         L"FFF5F7E6", L"#1/1/0100#"},
        // A script reads an integer beyond a Long as a Double, which holds every integer up
        // to 2^53 and not the next one; Currency too, in sixteenths.
        {"LongLong 2^53", whole(vt_i8, 9007199254740992), L"LongLong", L"9007199254740992", exact,
         greater, greater, L"20000000000000", L"9007199254740992"},
        {"LongLong -2^53", whole(vt_i8, -9007199254740992), L"LongLong", L"-9007199254740992",
         exact, less, less, L"FFE0000000000000", L"-9007199254740992"},
        {"LongLong 2^53 + 1", whole(vt_i8, 9007199254740993), L"LongLong", L"9007199254740993",
         exact, greater, greater, L"20000000000001", none},
        {"LongLong max", whole(vt_i8, 9223372036854775807), L"LongLong", L"9223372036854775807",
         exact, greater, greater, L"7FFFFFFFFFFFFFFF", none},
        {"Currency max", whole(vt_cy, 9223372036854775807), L"Currency", L"922337203685477.5807",
         locale, greater, greater, fails, none},
        {"Currency 0.0625, a sixteenth", whole(vt_cy, 625), L"Currency", L"0.0625", locale,
         greater, less, L"0", L"0.0625"},
        {"Currency 0.1", whole(vt_cy, 1000), L"Currency", L"0.1", locale, greater, less, L"0", none},
        // VBScript scales a literal's digits, as one integer, by a power of ten: seventeen
        // digits are rounded twice, and the smallest Doubles read as 0.
        {"Double whose seventeen digits VBScript rounds twice", real(vt_r8, 1.1338766440125325),
         L"Double", L"1.1338766440125325", locale, greater, less, L"1", none},
        {"Double max", real(vt_r8, 1.7976931348623157e308), L"Double", L"1.7976931348623157E+308",
         locale, greater, greater, fails, L"1.7976931348623157E+308"},
        {"Double 5E-324", real(vt_r8, 5e-324), L"Double", L"5E-324", locale, greater, less, L"0",
         none},
        {"Double 1E-300", real(vt_r8, 1e-300), L"Double", L"1E-300", locale, greater, less, L"0",
         L"1E-300"},
        {"string with a line break", string(L"two\r\nlines"), L"String", L"two\r\nlines", exact,
         no_order, no_order, fails, none},
        {"string", string(L"abc"), L"String", L"abc", exact, no_order, no_order, fails, L"\"abc\""},
        {"empty string", string(L""), L"String", L"", exact, no_order, no_order, fails, L"\"\""},
        {"string of digits", string(L"12"), L"String", L"12", exact, no_order, no_order, fails, L"\"12\""},
        {"string with a quotation mark", string(L"say \"hi\""), L"String", L"say \"hi\"", exact,
         no_order, no_order, fails, L"\"say \"\"hi\"\"\""},
        {"object", of(vt_dispatch), L"Object", fails, exact, no_order, no_order, fails, none},
        {"unknown", of(vt_unknown), L"IUnknown", fails, exact, no_order, no_order, fails, none},
        {"error", whole(vt_error, 5), L"Error", fails, exact, no_order, no_order, fails, none},
        {"Variant", of(vt_variant), L"Variant", fails, exact, no_order, no_order, fails, none},
        {"array of Long", of(vt_i4 | vt_array), L"Long()", fails, exact, no_order, no_order, fails, none},
        {"array of String", of(vt_bstr | vt_array), L"String()", fails, exact, no_order, no_order,
         fails, none},
        {"array of Variant", of(vt_variant | vt_array), L"Variant()", fails, exact, no_order,
         no_order, fails, none},
        {"array of Object", of(vt_dispatch | vt_array), L"Object()", fails, exact, no_order,
         no_order, fails, none},
    };
    return cases;
}

}  // namespace tessaline::test
