#pragma once
// What the find box holds, read once a keystroke: plain text, which finds classes by ProgID
// or description, or one of the three member forms, which find classes by their rows.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "platform/text.h"

namespace tessaline::ui {

enum class FindForm {
    plain,     // the box's text as typed: a ProgID or description holds it
    name,      // ".text": a row's name holds the text
    type,      // "As Name": a member's type, result or parameter type is Name
    value,     // "= value": a constant equals the value
};

struct FindQuery {
    FindForm form = FindForm::plain;
    // plain: the box's text, untouched. name and type: the text after the form's mark,
    // without the blanks around it and folded to upper case.
    Text text;
    std::int64_t value = 0;  // value: the number as VBA reads it
    // Why the text finds nothing (a value that is no whole number, an empty type name);
    // empty when it is a query that can find something. The box's tooltip shows it.
    Text problem;
};

// Never fails: a text that is no valid member form of the kind its mark says finds
// nothing and names its problem.
FindQuery parse_find_query(const Text& box_text);

// An integer as VBA reads a literal: decimal with "-" when negative, or "&H" and hexadecimal
// digits, whose value is an Integer up to &HFFFF and a Long up to &HFFFFFFFF, each in two's
// complement (&H8000 is -32768, &H80040154 is -2147221164). A type suffix "%" (Integer), "&"
// (Long) or "^" (LongLong) fixes the width instead (&H8000& is 32768). Nothing for anything
// else, and for a value beyond its type.
std::optional<std::int64_t> read_basic_integer(const Text& text);

// The box's tooltip: the four forms with an example each, then the query's problem, then
// how many libraries the index could not read (nothing for none).
Text find_tooltip(const FindQuery& query, std::size_t unreadable_libraries = 0);

}  // namespace tessaline::ui
