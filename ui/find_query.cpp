/*
 * Reads the find box's text into a query and words the tooltip that explains its forms.
 * parse_find_query looks for a leading ".", "=" or "As" in that order, and text with none of these
 * stays a plain search. Numbers go through read_basic_integer, which takes off a type suffix and
 * hands the rest to the hexadecimal or the decimal reader. Input that fits no number comes back as
 * an empty optional, which the parser turns into a problem text for find_tooltip to append. No
 * state is kept between calls.
 */
#include "ui/find_query.h"

#include <string>

namespace tessaline::ui {
namespace {

// The no-break space (00A0) and the ideographic space (3000) count as blanks too; a line feed does
// not.
bool is_blank(wchar_t c) { return c == L' ' || c == L'\t' || c == 0x00A0 || c == 0x3000; }

Text without_leading_blanks(const Text& text) {
    std::size_t start = 0;
    while (start < text.size() && is_blank(text[start])) ++start;
    // For text that is all blanks start equals the size, where substr gives an empty text rather
    // than throwing.
    return text.substr(start);
}

Text trimmed(const Text& text) {
    Text out = without_leading_blanks(text);
    while (!out.empty() && is_blank(out.back())) out.pop_back();
    return out;
}

std::optional<unsigned> hex_digit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return static_cast<unsigned>(c - L'0');
    if (c >= L'A' && c <= L'F') return static_cast<unsigned>(c - L'A' + 10);
    if (c >= L'a' && c <= L'f') return static_cast<unsigned>(c - L'a' + 10);
    return std::nullopt;
}

// The hexadecimal digits' value in the literal's width, two's complement.
std::optional<std::int64_t> read_hex(const Text& digits, wchar_t suffix) {
    if (digits.empty()) return std::nullopt;
    std::uint64_t value = 0;
    for (const wchar_t c : digits) {
        const auto digit = hex_digit(c);
        // Tests the top four bits before they would be shifted out: sixteen significant digits
        // fit, a seventeenth is refused, and leading zeros cost nothing.
        if (!digit || value >> 60 != 0) return std::nullopt;
        value = value * 16 + *digit;
    }
    unsigned width = 64;
    if (suffix == L'%') width = 16;
    else if (suffix == L'&') width = 32;
    else if (suffix != L'^') {
        // Without a suffix the value picks the narrowest of Integer and Long; beyond a Long
        // VBA wants the LongLong suffix.
        if (value <= 0xFFFF) width = 16;
        else if (value <= 0xFFFFFFFF) width = 32;
        else return std::nullopt;
    }
    // Must return before the shifts below, because shifting a 64-bit value by 64 is undefined.
    if (width == 64) return static_cast<std::int64_t>(value);
    if (value >> width != 0) return std::nullopt;
    const auto signed_value = static_cast<std::int64_t>(value);
    // The width's top bit is the sign. &H8000 has width 16 and that bit set, so 32768 - 65536
    // gives -32768; &H8000& has width 32, its top bit is clear, and it stays 32768.
    return value >> (width - 1) != 0 ? signed_value - (std::int64_t{1} << width) : signed_value;
}

std::optional<std::int64_t> read_decimal(Text digits, wchar_t suffix) {
    const bool negative = digits.starts_with(L'-');
    if (negative) digits.erase(0, 1);
    if (digits.empty()) return std::nullopt;
    constexpr std::uint64_t limit = std::uint64_t{1} << 63;  // the magnitude of the least LongLong
    std::uint64_t magnitude = 0;
    for (const wchar_t c : digits) {
        if (c < L'0' || c > L'9') return std::nullopt;
        magnitude = magnitude * 10 + static_cast<std::uint64_t>(c - L'0');
        if (magnitude > limit) return std::nullopt;
    }
    // Only a negative number may reach 2^63, since the largest positive LongLong is one less.
    if (!negative && magnitude == limit) return std::nullopt;
    // Negating while still unsigned lets the least LongLong through, whose magnitude has no
    // positive signed counterpart.
    const std::int64_t value =
        negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude);
    if (suffix == L'%' && (value < -32768 || value > 32767)) return std::nullopt;
    if (suffix == L'&' && (value < INT32_MIN || value > INT32_MAX)) return std::nullopt;
    return value;
}

}  // namespace

std::optional<std::int64_t> read_basic_integer(const Text& text) {
    Text body = text;
    wchar_t suffix = 0;
    // The suffix comes off before the prefix is looked at, so "&H8000&" is read as the digits 8000
    // with suffix "&". A lone "&" leaves an empty body, which read_decimal refuses.
    if (!body.empty() && (body.back() == L'%' || body.back() == L'&' || body.back() == L'^')) {
        suffix = body.back();
        body.pop_back();
    }
    if (body.size() >= 2 && body[0] == L'&' && (body[1] == L'H' || body[1] == L'h'))
        return read_hex(body.substr(2), suffix);
    return read_decimal(body, suffix);
}

FindQuery parse_find_query(const Text& box_text) {
    FindQuery query;
    const Text text = without_leading_blanks(box_text);
    if (text.starts_with(L'.')) {
        query.form = FindForm::name;
        query.text = fold_upper(trimmed(text.substr(1)));
        return query;
    }
    if (text.starts_with(L'=')) {
        query.form = FindForm::value;
        const Text number = trimmed(text.substr(1));
        // An empty number fails to read as well, so the branch after this one tells "nothing typed
        // yet" from a wrong number.
        if (const auto value = read_basic_integer(number))
            query.value = *value;
        else if (number.empty())
            query.problem = L"Nothing is found: type a whole number after \"=\"";
        else
            query.problem = L"Nothing is found: \"" + number +
                            L"\" is no whole number (decimal such as -5, hexadecimal such as &H8000)";
        return query;
    }
    // "As" and a blank: the blank tells the form from a ProgID such as "ASP.Page".
    if (text.size() >= 3 && fold_upper(text[0]) == L'A' && fold_upper(text[1]) == L'S' && is_blank(text[2])) {
        query.form = FindForm::type;
        // "As Recordset" becomes RECORDSET. "As" without a blank after it never gets here and is
        // searched as plain text.
        query.text = fold_upper(trimmed(text.substr(3)));
        if (query.text.empty()) query.problem = L"Nothing is found: type a type name after \"As\"";
        return query;
    }
    // Takes box_text and not the stripped copy, so leading blanks are part of a plain search.
    query.text = box_text;
    return query;
}

Text find_tooltip(const FindQuery& query, std::size_t unreadable_libraries) {
    Text tooltip =
        L"Show only the classes that hold this:\n"
        L"text: in the ProgID or description (Scripting)\n"
        L".name: a constant, property, method or event named so (.SendKeys)\n"
        L"As Type: a member of that type, result or parameter (As Recordset)\n"
        L"= value: a constant of that value (= &H80040154)";
    if (!query.problem.empty()) tooltip += L"\n" + query.problem;
    if (unreadable_libraries == 1) tooltip += L"\n1 library could not be read";
    if (unreadable_libraries > 1)
        tooltip += L"\n" + std::to_wstring(unreadable_libraries) + L" libraries could not be read";
    return tooltip;
}

}  // namespace tessaline::ui
