/*
 * Turns the hits of a type library search into list rows. For each hit list_members reads the
 * member's detail, then hands both to one of three builders, chosen first by the kind of search
 * and then by the hit's invocation kind. The builders take their declaration texts from
 * parameter_list and type_suffix and write straight into the caller's lists, so rows stand in the
 * order of the hits.
 */
#include "typeinfo/member_catalogue.h"

#include <string>

#include "typeinfo/declaration.h"

namespace tessaline::typeinfo {
namespace {

using platform::InvokeKind;
using platform::ListRow;
using platform::MemberDetail;
using platform::MemberHit;
using platform::Ordering;
using platform::VariantSupport;

// Each row is appended with its item text before its other columns are read, so that a
// failure leaves the row as far as it was filled.

void add_help_topic(platform::ListModel& list, ListRow& row, const MemberDetail& detail) {
    platform::set_cell(list, row, help_file_column, detail.help_file);
    platform::set_cell(list, row, help_context_column, std::to_wstring(detail.help_context));
}

void add_help_topic_and_id(platform::ListModel& list, ListRow& row, const MemberHit& hit,
                           const MemberDetail& detail) {
    add_help_topic(list, row, detail);
    platform::set_cell(list, row, member_id_column, std::to_wstring(hit.member_id));
}

void add_constant(VariantSupport& variants, platform::ListModel& list, const MemberHit& hit,
                  const MemberDetail& detail) {
    ListRow& row = platform::add_row(list, hit.name);
    const auto& value = detail.constant_value.get();
    platform::set_cell(list, row, 1, variants.text(value));
    platform::set_cell(list, row, 2, detail.help_text.get());
    add_help_topic(list, row, detail);
    // Has to come before the early return below: small numbers and strings need their literal too.
    // An empty cell here makes constant_line write the constant as a comment.
    platform::set_cell(list, row, literal_column, variants.literal(value).value_or(Text()));
    // A value that is not a number (a string constant of a module), or one without a Long's
    // hexadecimal form (a Double of 1E+20), keeps its plain text.
    const auto below = variants.compare(value, 0);
    // 10 is neither below 0 nor above 15, so it keeps its plain text; 16 and -1 go on to the
    // hexadecimal form. An unordered result is neither less nor greater and returns as well.
    const auto above = variants.compare(value, 15);
    if (!below || !above) return;
    if (*below != Ordering::less && *above != Ordering::greater) return;
    // Reads back the plain text set in column 1 above and extends it, so that cell must be filled
    // first.
    if (const auto hex = variants.hex_text(value))
        platform::set_cell(list, row, 1, platform::cell(row, 1) + L" (&H" + *hex + L")");
}

void add_routine(VariantSupport& variants, platform::ListModel& list, const MemberHit& hit,
                 const MemberDetail& detail) {
    ListRow& row = platform::add_row(list, hit.name);
    const auto& result = detail.value_type.get();
    // An HRESULT carries only the call's status, which Basic raises as an error, so such a member
    // counts as a Sub just like a void one.
    const bool sub =
        result.type_code == platform::vt_void || result.type_code == platform::vt_hresult;
    // The leading word and its blank are what list_method_ItemClick strips and what return_class
    // tests for, so a change here must be made there too.
    Text declaration =
        (sub ? L"Sub " : L"Function ") + hit.name + L" " + parameter_list(variants, detail);
    if (!sub) declaration += type_suffix(variants, result);
    platform::set_cell(list, row, 1, declaration);
    platform::set_cell(list, row, 2, detail.help_text.get());
    add_help_topic_and_id(list, row, hit, detail);
}

// Tests bit by bit, so a union lists each accessor it holds: Get and Let together (2 + 4 = 6) give
// "Get, Let".
Text access_kinds(InvokeKind invoke_kind) {
    Text kinds;
    const auto add = [&](InvokeKind accessor, const wchar_t* word) {
        if (!platform::has_any(invoke_kind, accessor)) return;
        if (!kinds.empty()) kinds += L", ";
        kinds += word;
    };
    add(InvokeKind::INVOKE_PROPERTYGET, L"Get");
    add(InvokeKind::INVOKE_PROPERTYPUT, L"Let");
    add(InvokeKind::INVOKE_PROPERTYPUTREF, L"Set");
    return kinds;
}

// Column 0 starts as the bare name and is rewritten only when there are parameters; an empty list
// comes back as "()".
void add_property(VariantSupport& variants, platform::ListModel& list, const MemberHit& hit,
                  const MemberDetail& detail) {
    ListRow& row = platform::add_row(list, hit.name);
    const auto parameters = parameter_list(variants, detail);
    if (parameters != L"()") platform::set_cell(list, row, 0, hit.name + L" " + parameters);
    // Without the leading " As ": the type name alone, "As T" for an array, "?" when unknown.
    platform::set_cell(list, row, 1, type_suffix(variants, detail.value_type.get()).substr(4));
    // Column 3 is the description here, while a constant row keeps its literal under the same
    // number: a column number means something only together with its list.
    platform::set_cell(list, row, 3, detail.help_text.get());
    platform::set_cell(list, row, 2, access_kinds(hit.invoke_kind));
    add_help_topic_and_id(list, row, hit, detail);
}

// Any non-empty union of the three accessors, and no other bit.
bool is_property_kind(InvokeKind kind) {
    constexpr auto accessors = InvokeKind::INVOKE_PROPERTYGET | InvokeKind::INVOKE_PROPERTYPUT |
                               InvokeKind::INVOKE_PROPERTYPUTREF;
    // The mask is 2 + 4 + 8 = 14. Kind 6 leaves nothing outside it and passes, kind 3 leaves bit 1
    // and fails. Zero would pass the mask test, hence the separate check.
    return kind != InvokeKind{} && (platform::bits_of(kind) & ~platform::bits_of(accessors)) == 0;
}

}  // namespace

bool is_constant_search(platform::SearchHandle search) {
    return (search & platform::constants_search_bit) != 0;
}

void list_members(platform::TypeLibrary& library, platform::SearchHandle search,
                  platform::VariantSupport& variants, MemberLists lists) {
    const bool constants = is_constant_search(search);
    for (const auto& hit : library.find_members(search, -1)) {
        // Read before the kind is looked at, so a failure here ends the listing even at a hit that
        // would get no row.
        const auto detail = library.member_detail(search, hit.invoke_kind, hit.member_id, 0);
        if (constants)
            add_constant(variants, lists.constants, hit, detail);
        else if (hit.invoke_kind == InvokeKind::INVOKE_FUNC)
            add_routine(variants, lists.methods, hit, detail);
        else if (hit.invoke_kind == InvokeKind::INVOKE_EVENT)
            add_routine(variants, lists.events, hit, detail);
        else if (is_property_kind(hit.invoke_kind))
            add_property(variants, lists.properties, hit, detail);
    }
}

}  // namespace tessaline::typeinfo
