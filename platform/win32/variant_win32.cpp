#include "platform/win32/variant_win32.h"

#include "platform/win32/com_failure.h"
#include "platform/win32/ole_variant.h"

namespace tessaline::platform::win32 {
namespace {

bool has_number(std::uint16_t type) {
    switch (type) {
        case vt_empty: case vt_null: case vt_i1: case vt_i2: case vt_i4: case vt_i8: case vt_int:
        case vt_ui1: case vt_ui2: case vt_ui4: case vt_ui8: case vt_uint: case vt_bool:
        case vt_cy: case vt_r4: case vt_r8: case vt_date: case vt_decimal:
            return true;
        default:
            return false;
    }
}

// Hex digits of the low `bits` bits.
Text hex_digits(std::uint64_t value, int bits) {
    if (bits < 64) value &= (std::uint64_t{1} << bits) - 1;
    Text digits;
    do {
        digits.insert(digits.begin(), L"0123456789ABCDEF"[value & 15]);
        value >>= 4;
    } while (value != 0);
    return digits;
}

}  // namespace

Text OleVariants::type_name(const Variant& value) {
    const std::uint16_t base = value.type & ~(vt_array | vt_vector | vt_byref);
    Text name = basic_type_name(base);
    if (value.type & (vt_array | vt_vector)) name += L"()";
    return name;
}

Text OleVariants::text(const Variant& value) {
    // Booleans: VARIANT_LOCALBOOL would give the locale's words, Basic writes True and False.
    if (value.type == vt_bool) return value.integer ? L"True" : L"False";
    if (value.type == vt_null) return L"";
    if (value.type == vt_bstr) return value.text;
    if (!has_number(value.type)) fail("a value of this type has no text");
    OleVariant source = to_ole(value);
    OleVariant converted;
    check(VariantChangeTypeEx(&converted.get(), &source.get(), LOCALE_USER_DEFAULT, 0, VT_BSTR),
          "VariantChangeTypeEx");
    const BSTR b = V_BSTR(&converted.get());
    return b ? Text(b, SysStringLen(b)) : Text();
}

std::optional<Ordering> OleVariants::compare(const Variant& value, std::int64_t number) {
    if (!has_number(value.type)) return std::nullopt;
    OleVariant left = to_ole(value);
    // VarCmp takes none of the unsigned types but Byte, nor signed bytes, and fails on a
    // Currency near its limits against a LongLong: they compare as decimals, which hold
    // every one of their values.
    if (value.type == vt_i1 || value.type == vt_ui2 || value.type == vt_ui4 ||
        value.type == vt_uint || value.type == vt_ui8 || value.type == vt_cy)
        check(VariantChangeType(&left.get(), &left.get(), 0, VT_DECIMAL), "VariantChangeType");
    OleVariant right;
    V_VT(&right.get()) = VT_I8;
    V_I8(&right.get()) = number;
    switch (VarCmp(&left.get(), &right.get(), LOCALE_USER_DEFAULT, 0)) {
        case VARCMP_LT: return Ordering::less;
        case VARCMP_EQ: return Ordering::equal;
        case VARCMP_GT: return Ordering::greater;
        case VARCMP_NULL: return Ordering::unordered;
        default: return std::nullopt;
    }
}

std::optional<Text> OleVariants::hex_text(const Variant& value) {
    const auto bits = static_cast<std::uint64_t>(value.integer);
    switch (value.type) {
        case vt_empty: return L"0";
        case vt_i1: case vt_ui1: return hex_digits(bits, 8);
        case vt_i2: case vt_ui2: case vt_bool: return hex_digits(bits, 16);
        case vt_i4: case vt_ui4: case vt_int: case vt_uint: return hex_digits(bits, 32);
        case vt_i8: case vt_ui8: return hex_digits(bits, 64);
        case vt_cy: case vt_r4: case vt_r8: case vt_date: case vt_decimal: {
            // Basic's Hex of a fractional value: rounded (half to even) to a Long first; a
            // value beyond the Long range has no such form.
            OleVariant source = to_ole(value);
            OleVariant whole;
            const HRESULT converted =
                VariantChangeTypeEx(&whole.get(), &source.get(), LOCALE_USER_DEFAULT, 0, VT_I4);
            if (converted == DISP_E_OVERFLOW) return std::nullopt;
            check(converted, "VariantChangeTypeEx");
            return hex_digits(static_cast<std::uint32_t>(V_I4(&whole.get())), 32);
        }
        default: return std::nullopt;
    }
}

std::optional<Text> OleVariants::literal(const Variant& value) {
    if (value.type != vt_date) return literal_without_date(value);
    UDATE parts{};
    // Fails outside the OLE range. Rounds to the nearest second, as the date's text does.
    if (FAILED(VarUdateFromDate(value.real, 0, &parts))) return std::nullopt;
    const SYSTEMTIME& t = parts.st;
    const DateParts date{t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond};
    // The day's own serial is exact. The time is added by literal_serial, not by oleaut32
    // here: in this process a 32-bit build's x87 registers hold the sum wider than
    // VBScript's do, and would rebuild another Double.
    UDATE midnight = parts;
    midnight.st.wHour = midnight.st.wMinute = midnight.st.wSecond = midnight.st.wMilliseconds = 0;
    DATE day = 0;
    if (FAILED(VarDateFromUdate(&midnight, 0, &day))) return std::nullopt;
    if (literal_serial(day, date) != value.real) return std::nullopt;
    return date_literal(date);
}

}  // namespace tessaline::platform::win32
