#pragma once
// Variants in the OLE Automation sense and the variant support the formatter relies on.
#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace tessaline::platform {

// VARTYPE numbering.
enum VarType : std::uint16_t {
    vt_empty = 0, vt_null = 1, vt_i2 = 2, vt_i4 = 3, vt_r4 = 4, vt_r8 = 5, vt_cy = 6,
    vt_date = 7, vt_bstr = 8, vt_dispatch = 9, vt_error = 10, vt_bool = 11, vt_variant = 12,
    vt_unknown = 13, vt_decimal = 14, vt_i1 = 16, vt_ui1 = 17, vt_ui2 = 18, vt_ui4 = 19,
    vt_i8 = 20, vt_ui8 = 21, vt_int = 22, vt_uint = 23, vt_void = 24, vt_hresult = 25,
    vt_ptr = 26, vt_safearray = 27, vt_carray = 28, vt_userdefined = 29, vt_lpstr = 30,
    vt_lpwstr = 31, vt_record = 36,
    vt_vector = 0x1000, vt_array = 0x2000, vt_byref = 0x4000,
};

// A value with its type code. Which member holds the value follows the base type:
// integer for the integer types, vt_bool (0 or -1), vt_error and vt_cy (scaled by
// 10,000); real for vt_r4, vt_r8, vt_date (the OLE serial date) and vt_decimal (the
// nearest Double); text for vt_bstr, and for a vt_decimal that no Double holds exactly its
// digits (0.1, -12.345), which no literal can give back. An array (type with vt_array)
// carries no elements: only its type is ever asked for.
struct Variant {
    std::uint16_t type = vt_empty;
    std::int64_t integer = 0;
    double real = 0;
    Text text;
};

enum class Ordering { less, equal, greater, unordered };

// The name Basic gives a base type (a VARTYPE without the array, vector and by-reference
// bits): what both variant supports answer in type_name. "Any" for a type without a name.
const wchar_t* basic_type_name(std::uint16_t base_type);

// Pieces of the literal forms that both variant supports share.
// The shortest text that reads back as the same value, with "." and "E" (1.5, 0.1,
// 1E+20); nothing for an infinity or a NaN.
std::optional<Text> round_trip_text(double value);
std::optional<Text> round_trip_text(float value);
// A Currency held scaled by 10,000, in the same form: 1.5, -1, 15.0001.
Text currency_text(std::int64_t scaled);
// A date's calendar parts, as a support reads them from the OLE serial date.
struct DateParts {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};
// #m/d/yyyy#, with " h:mm:ss AM" (or PM) before the closing # when the time is not midnight.
Text date_literal(const DateParts& date);
// The serial date that VBScript reads from the date_literal of these parts, given the
// serial of their day: as oleaut32 makes a date of its parts, the hours, minutes and
// seconds are added one by one, away from the epoch, each step a Double.
double literal_serial(double day, const DateParts& date);
// Every literal form but the date's (which needs the support's calendar), on the rules of
// VariantSupport::literal: nothing for a date and for a value without one.
std::optional<Text> literal_without_date(const Variant& value);

class VariantSupport {
public:
    virtual ~VariantSupport() = default;

    // The type's name in Basic declarations; an array's element name followed by "()".
    virtual Text type_name(const Variant& value) = 0;

    // The standard conversion to text (numbers and dates in the user's locale on Windows,
    // Booleans as True and False). Throws ComponentFailure when the value has no text.
    virtual Text text(const Variant& value) = 0;

    // The numeric comparison of value with number; unordered for a null value; nothing
    // when the value cannot be compared with a number (a string, an object, an array).
    virtual std::optional<Ordering> compare(const Variant& value, std::int64_t number) = 0;

    // Upper-case hexadecimal digits without leading zeros; a negative value as its two's
    // complement in the width of its own type. A real, date or Currency is rounded (halves
    // to even) to a Long first, as Basic's Hex does. Nothing for a value without that form:
    // not a number, or a rounded value outside the Long range (a Double of 1E+20).
    virtual std::optional<Text> hex_text(const Variant& value) = 0;

    // The value as a literal of Basic source that a script reads back as the same value,
    // the same in every locale: integers in decimal (an 8-byte one only up to 2^53 in
    // magnitude, since a script reads it as a Double); other numbers as the round_trip_text
    // of their exact value, where an exact reader and VBScript's reading both give it back
    // (a Currency only where a Double holds it exactly); strings in double quotes with
    // inner ones doubled; True and False; dates by date_literal, where the date and time
    // read back as the same serial date. Nothing for any other value, nor for a string
    // that holds a line break: a literal cannot span lines.
    virtual std::optional<Text> literal(const Variant& value) = 0;
};

}  // namespace tessaline::platform
