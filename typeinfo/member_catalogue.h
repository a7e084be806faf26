#pragma once
#include <cstddef>

#include "platform/controls.h"
#include "platform/type_library.h"

namespace tessaline::typeinfo {

// The column of a constant row that holds its value as a Basic literal (empty when it has
// none), for the constant's Const line: past the list's own three, so that the window
// never shows it.
inline constexpr std::size_t literal_column = 3;

// The columns of any member row that hold its help topic, past every list's own: the help
// file its library names (empty for none), the member's context in it and its DispID, both
// in decimal. Every row has its context, and every property, method and event row its
// DispID, so that its info tip shows them whether or not a help file is named. A constant
// row has no DispID: no IDispatch call reaches a constant, and the id a library gives one
// is only its own number for it.
inline constexpr std::size_t help_file_column = 4;
inline constexpr std::size_t help_context_column = 5;
inline constexpr std::size_t member_id_column = 6;

struct MemberLists {
    platform::ListModel& constants;
    platform::ListModel& properties;
    platform::ListModel& methods;
    platform::ListModel& events;
};

// True when bit 26 of the handle is set (a kind-4 search), whatever its sign bit.
bool is_constant_search(platform::SearchHandle search);

// Appends a row for every hit of the search: each hit of a constants search to
// `constants` (a value below 0 or above 15 followed by " (&H" hex ")", a value that is not
// a number or has no hexadecimal form by its plain text; its literal in literal_column),
// else by invocation kind to `methods` (INVOKE_FUNC), `events` (INVOKE_EVENT) or `properties` (any union of the three
// accessors, 2 to 14 even); other kinds get no row. Each row is appended with its item
// text first. Catches nothing: a failure ends the listing, the rows already added stay,
// the last one as far as it was filled.
void list_members(platform::TypeLibrary& library, platform::SearchHandle search,
                  platform::VariantSupport& variants, MemberLists lists);

}  // namespace tessaline::typeinfo
