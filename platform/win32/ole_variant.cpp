/*
 * Translates automation values between the system's VARIANT and the program's Variant, with one
 * switch over the type tag for each direction. Reading widens integers to 64 bits and
 * floating-point values to Double, and the kept tag tells the way back how to narrow them.
 * Decimals need more: their 96-bit integer is divided down in Wide to learn whether a Double holds
 * the value exactly, and where none does, the digits go into the text beside an approximate
 * Double. The way back goes through the Double alone and does not read those digits.
 */
#include "platform/win32/ole_variant.h"

#include <cmath>
#include <cstdint>

#include "platform/win32/bstr.h"
#include "platform/win32/com_failure.h"

namespace tessaline::platform::win32 {
namespace {

constexpr BYTE negative_decimal = 0x80;  // DECIMAL's sign

// A decimal's 96-bit integer, most significant 32 bits first.
struct Wide {
    std::uint32_t part[3];

    bool zero() const { return part[0] == 0 && part[1] == 0 && part[2] == 0; }
    // Divides in place; gives the remainder.
    std::uint32_t divide(std::uint32_t divisor) {
        // Long division in base 2^32: the carried remainder is below the divisor, so each quotient
        // fits 32 bits. The divisor must not be 0. {0, 1, 0} divided by 10 leaves {0, 0,
        // 429496729} and gives 6.
        std::uint64_t rest = 0;
        for (auto& p : part) {
            const std::uint64_t current = (rest << 32) | p;
            p = static_cast<std::uint32_t>(current / divisor);
            rest = current % divisor;
        }
        return static_cast<std::uint32_t>(rest);
    }
};

Wide wide_of(const DECIMAL& d) {
    return {{d.Hi32, static_cast<std::uint32_t>(d.Lo64 >> 32), static_cast<std::uint32_t>(d.Lo64)}};
}

// The decimal's value as a Double, where one holds it exactly: its integer over 10^scale
// is then some odd integer below 2^53 times a power of two.
std::optional<double> exact_double(const DECIMAL& d) {
    Wide m = wide_of(d);
    int scale = d.scale;
    // Zero has to leave here: it halves without remainder for ever, so the loop that counts twos
    // would not end.
    if (m.zero()) return 0.0;
    // Takes out common tens: 2.50, held as 250 at scale 2, becomes 25 at scale 1. Each division is
    // tried on a copy, because divide overwrites the number even when a remainder is left.
    for (Wide next = m; scale > 0 && next.divide(10) == 0; next = m) m = next, --scale;
    // Over 2^scale x 5^scale: every 5 must divide the integer.
    for (int i = 0; i < scale; ++i)
        if (m.divide(5) != 0) return std::nullopt;
    // With the fives gone only 2^scale is left to divide by. 0.5 is 5 at scale 1, so the integer
    // is now 1 and twos is -1; 0.1 is 1 at scale 1 and has already left with remainder 1.
    int twos = -scale;
    for (Wide half = m; half.divide(2) == 0; half = m) m = half, ++twos;
    // The integer is odd by now, so its size alone decides: 32 bits in part[2] and 21 in part[1]
    // make the 53 a Double holds. 2^60 passes, as 1 with twos = 60; 2^53 + 1 does not.
    if (m.part[0] != 0 || m.part[1] >= (1u << 21)) return std::nullopt;  // 2^53 and more
    const auto odd = (static_cast<std::uint64_t>(m.part[1]) << 32) | m.part[2];
    const double magnitude = std::ldexp(static_cast<double>(odd), twos);
    return (d.sign & negative_decimal) ? -magnitude : magnitude;
}

// The decimal's exact digits, with "." and "-" whatever the locale: 0.1, -12.345.
Text decimal_digits(const DECIMAL& d) {
    Wide m = wide_of(d);
    Text digits;
    // Remainders come last digit first, so each goes in front. The test stands at the end so that
    // zero still gives one digit.
    do digits.insert(digits.begin(), static_cast<wchar_t>(L'0' + m.divide(10)));
    while (!m.zero());
    // One digit must stand before the point: 5 at scale 3 is padded to 0005 and becomes 0.005.
    if (digits.size() <= d.scale) digits.insert(0, d.scale + 1 - digits.size(), L'0');
    // The point stops the trimming, so zeros before it survive: 100 at scale 1 goes from 10.0 to
    // 10, and 100 at scale 0 stays 100.
    if (d.scale > 0) {
        digits.insert(digits.size() - d.scale, 1, L'.');
        while (digits.back() == L'0') digits.pop_back();
        if (digits.back() == L'.') digits.pop_back();
    }
    return (d.sign & negative_decimal) ? L"-" + digits : digits;
}

}  // namespace

Variant from_ole(const VARIANT& value) {
    Variant v;
    v.type = V_VT(&value);
    // Flags such as VT_BYREF and VT_ARRAY are part of the tag, so a value with one matches no case
    // and its pointer is not followed.
    switch (V_VT(&value)) {
        case VT_I1: v.integer = V_I1(&value); break;
        case VT_I2: v.integer = V_I2(&value); break;
        case VT_I4: v.integer = V_I4(&value); break;
        case VT_I8: v.integer = V_I8(&value); break;
        case VT_INT: v.integer = V_INT(&value); break;
        case VT_UI1: v.integer = V_UI1(&value); break;
        case VT_UI2: v.integer = V_UI2(&value); break;
        case VT_UI4: v.integer = V_UI4(&value); break;
        // Values from 2^63 up turn negative with the same bits, and to_ole's cast turns them back.
        case VT_UI8: v.integer = static_cast<std::int64_t>(V_UI8(&value)); break;
        case VT_UINT: v.integer = V_UINT(&value); break;
        case VT_BOOL: v.integer = V_BOOL(&value) ? -1 : 0; break;
        case VT_ERROR: v.integer = V_ERROR(&value); break;
        case VT_CY: v.integer = V_CY(&value).int64; break;
        case VT_R4: v.real = V_R4(&value); break;
        case VT_R8: v.real = V_R8(&value); break;
        case VT_DATE: v.real = V_DATE(&value); break;
        case VT_DECIMAL: {
            DECIMAL decimal = V_DECIMAL(&value);
            // A malformed decimal (scale beyond 28) reads as 0.
            if (decimal.scale > 28) break;
            // Text stays empty for an exact decimal; when filled, it tells that the Double beside
            // it is not exact.
            if (const auto exact = exact_double(decimal)) {
                v.real = *exact;
            } else {
                if (FAILED(VarR8FromDec(&decimal, &v.real))) v.real = 0;
                v.text = decimal_digits(decimal);
            }
            break;
        }
        case VT_BSTR:
            // The length comes from the BSTR itself, so embedded nulls are kept. A null BSTR
            // counts as an empty string.
            if (V_BSTR(&value)) v.text.assign(V_BSTR(&value), SysStringLen(V_BSTR(&value)));
            break;
        default: break;
    }
    return v;
}

OleVariant to_ole(const Variant& value) {
    OleVariant result;
    // The type stays VT_EMPTY while the payload is filled in, so if fail throws, the destructor
    // has nothing to free.
    VARIANT& v = result.get();
    switch (value.type) {
        case vt_empty: case vt_null: break;
        // These casts undo from_ole's widening and check no range: 300 under vt_ui1 would become
        // 44.
        case vt_i1: V_I1(&v) = static_cast<CHAR>(value.integer); break;
        case vt_i2: V_I2(&v) = static_cast<SHORT>(value.integer); break;
        case vt_i4: V_I4(&v) = static_cast<LONG>(value.integer); break;
        case vt_i8: V_I8(&v) = value.integer; break;
        case vt_int: V_INT(&v) = static_cast<INT>(value.integer); break;
        case vt_ui1: V_UI1(&v) = static_cast<BYTE>(value.integer); break;
        case vt_ui2: V_UI2(&v) = static_cast<USHORT>(value.integer); break;
        case vt_ui4: V_UI4(&v) = static_cast<ULONG>(value.integer); break;
        case vt_ui8: V_UI8(&v) = static_cast<ULONGLONG>(value.integer); break;
        case vt_uint: V_UINT(&v) = static_cast<UINT>(value.integer); break;
        case vt_bool: V_BOOL(&v) = value.integer ? VARIANT_TRUE : VARIANT_FALSE; break;
        case vt_error: V_ERROR(&v) = static_cast<SCODE>(value.integer); break;
        case vt_cy: V_CY(&v).int64 = value.integer; break;
        case vt_r4: V_R4(&v) = static_cast<float>(value.real); break;
        case vt_r8: V_R8(&v) = value.real; break;
        case vt_date: V_DATE(&v) = value.real; break;
        case vt_decimal: check(VarDecFromR8(value.real, &V_DECIMAL(&v)), "VarDecFromR8"); break;
        // The VARIANT takes over the string, and its VariantClear frees it.
        case vt_bstr: V_BSTR(&v) = Bstr(value.text).release(); break;
        default: fail("no scalar value of this type");
    }
    // V_DECIMAL overlays the whole VARIANT, its type field included: set the type last.
    // https://learn.microsoft.com/windows/win32/api/oaidl/ns-oaidl-variant
    V_VT(&v) = value.type;
    return result;
}

}  // namespace tessaline::platform::win32
