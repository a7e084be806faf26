#pragma once
#include "platform/controls.h"
#include "platform/type_library.h"

namespace tessaline::typeinfo {

struct MemberLists {
    platform::ListModel& constants;
    platform::ListModel& properties;
    platform::ListModel& methods;
    platform::ListModel& events;
};

bool is_constant_search(platform::SearchHandle search);

// Appends a row for every hit of the search. Catches nothing: a failure ends the listing
// and the rows already added stay.
void list_members(platform::TypeLibrary& library, platform::SearchHandle search,
                  platform::VariantSupport& variants, MemberLists lists);

}  // namespace tessaline::typeinfo
