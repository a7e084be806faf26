#include "platform/win32/typelib_file_check.h"

#include <windows.h>
#include <oaidl.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cctype>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "platform/win32/file_stamp.h"
#include "platform/win32/registered_library.h"
#include "platform/win32/server_path.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {
namespace {

std::int64_t int_at(const unsigned char* data, std::size_t offset) {
    std::int32_t v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}

std::uint16_t word_at(const unsigned char* data, std::size_t offset) {
    std::uint16_t v;
    std::memcpy(&v, data + offset, sizeof v);
    return v;
}

std::int16_t short_at(const unsigned char* data, std::size_t offset) {
    return static_cast<std::int16_t>(word_at(data, offset));
}

// The MSFT layout as oleaut32's loader reads it: offsets in bytes from the start of each
// structure, named after what the loader takes from them.
namespace msft {

// The header, then one more word (the help-string DLL) when varflags has help_dll set,
// then the offsets of the type-info records, then the segment directory.
namespace header {
constexpr std::size_t guid = 0x08, varflags = 0x14, version = 0x18, typeinfo_count = 0x20,
                      help_string = 0x24, name = 0x38, help_file = 0x3C, custom_data = 0x40, size = 0x54;
constexpr std::int64_t help_dll = 0x100, syskind_mask = 0xF;
}  // namespace header

// Segment directory entries: {offset, length, reserved, reserved}; an absent segment has
// offset -1.
namespace segment_entry {
constexpr std::size_t offset = 0, length = 4, size = 16;
}

namespace typeinfo {
constexpr std::size_t kind = 0, member_block = 4, function_count = 0x18, variable_count = 0x1A,
                      guid = 0x2C, flags = 0x30, name = 0x34, help_string = 0x3C, custom_data = 0x48,
                      implemented_count = 0x4C, link = 0x54, size = 0x64;
constexpr std::int64_t kind_mask = 0xF;
}  // namespace typeinfo

// A member block: its length, the records of that length (functions first), then each
// member's id, name offset and record offset.
namespace member_record {
constexpr std::size_t length = 0, type = 4;  // the length is the record's low word
}

// A function record; the words from optional_start on are there only when the record is
// long enough, before the defaults (one a parameter, when has_defaults) and the parameters.
// The custom data of the parameters follow the function's, one word a parameter, as far as
// the record reaches; the loader reads both only with has_custom_data.
namespace function_record {
constexpr std::size_t flags = 0x10, parameter_count = 0x14, optional_start = 24,
                      help_string = 28, custom_data = 48, parameter_custom_data = 52;
constexpr std::int64_t has_defaults = 0x1000, has_custom_data = 0x80;
}  // namespace function_record

namespace parameter {
constexpr std::size_t type = 0, name = 4, flags = 8, size = 12;
}

// The loader takes a variable record's length from its low byte only.
namespace variable_record {
constexpr std::size_t kind = 12, value = 16, optional_start = 20, help_string = 24,
                      custom_data = 32;
constexpr std::int64_t longest = 0xFF;
}

// Type-table entries, four 16-bit words: the VARTYPE, then for a pointer or SAFEARRAY the
// pointee (an inline base VARTYPE in the third word when the fourth is negative, else the
// third word as the offset of another entry), for a C array the offset of its description,
// for a named type the reference (the third and fourth words as one).
namespace type_entry {
constexpr std::size_t vt = 0, flag_word = 2, link = 4, link_high = 6, size = 8;
}

// An array description: its element type (as a type-table entry's pointee: inline when the
// second word is negative), the count of dimensions, the count the loader allocates for, and
// a {count, lower bound} pair a dimension.
namespace array_description {
constexpr std::size_t element = 0, element_high = 2, dimensions = 4, allocated = 6, bounds = 8,
                      bound_size = 8;
}

namespace reference_record {
constexpr std::size_t type = 0, custom_data = 8, next = 12, size = 16;
}

namespace guid_entry {
constexpr std::size_t type = 16, next = 20, size = 24;
}

namespace custom_data_entry {
constexpr std::size_t guid = 0, value = 4, next = 8, size = 12;
}

// An entry of the import table, a type of another library: the offset of that library's
// record in the import-file segment, and the type's GUID (with by_guid) or its index.
namespace import_entry {
constexpr std::size_t flags = 0, file = 4, type = 8, size = 12;
constexpr std::int64_t by_guid = 0x10000;
}

// A record of the import-file segment: the library's GUID, locale and version, then its
// file name (its length in the bits above the two lowest of name_length); the next record
// starts at the next 4-byte boundary.
namespace import_file {
constexpr std::size_t guid = 0, lcid = 4, major = 8, minor = 10, name_length = 12, name = 14;
}

// A value (a constant's, a default's, custom data's) is inline when negative: its VARTYPE in
// these bits, its number in the 26 below them.
constexpr std::int64_t inline_type_mask = 0x7C000000, inline_number_mask = 0x3FFFFFF;
constexpr int inline_type_shift = 26;

// oleaut32's table of the base types that a pointer in the type table may name inline.
constexpr std::int64_t standard_types = VT_LPWSTR + 1;

}  // namespace msft

enum Segment : std::size_t {
    typeinfo_segment, import_segment, import_file_segment, reference_segment, guid_hash_segment,
    guid_segment, name_hash_segment, name_segment, string_segment, type_segment,
    array_segment, value_segment, value_guid_segment, segment_count = 15
};

// The segments oleaut32 reads by their length alone: it walks the import table, the GUID,
// name and string tables and the type table entry by entry until the length is used up,
// allocating for each, from its offset, which for -1 is its "do not seek": from wherever its
// last read ended. An absent one with a length of 2^31 - 1 takes gigabytes. widl and
// CreateTypeLib2 give an absent segment no length; the loader reads the other segments only
// through their offsets, or not at all.
constexpr Segment read_by_length[] = {import_segment, guid_segment, name_segment, string_segment, type_segment};

bool composite(std::int64_t vt) { return vt == VT_PTR || vt == VT_SAFEARRAY || vt == VT_CARRAY || vt == VT_USERDEFINED; }

// The types oleaut32 reads a stored value of (their bytes, or a BSTR's characters); for any
// other it leaves the VARIANT's pointer unset for VariantCopy and VariantClear to follow.
bool stored_value_type(std::int64_t vt) {
    switch (vt) {
        case VT_EMPTY: case VT_NULL: case VT_I2: case VT_I4: case VT_R4: case VT_ERROR:
        case VT_BOOL: case VT_I1: case VT_UI1: case VT_UI2: case VT_UI4: case VT_INT:
        case VT_UINT: case VT_VOID: case VT_HRESULT: case VT_R8: case VT_CY: case VT_DATE:
        case VT_I8: case VT_UI8: case VT_DECIMAL: case VT_FILETIME: case VT_BSTR:
            return true;
        default: return false;
    }
}

// An inline value puts its 26-bit number where the VARIANT's pointer goes: VariantCopy and
// VariantClear follow it for a BSTR, an IDispatch or an IUnknown unless it is 0 (null, as
// in "defaultvalue(0)" for an object). Types a VARIANT cannot hold, such as the VT_LPWSTR
// of the -1 that marks no default, they turn away untouched.
bool inline_value_fits(std::int64_t value) {
    const auto vt = (value & msft::inline_type_mask) >> msft::inline_type_shift;
    const bool pointer = vt == VT_BSTR || vt == VT_DISPATCH || vt == VT_UNKNOWN;
    return !pointer || (value & msft::inline_number_mask) == 0;
}

struct Msft {
    const unsigned char* data = nullptr;
    std::int64_t size = 0;
    std::int64_t typeinfos = 0;
    std::int64_t offset[segment_count]{}, length[segment_count]{};

    std::int64_t type_entries() const { return length[type_segment] / msft::type_entry::size; }
    bool within(std::int64_t at, Segment segment, std::int64_t bytes = 1) const {
        return at >= 0 && at + bytes <= length[segment];
    }
    bool within_or_none(std::int64_t at, Segment segment) const {
        return at == -1 || within(at, segment);
    }
    // An offset of one of the fixed-size entries of a table, or -1.
    bool entry_or_none(std::int64_t at, Segment segment, std::int64_t entry) const {
        return at == -1 || (at % entry == 0 && within(at, segment, entry));
    }
    bool custom_data_fits(std::int64_t at) const {
        return entry_or_none(at, value_guid_segment, msft::custom_data_entry::size);
    }
    bool guid_fits(std::int64_t at) const { return entry_or_none(at, guid_segment, msft::guid_entry::size); }
    bool reference_record_fits(std::int64_t at) const {
        return entry_or_none(at, reference_segment, msft::reference_record::size);
    }
    std::size_t in(Segment segment, std::int64_t at) const {
        return static_cast<std::size_t>(offset[segment] + at);
    }
    // The GUID of a GUID-table entry that guid_fits; none for -1.
    std::optional<GUID> guid_at(std::int64_t at) const {
        if (at == -1) return std::nullopt;
        GUID guid;
        std::memcpy(&guid, data + in(guid_segment, at), sizeof guid);
        return guid;
    }
    // A member's type: inline (negative), where oleaut32 keeps only the masked VARTYPE and
    // so must not be given one that needs a description; or an entry of the type table.
    bool type_fits(std::int64_t type) const {
        if (type >= 0) return type % msft::type_entry::size == 0 && within(type, type_segment, msft::type_entry::size);
        return !composite(type & VT_TYPEMASK);
    }
    // A reference to a type: an import's offset with bit 0 set, or a type-info record's
    // offset, which oleaut32 takes without its two low bits.
    bool reference_fits(std::int64_t reference) const {
        const std::int64_t at = reference & ~std::int64_t{3};
        return (reference & 1) ? within(at, import_segment, msft::import_entry::size)
                               : reference >= 0 && at % msft::typeinfo::size == 0 &&
                                     at / msft::typeinfo::size < typeinfos;
    }
    // A value as oleaut32 reads it (above), a BSTR's characters inside the segment.
    bool value_fits(std::int64_t value) const {
        if (value < 0) return inline_value_fits(value);
        if (!within(value, value_segment, 2)) return false;
        const auto vt = word_at(data, in(value_segment, value));
        if (vt != VT_BSTR) return stored_value_type(vt);
        if (!within(value, value_segment, 6)) return false;
        const std::int64_t chars = int_at(data, in(value_segment, value) + 2);
        return chars == -1 || (chars >= 0 && within(value, value_segment, 6 + chars));
    }
};

// What the loader may follow out of a library into others: the libraries it imports, the
// types of theirs it names, and its own types with the bases they derive from.
struct Import {
    std::int64_t offset = 0;  // in the import-file segment, as import-table entries name it
    GUID guid{};
    LCID lcid = 0;
    WORD major = 0, minor = 0;
    Text name;
};

struct ImportedType {
    std::int64_t file = 0;     // the Import's offset
    bool by_guid = false;      // else by index
    std::optional<GUID> guid;  // none: GUID_NULL, which names no type
    std::int64_t index = 0;
};

struct TypeNode {
    std::optional<GUID> guid;
    std::optional<std::int64_t> base;  // the reference an interface derives from
};

struct Summary {
    SYSKIND syskind = SYS_WIN32;
    std::optional<GUID> guid;
    WORD major = 0, minor = 0;
    std::vector<Import> imports;
    std::map<std::int64_t, ImportedType> imported_types;  // by offset in the import table
    std::vector<TypeNode> types;
    bool unfollowed_imports = false;  // it may import libraries that are not among imports
};

// Where a type-table entry leads: the index of another entry, nothing (an inline type, an
// end), or a damaged link.
struct TypeLink {
    bool fits = true;
    std::optional<std::int64_t> next;
};

// oleaut32 divides the 16-bit link by the entry size and indexes its table with it; the
// pointee named inline is taken from its table of standard types, whose composite types
// have no description to follow.
TypeLink pointee(const Msft& m, std::size_t entry) {
    const std::int16_t link = short_at(m.data, entry + msft::type_entry::link);
    if (short_at(m.data, entry + msft::type_entry::link_high) < 0)
        return {link >= 0 && link < msft::standard_types && !composite(link), std::nullopt};
    const std::int64_t index = link / static_cast<std::int64_t>(msft::type_entry::size);
    return {link >= 0 && index < m.type_entries(), index};
}

// A C array's description, read by oleaut32 at the array segment's offset plus the entry's
// 16-bit link: it allocates room for `allocated` bounds and reads `dimensions` of them, so
// more dimensions than room overrun the heap (0x7FFF dimensions do); its element is a
// pointee as above, the 16-bit offset sign-extended into an index.
TypeLink array_element(const Msft& m, std::size_t entry) {
    namespace a = msft::array_description;
    const std::int64_t at = short_at(m.data, entry + msft::type_entry::link);
    if (m.offset[array_segment] <= 0 || !m.within(at, array_segment, a::bounds)) return {false, std::nullopt};
    const auto description = m.in(array_segment, at);
    const std::int64_t dimensions = short_at(m.data, description + a::dimensions);
    const std::int64_t allocated = short_at(m.data, description + a::allocated);
    if (dimensions < 1 || dimensions > allocated ||
        !m.within(at, array_segment, a::bounds + dimensions * a::bound_size))
        return {false, std::nullopt};
    const std::int16_t element = short_at(m.data, description + a::element);
    if (short_at(m.data, description + a::element_high) < 0)
        return {!composite(element & VT_TYPEMASK), std::nullopt};
    const std::int64_t index = element / static_cast<std::int64_t>(msft::type_entry::size);
    return {element >= 0 && index < m.type_entries(), index};
}

// The type table. oleaut32 masks an entry's VARTYPE but tests the whole word for the
// composite kinds: a composite VARTYPE with the array or by-reference bit is kept without
// its link, a null pointer followed later. And the links must end: oleaut32 follows them
// without a bound (GetFuncDesc loops forever on entries that name each other).
bool type_table_fits(const Msft& m) {
    const std::int64_t entries = m.type_entries();
    std::vector<std::optional<std::int64_t>> next(static_cast<std::size_t>(entries));
    for (std::int64_t e = 0; e < entries; ++e) {
        const auto entry = m.in(type_segment, e * msft::type_entry::size);
        const std::uint16_t word = word_at(m.data, entry + msft::type_entry::vt);
        const std::int64_t vt = word & VT_TYPEMASK;
        if (composite(vt) && word != vt) return false;
        TypeLink link;
        switch (vt) {
            case VT_PTR: case VT_SAFEARRAY: link = pointee(m, entry); break;
            case VT_CARRAY: link = array_element(m, entry); break;
            case VT_USERDEFINED: link.fits = m.reference_fits(int_at(m.data, entry + msft::type_entry::link)); break;
            default: break;
        }
        if (!link.fits) return false;
        next[static_cast<std::size_t>(e)] = link.next;
    }
    // Each entry leads to one other at most: a walk longer than the table is a loop.
    for (std::int64_t e = 0; e < entries; ++e) {
        auto at = next[static_cast<std::size_t>(e)];
        for (std::int64_t steps = 0; at; ++steps) {
            if (steps >= entries) return false;
            at = next[static_cast<std::size_t>(*at)];
        }
    }
    return true;
}

// The import-file segment, walked as the loader walks it (only when its offset is above 0):
// each record whole within the segment and naming an entry of the GUID table.
bool import_files_fit(const Msft& m, Summary& summary) {
    namespace f = msft::import_file;
    if (m.offset[import_file_segment] <= 0) return true;
    const std::int64_t start = m.offset[import_file_segment], end = start + m.length[import_file_segment];
    for (std::int64_t at = start; at < end;) {
        if (at + static_cast<std::int64_t>(f::name) > end) return false;
        const auto record = static_cast<std::size_t>(at);
        const std::int64_t chars = word_at(m.data, record + f::name_length) >> 2;
        const std::int64_t guid = int_at(m.data, record + f::guid);
        if (at + static_cast<std::int64_t>(f::name) + chars > end || guid == -1 || !m.guid_fits(guid))
            return false;
        Import import;
        import.offset = at - start;
        import.guid = *m.guid_at(guid);
        import.lcid = static_cast<LCID>(int_at(m.data, record + f::lcid));
        import.major = word_at(m.data, record + f::major);
        import.minor = word_at(m.data, record + f::minor);
        // The loader reads the name as an ANSI string, which ends at a NUL.
        const auto* name = reinterpret_cast<const char*>(m.data + record + f::name);
        const auto bytes = static_cast<int>(std::find(name, name + chars, '\0') - name);
        if (bytes > 0) {
            import.name.resize(static_cast<std::size_t>(bytes));
            import.name.resize(static_cast<std::size_t>(
                MultiByteToWideChar(CP_ACP, 0, name, bytes, import.name.data(), bytes)));
        }
        summary.imports.push_back(std::move(import));
        at = (at + static_cast<std::int64_t>(f::name) + chars + 3) & ~std::int64_t{3};
    }
    return true;
}

// Custom data are chains that the loader follows to an offset below 0, reading each entry
// into a list it allocates: a chain that comes back on itself allocates without end. Each
// entry names one next at most, so a walk longer than the table is a loop.
bool custom_data_chains_end(const Msft& m) {
    namespace c = msft::custom_data_entry;
    const std::int64_t entries = m.length[value_guid_segment] / static_cast<std::int64_t>(c::size);
    enum Mark : unsigned char { unseen, walking, ends };
    std::vector<Mark> marks(static_cast<std::size_t>(entries), unseen);
    for (std::int64_t first = 0; first < entries; ++first) {
        std::vector<std::int64_t> walked;
        std::int64_t at = first;
        while (at >= 0 && at < entries && marks[static_cast<std::size_t>(at)] == unseen) {
            marks[static_cast<std::size_t>(at)] = walking;
            walked.push_back(at);
            at = int_at(m.data, m.in(value_guid_segment, at * static_cast<std::int64_t>(c::size)) + c::next);
            if (at >= 0) at /= static_cast<std::int64_t>(c::size);  // custom_data_fits: a whole entry
        }
        if (at >= 0 && at < entries && marks[static_cast<std::size_t>(at)] == walking) return false;
        for (const auto e : walked) marks[static_cast<std::size_t>(e)] = ends;
    }
    return true;
}

bool tables_fit(const Msft& m, Summary& summary) {
    if (!type_table_fits(m) || !import_files_fit(m, summary)) return false;
    namespace i = msft::import_entry;
    for (std::int64_t at = 0; at + static_cast<std::int64_t>(i::size) <= m.length[import_segment]; at += i::size) {
        const auto entry = m.in(import_segment, at);
        ImportedType type;
        type.file = int_at(m.data, entry + i::file);
        type.by_guid = int_at(m.data, entry + i::flags) & i::by_guid;
        type.index = int_at(m.data, entry + i::type);
        if (!m.within(type.file, import_file_segment) || (type.by_guid && !m.guid_fits(type.index)))
            return false;
        if (type.by_guid) type.guid = m.guid_at(type.index);
        summary.imported_types[at] = type;
    }
    namespace r = msft::reference_record;
    for (std::int64_t at = 0; at + static_cast<std::int64_t>(r::size) <= m.length[reference_segment]; at += r::size) {
        const auto record = m.in(reference_segment, at);
        if (!m.reference_fits(int_at(m.data, record + r::type)) ||
            !m.custom_data_fits(int_at(m.data, record + r::custom_data)) ||
            !m.reference_record_fits(int_at(m.data, record + r::next)))
            return false;
    }
    namespace g = msft::guid_entry;
    for (std::int64_t at = 0; at + static_cast<std::int64_t>(g::size) <= m.length[guid_segment]; at += g::size) {
        const auto entry = m.in(guid_segment, at);
        const std::int64_t reference = int_at(m.data, entry + g::type);
        if (!(reference == -1 || reference == -2 || m.reference_fits(reference)) ||
            !m.guid_fits(int_at(m.data, entry + g::next)))
            return false;
    }
    namespace c = msft::custom_data_entry;
    for (std::int64_t at = 0; at + static_cast<std::int64_t>(c::size) <= m.length[value_guid_segment]; at += c::size) {
        const auto record = m.in(value_guid_segment, at);
        const std::int64_t guid = int_at(m.data, record + c::guid), value = int_at(m.data, record + c::value);
        // A small value is stored inline in the record, as widl writes custom(guid, 42).
        if (guid == -1 || !m.guid_fits(guid) || !m.value_fits(value) ||
            !m.custom_data_fits(int_at(m.data, record + c::next)))
            return false;
    }
    return custom_data_chains_end(m);
}

bool typeinfo_links_fit(const Msft& m, std::size_t typeinfo) {
    namespace t = msft::typeinfo;
    const std::int64_t link = int_at(m.data, typeinfo + t::link);
    const std::int64_t implemented = word_at(m.data, typeinfo + t::implemented_count);
    switch (int_at(m.data, typeinfo + t::kind) & t::kind_mask) {
        case TKIND_COCLASS: {
            // The implemented interfaces are a chain of reference records.
            std::int64_t record = link;
            for (std::int64_t i = implemented; i > 0; --i) {
                if (record == -1 || !m.reference_record_fits(record)) return false;
                record = int_at(m.data, m.in(reference_segment, record) + msft::reference_record::next);
            }
            return m.reference_record_fits(link);
        }
        // At most one base. A dual one that counts its base must name it: oleaut32 keeps the
        // -1 of none as its reference, which GetRefTypeInfo takes for the other view of a
        // dual interface, whose base is the same -1: following the bases never ends.
        case TKIND_INTERFACE: case TKIND_DISPATCH: {
            const bool dual = int_at(m.data, typeinfo + t::flags) & TYPEFLAG_FDUAL;
            return implemented <= 1 && (link == -1 ? !(dual && implemented == 1) : m.reference_fits(link));
        }
        case TKIND_ALIAS: return implemented == 0 && m.type_fits(link);
        default: return implemented == 0;  // enums, records, modules
    }
}

// An interface's base chain, as oleaut32 follows it (recursively, to find an inherited
// function): a chain that comes back to where it was never ends.
bool bases_end(const Msft& m) {
    namespace t = msft::typeinfo;
    for (std::int64_t start = 0; start < m.typeinfos; ++start) {
        std::int64_t at = start * t::size;
        for (std::int64_t steps = 0;; ++steps) {
            if (steps > m.typeinfos || !m.within(at, typeinfo_segment, t::size)) return false;
            const auto typeinfo = m.in(typeinfo_segment, at);
            const auto kind = int_at(m.data, typeinfo + t::kind) & t::kind_mask;
            const std::int64_t link = int_at(m.data, typeinfo + t::link);
            if ((kind != TKIND_INTERFACE && kind != TKIND_DISPATCH) || link < 0 || (link & 1)) break;
            at = link & ~std::int64_t{3};
        }
    }
    return true;
}

// The kinds oleaut32 keeps as FUNCKIND, INVOKEKIND and CALLCONV values and branches on.
bool function_kinds_fit(std::int64_t flags) {
    const std::int64_t kind = flags & 0x7, invoke = (flags >> 3) & 0xF, call = (flags >> 8) & 0xF;
    return kind <= FUNC_DISPATCH &&
           (invoke == INVOKE_FUNC || invoke == INVOKE_PROPERTYGET || invoke == INVOKE_PROPERTYPUT ||
            invoke == INVOKE_PROPERTYPUTREF) &&
           call < CC_MAX;
}

bool function_fits(const Msft& m, std::size_t record, std::int64_t record_length) {
    namespace f = msft::function_record;
    namespace p = msft::parameter;
    if (record_length < static_cast<std::int64_t>(f::optional_start)) return false;
    const std::int64_t parameters = short_at(m.data, record + f::parameter_count);
    const bool defaults = int_at(m.data, record + f::flags) & f::has_defaults;
    if (!function_kinds_fit(int_at(m.data, record + f::flags))) return false;
    const std::int64_t per_parameter = p::size + (defaults ? 4 : 0);
    if (parameters < 0 || static_cast<std::int64_t>(f::optional_start) + per_parameter * parameters > record_length)
        return false;
    const std::int64_t optional_end = record_length - per_parameter * parameters;
    if ((optional_end >= static_cast<std::int64_t>(f::help_string + 4) &&
         !m.within_or_none(int_at(m.data, record + f::help_string), string_segment)) ||
        (optional_end >= static_cast<std::int64_t>(f::custom_data + 4) &&
         !m.custom_data_fits(int_at(m.data, record + f::custom_data))))
        return false;
    const bool custom_data = int_at(m.data, record + f::flags) & f::has_custom_data;
    for (std::int64_t a = 0; a < parameters; ++a) {
        const auto slot = static_cast<std::int64_t>(f::parameter_custom_data) + 4 * a;
        if (custom_data && optional_end >= slot + 4 &&
            !m.custom_data_fits(int_at(m.data, record + static_cast<std::size_t>(slot))))
            return false;
        const auto parameter = record + static_cast<std::size_t>(record_length - p::size * (parameters - a));
        const std::int64_t type = int_at(m.data, parameter + p::type);
        const std::int64_t flags = int_at(m.data, parameter + p::flags);
        if (!m.type_fits(type) || !m.within_or_none(int_at(m.data, parameter + p::name), name_segment))
            return false;
        // A default claimed without the record's defaults: oleaut32 leaves the default's
        // description null, and GetFuncDesc copies through it.
        if ((flags & PARAMFLAG_FHASDEFAULT) && !defaults) return false;
        // Only a parameter that has a default has its slot read (-1 marks the others).
        if (defaults && (flags & PARAMFLAG_FHASDEFAULT)) {
            const auto value = record + static_cast<std::size_t>(record_length - per_parameter * parameters + 4 * a);
            if (!m.value_fits(int_at(m.data, value))) return false;
        }
        // A [retval] parameter points at the value; oleaut32 follows that pointer when it
        // makes a dual interface's dispatch view.
        if ((flags & PARAMFLAG_FRETVAL) &&
            (type < 0 || word_at(m.data, m.in(type_segment, type)) != VT_PTR))
            return false;
    }
    return true;
}

// oleaut32 reads the records both one after the other, by their lengths, and through the
// offsets at the end of the block: the two must agree.
bool member_block_fits(const Msft& m, std::size_t typeinfo) {
    namespace t = msft::typeinfo;
    const std::int64_t functions = word_at(m.data, typeinfo + t::function_count);
    const std::int64_t members = functions + word_at(m.data, typeinfo + t::variable_count);
    if (members == 0) return true;  // then the block offset may point past the end
    const std::int64_t block = int_at(m.data, typeinfo + t::member_block);
    if (block < 0 || block + 4 > m.size) return false;
    const std::int64_t length = int_at(m.data, static_cast<std::size_t>(block));
    if (length < 0 || block + 4 + length + 12 * members > m.size) return false;
    const auto records = static_cast<std::size_t>(block + 4);
    const auto arrays = records + static_cast<std::size_t>(length);
    std::int64_t offset = 0;
    for (std::int64_t i = 0; i < members; ++i) {
        const auto at = static_cast<std::size_t>(i) * 4;
        const std::int64_t listed = int_at(m.data, arrays + members * 8 + at);
        if (!m.within_or_none(int_at(m.data, arrays + members * 4 + at), name_segment) ||
            listed != offset || offset + 12 > length)
            return false;
        const auto record = records + static_cast<std::size_t>(offset);
        const std::int64_t record_length = word_at(m.data, record + msft::member_record::length);
        // Records are made of 32-bit words.
        if (record_length < 12 || record_length % 4 != 0 || offset + record_length > length)
            return false;
        if (!m.type_fits(int_at(m.data, record + msft::member_record::type))) return false;
        if (i < functions) {
            if (!function_fits(m, record, record_length)) return false;
        } else {
            namespace v = msft::variable_record;
            if (record_length < static_cast<std::int64_t>(v::optional_start) || record_length > v::longest ||
                (record_length >= static_cast<std::int64_t>(v::help_string + 4) &&
                 !m.within_or_none(int_at(m.data, record + v::help_string), string_segment)) ||
                (record_length >= static_cast<std::int64_t>(v::custom_data + 4) &&
                 !m.custom_data_fits(int_at(m.data, record + v::custom_data))))
                return false;
            if (word_at(m.data, record + v::kind) == VAR_CONST && !m.value_fits(int_at(m.data, record + v::value)))
                return false;
        }
        offset += record_length;
    }
    return true;
}

// The summary of an MSFT image that fits; none when it does not, with the reason in refusal
// when the failure has one of its own.
std::optional<Summary> msft_summary(const unsigned char* data, std::size_t size, std::string& refusal) {
    namespace h = msft::header;
    namespace t = msft::typeinfo;
    Msft m;
    m.data = data;
    m.size = static_cast<std::int64_t>(size);
    if (size < h::size) return std::nullopt;
    Summary summary;
    std::size_t at = h::size + ((int_at(data, h::varflags) & h::help_dll) ? 4 : 0);
    if (size < at) return std::nullopt;
    // A count the file cannot hold (say 2^31) is turned away before anything is read by it.
    m.typeinfos = int_at(data, h::typeinfo_count);
    if (m.typeinfos < 0 || static_cast<std::uint64_t>(m.typeinfos) > (size - at) / 4) return std::nullopt;
    const std::size_t table = at;
    at += static_cast<std::size_t>(m.typeinfos) * 4;
    if (size - at < segment_count * msft::segment_entry::size) return std::nullopt;
    for (std::size_t s = 0; s < segment_count; ++s) {
        const auto entry = at + s * msft::segment_entry::size;
        m.offset[s] = int_at(data, entry + msft::segment_entry::offset);
        m.length[s] = int_at(data, entry + msft::segment_entry::length);
        if (m.offset[s] == -1) {
            if (m.length[s] > 0 &&
                std::find(std::begin(read_by_length), std::end(read_by_length), s) != std::end(read_by_length)) {
                refusal = "gives a size to a table that it marks as absent";
                return std::nullopt;
            }
            m.length[s] = 0;
        } else if (m.offset[s] < 0 || m.length[s] < 0 || m.offset[s] + m.length[s] > m.size) {
            return std::nullopt;
        }
    }
    if (!m.guid_fits(int_at(data, h::guid)) ||
        !m.within_or_none(int_at(data, h::help_string), string_segment) ||
        !m.within_or_none(int_at(data, h::name), name_segment) ||
        !m.within_or_none(int_at(data, h::help_file), string_segment) ||
        !m.custom_data_fits(int_at(data, h::custom_data)) || !tables_fit(m, summary))
        return std::nullopt;
    for (std::int64_t i = 0; i < m.typeinfos; ++i) {
        const std::int64_t record = int_at(data, table + static_cast<std::size_t>(i) * 4);
        if (!m.within(record, typeinfo_segment, t::size)) return std::nullopt;
        const auto typeinfo = m.in(typeinfo_segment, record);
        if (!m.guid_fits(int_at(data, typeinfo + t::guid)) ||
            !m.within(int_at(data, typeinfo + t::name), name_segment) ||
            !m.within_or_none(int_at(data, typeinfo + t::help_string), string_segment) ||
            !m.custom_data_fits(int_at(data, typeinfo + t::custom_data)) ||
            !typeinfo_links_fit(m, typeinfo) || !member_block_fits(m, typeinfo))
            return std::nullopt;
    }
    if (!bases_end(m)) return std::nullopt;
    summary.syskind = static_cast<SYSKIND>(int_at(data, h::varflags) & h::syskind_mask);
    summary.guid = m.guid_at(int_at(data, h::guid));
    summary.major = word_at(data, h::version);
    summary.minor = word_at(data, h::version + 2);
    // Types as references name them: by their place in the type-info segment.
    for (std::int64_t at = 0; m.within(at, typeinfo_segment, t::size); at += t::size) {
        const auto typeinfo = m.in(typeinfo_segment, at);
        TypeNode node;
        const std::int64_t guid = int_at(data, typeinfo + t::guid);
        if (m.guid_fits(guid)) node.guid = m.guid_at(guid);
        const auto kind = int_at(data, typeinfo + t::kind) & t::kind_mask;
        const std::int64_t link = int_at(data, typeinfo + t::link);
        if ((kind == TKIND_INTERFACE || kind == TKIND_DISPATCH) && link >= 0) node.base = link;
        summary.types.push_back(node);
    }
    return summary;
}

// SLTG layout, checked loosely: a header whose word at block_count counts the entries of
// the block table that follows it.
namespace sltg {
constexpr std::size_t block_count = 4, header_size = 0x1C, block_entry_size = 8;
}

bool sltg_fits(const unsigned char* data, std::size_t size) {
    if (size < sltg::header_size) return false;
    const std::size_t blocks = word_at(data, sltg::block_count);
    return blocks > 0 && (size - sltg::header_size) / sltg::block_entry_size >= blocks;
}

// Whether an SLTG library may import another. Its references are texts "*\R" and the
// offset of an import's text in hexadecimal, ffff for a type of its own; one that names
// another library, or that the loader cannot read (it then takes an offset left over), may
// make it load a library by its bare name, which this check does not follow in this format.
bool sltg_may_import(const unsigned char* data, std::size_t size) {
    constexpr char reference[] = "*\\R", own[] = "ffff*#";
    const auto* text = reinterpret_cast<const char*>(data);
    for (const char* at = text; (at = std::search(at, text + size, reference, reference + 3)) != text + size; ++at) {
        const char* offset = at + 3;
        if (text + size - offset < 6) return true;
        for (std::size_t c = 0; c < 6; ++c)
            if (std::tolower(static_cast<unsigned char>(offset[c])) != own[c]) return true;
    }
    return false;
}

// The file's first `most` bytes (all of a shorter file).
std::optional<std::vector<unsigned char>> read_file(const Text& path, std::int64_t most) {
    const UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file.get(), &size)) {
        std::vector<unsigned char> data(
            static_cast<std::size_t>(size.QuadPart < most ? size.QuadPart : most));
        DWORD read = 0;
        if (data.empty() ||
            (ReadFile(file.get(), data.data(), static_cast<DWORD>(data.size()), &read, nullptr) &&
             read == data.size()))
            bytes = std::move(data);
    }
    return bytes;
}

// A resource's data entry names its place by an address and a size that nothing checks:
// one outside the mapped image is read by nobody before it is known to be readable.
bool readable(const void* data, std::size_t size) {
    auto at = static_cast<const unsigned char*>(data);
    const auto end = at + size;
    while (at < end) {
        MEMORY_BASIC_INFORMATION region{};
        if (VirtualQuery(at, &region, sizeof region) == 0 || region.State != MEM_COMMIT ||
            (region.Protect & (PAGE_NOACCESS | PAGE_GUARD)) || region.Protect == 0)
            return false;
        at = static_cast<const unsigned char*>(region.BaseAddress) + region.RegionSize;
    }
    return true;
}

// The resource directory of an image mapped as a resource, read as FindResource and
// SizeofResource read it: they follow its counts and offsets without checking them, so
// every structure is known to lie within the image, and to be readable, before they do.
class ResourceDirectory {
public:
    explicit ResourceDirectory(HMODULE module) {
        // A module loaded as data has flag bits in its handle's low bits.
        // https://learn.microsoft.com/windows/win32/api/libloaderapi/nf-libloaderapi-loadlibraryexw
        base_ = reinterpret_cast<const unsigned char*>(reinterpret_cast<std::uintptr_t>(module) &
                                                       ~std::uintptr_t{3});
        if (!readable(base_, sizeof(IMAGE_DOS_HEADER))) return;
        const LONG nt = reinterpret_cast<const IMAGE_DOS_HEADER*>(base_)->e_lfanew;
        if (nt < 0 || nt > 0x10000000 || !readable(base_ + nt, sizeof(IMAGE_NT_HEADERS64))) return;
        const auto& headers = *reinterpret_cast<const IMAGE_NT_HEADERS32*>(base_ + nt);
        if (headers.Signature != IMAGE_NT_SIGNATURE) return;
        IMAGE_DATA_DIRECTORY resources{};
        std::uint64_t image_size = 0;
        if (headers.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR64_MAGIC) {
            const auto& optional = reinterpret_cast<const IMAGE_NT_HEADERS64&>(headers).OptionalHeader;
            if (optional.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_RESOURCE) return;
            resources = optional.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
            image_size = optional.SizeOfImage;
        } else if (headers.OptionalHeader.Magic == IMAGE_NT_OPTIONAL_HDR32_MAGIC) {
            if (headers.OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_RESOURCE) return;
            resources = headers.OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_RESOURCE];
            image_size = headers.OptionalHeader.SizeOfImage;
        } else {
            return;
        }
        if (resources.VirtualAddress == 0 || resources.VirtualAddress >= image_size) return;
        root_ = base_ + resources.VirtualAddress;
        room_ = image_size - resources.VirtualAddress;
    }

    // The numbers of the TYPELIB resources, where every type's name and the number
    // directory of every TYPELIB entry lie within the image (as holds_safely needs them);
    // nothing otherwise. A number not among them is one that holds_safely refuses.
    std::optional<std::vector<int>> typelib_numbers() const {
        if (!root_) return std::nullopt;
        const auto types = entries_at(0);
        if (!types) return std::nullopt;
        std::vector<int> found;
        for (std::size_t i = 0; i < types->named; ++i) {
            const auto typelib = is_typelib(types->first[i].NameOffset);
            if (!typelib) return std::nullopt;
            if (!*typelib) continue;
            const auto& type = types->first[i];
            const auto numbers = type.DataIsDirectory ? entries_at(type.OffsetToDirectory) : std::nullopt;
            if (!numbers) return std::nullopt;
            for (std::size_t n = numbers->named; n < numbers->count; ++n) found.push_back(numbers->first[n].Id);
        }
        return found;
    }

    // True when the TYPELIB resource of that number can be looked up safely: the types'
    // directory, each type's name, the number directory of every TYPELIB entry, the
    // language directory of every entry of that number and each language's data entry.
    bool holds_safely(int resource) const {
        if (!root_) return false;
        const auto types = entries_at(0);
        if (!types) return false;
        bool found = false;
        // Types named by a number are never read beyond their entry. The lookup compares the
        // names in an order of its own: each must be whole.
        for (std::size_t i = 0; i < types->named; ++i) {
            const auto& type = types->first[i];
            const auto typelib = is_typelib(type.NameOffset);
            if (!typelib) return false;
            if (!*typelib) continue;
            const auto numbers = type.DataIsDirectory ? entries_at(type.OffsetToDirectory) : std::nullopt;
            if (!numbers) return false;
            for (std::size_t n = numbers->named; n < numbers->count; ++n) {
                const auto& number = numbers->first[n];
                if (number.Id != resource) continue;
                const auto languages = number.DataIsDirectory ? entries_at(number.OffsetToDirectory) : std::nullopt;
                if (!languages) return false;
                for (std::size_t l = 0; l < languages->count; ++l) {
                    const auto& language = languages->first[l];
                    if (!language.DataIsDirectory && !holds(language.OffsetToData, sizeof(IMAGE_RESOURCE_DATA_ENTRY)))
                        return false;
                }
                found = true;
            }
        }
        return found;
    }

private:
    struct Entries {
        const IMAGE_RESOURCE_DIRECTORY_ENTRY* first;
        std::size_t named, count;
    };

    bool holds(std::uint64_t offset, std::uint64_t size) const {
        return offset <= room_ && size <= room_ - offset && readable(root_ + offset, size);
    }

    // A directory and all its entries, which a lookup may read any of.
    std::optional<Entries> entries_at(std::uint64_t offset) const {
        if (!holds(offset, sizeof(IMAGE_RESOURCE_DIRECTORY))) return std::nullopt;
        const auto& directory = *reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY*>(root_ + offset);
        const std::size_t count = std::size_t{directory.NumberOfNamedEntries} + directory.NumberOfIdEntries;
        const std::uint64_t first = offset + sizeof directory;
        if (!holds(first, count * sizeof(IMAGE_RESOURCE_DIRECTORY_ENTRY))) return std::nullopt;
        return Entries{reinterpret_cast<const IMAGE_RESOURCE_DIRECTORY_ENTRY*>(root_ + first),
                       directory.NumberOfNamedEntries, count};
    }

    // Whether the name there is "TYPELIB", ignoring case (the lookup takes only the upper
    // case one, so this looks at more than it); nothing when the name is not within the image.
    std::optional<bool> is_typelib(std::uint64_t offset) const {
        if (!holds(offset, sizeof(WORD))) return std::nullopt;
        WORD length = 0;
        std::memcpy(&length, root_ + offset, sizeof length);
        if (!holds(offset + sizeof length, std::uint64_t{length} * sizeof(WCHAR))) return std::nullopt;
        constexpr wchar_t typelib[] = L"TYPELIB";
        if (length != std::size(typelib) - 1) return false;
        for (std::size_t c = 0; c < length; ++c) {
            WCHAR ch = 0;
            std::memcpy(&ch, root_ + offset + sizeof length + c * sizeof ch, sizeof ch);
            if (std::towupper(ch) != static_cast<std::wint_t>(typelib[c])) return false;
        }
        return true;
    }

    const unsigned char* base_ = nullptr;
    const unsigned char* root_ = nullptr;
    std::uint64_t room_ = 0;  // the bytes of the image from the root on
};

std::optional<Summary> image_summary(const unsigned char* data, std::size_t size, std::string& refusal);

// The summary of a DLL's TYPELIB resource of that number (none when it fails the check, with
// the reason in refusal when it has one of its own), and the numbers of all its TYPELIB
// resources where they can be read.
struct ResourceCheck {
    std::optional<Summary> summary;
    std::optional<std::vector<int>> numbers;
};
ResourceCheck resource_summary(const Text& path, int resource, std::string& refusal) {
    const UniqueModule module(LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return {};
    const ResourceDirectory directory(module.get());
    ResourceCheck check{std::nullopt, directory.typelib_numbers()};
    if (!directory.holds_safely(resource)) return check;
    const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(resource), L"TYPELIB");
    if (!found) return check;
    const DWORD size = SizeofResource(module.get(), found);
    const HGLOBAL loaded = LoadResource(module.get(), found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (data && readable(data, size))
        check.summary = image_summary(static_cast<const unsigned char*>(data), size, refusal);
    return check;
}

bool is_pe_image(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < sizeof(IMAGE_DOS_HEADER) || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    const std::int64_t pe = int_at(bytes.data(), offsetof(IMAGE_DOS_HEADER, e_lfanew));
    return pe >= 0 && pe + 4 <= static_cast<std::int64_t>(bytes.size()) &&
           std::memcmp(bytes.data() + pe, "PE\0\0", 4) == 0;
}

constexpr char no_library[] = "not a type library";
constexpr char sltg_imports[] = "imports other libraries, which the check cannot follow in an SLTG file";

// As msft_summary, for either format.
std::optional<Summary> image_summary(const unsigned char* data, std::size_t size, std::string& refusal) {
    if (size < 4) return std::nullopt;
    if (std::memcmp(data, "MSFT", 4) == 0) return msft_summary(data, size, refusal);
    if (std::memcmp(data, "SLTG", 4) != 0 || !sltg_fits(data, size)) return std::nullopt;
    Summary sltg;
    sltg.unfollowed_imports = sltg_may_import(data, size);
    return sltg;
}

using FileCheck = std::variant<Summary, std::string>;

}  // namespace

struct CheckedFiles::Kept {
    struct Checked {
        FileStamp stamp;
        FileCheck check;
    };
    struct Numbers {
        FileStamp stamp;
        std::vector<int> numbers;
    };
    struct Answer {
        FileStamp stamp;
        std::optional<std::string> refusal;
    };
    std::mutex lock;                              // the maps; no check is made under it
    std::unordered_map<Text, Checked> files;      // by location_key
    std::unordered_map<Text, Numbers> resources;  // a PE file's TYPELIB numbers, by its lower-case path
    std::unordered_map<Text, Answer> ahead;       // check_ahead's answers not yet taken, by location_key
};

CheckedFiles::CheckedFiles() : kept_(std::make_unique<Kept>()) {}
CheckedFiles::~CheckedFiles() = default;

namespace {

// A helper that browses for a long time keeps no more than this many answers: the next one
// begins afresh.
constexpr std::size_t most_kept = 256;

Text lower_case(Text text) {
    for (auto& c : text) c = static_cast<wchar_t>(std::towlower(c));
    return text;
}

Text location_key(const LibraryLocation& location) {
    return lower_case(location.file + L"\\" + std::to_wstring(location.resource));
}

// One file's check: its summary, or why it fails.
FileCheck check_file(const LibraryLocation& location, const std::optional<FileStamp>& stamp,
                     CheckedFiles::Kept& kept) {
    const UniqueFile file(CreateFileW(location.file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    LARGE_INTEGER size{};
    if (!file || !GetFileSizeEx(file.get(), &size)) return no_library;
    // The loader takes only the low 32 bits of a file's size.
    if (size.QuadPart >= std::int64_t{1} << 32) return "too large to be a type library";
    const auto start = read_file(location.file, 4096);
    if (!start) return no_library;
    std::optional<Summary> summary;
    std::string refusal;
    if (is_pe_image(*start)) {
        const Text file = lower_case(location.file);
        {
            const std::lock_guard held(kept.lock);
            const auto numbers = kept.resources.find(file);
            if (stamp && numbers != kept.resources.end() && same_file(numbers->second.stamp, *stamp) &&
                std::find(numbers->second.numbers.begin(), numbers->second.numbers.end(), location.resource) ==
                    numbers->second.numbers.end())
                return no_library;
        }
        auto check = resource_summary(location.file, location.resource, refusal);
        if (stamp && check.numbers) {
            const std::lock_guard held(kept.lock);
            kept.resources[file] = {*stamp, std::move(*check.numbers)};
        }
        summary = std::move(check.summary);
    } else if (location.resource == 1) {
        // No type library comes near 256 MB; a larger file is not read whole.
        const auto bytes = read_file(location.file, std::int64_t{1} << 28);
        if (bytes) summary = image_summary(bytes->data(), bytes->size(), refusal);
    }
    if (!summary) return refusal.empty() ? no_library : refusal;
    if (summary->unfollowed_imports) return sltg_imports;
    return std::move(*summary);
}

FileCheck check_file(const LibraryLocation& location, CheckedFiles::Kept& kept) {
    const auto stamp = stamp_of(location.file);
    const Text key = location_key(location);
    if (stamp) {
        const std::lock_guard held(kept.lock);
        if (const auto found = kept.files.find(key); found != kept.files.end() && same_file(found->second.stamp, *stamp))
            return found->second.check;
    }
    auto check = check_file(location, stamp, kept);
    if (stamp) {
        const std::lock_guard held(kept.lock);
        if (kept.files.size() >= most_kept) {
            kept.files.clear();
            kept.resources.clear();
        }
        kept.files[key] = {*stamp, check};
    }
    return check;
}

// A path the loader takes as given and never registers what it loads from (LoadTypeLib
// registers a library it found by a shorter name).
// https://learn.microsoft.com/windows/win32/api/oleauto/nf-oleauto-loadtypelib
bool full_path(const Text& path) {
    return (path.size() >= 2 && path[0] == L'\\' && path[1] == L'\\') || (path.size() >= 2 && path[1] == L':');
}

// The files the loader may read for an import: the registered one, else the import's own
// name. Wine's loader looks the registration up for the importing library's system kind;
// LoadRegTypeLib, for the process's (a 64-bit one: win64, then win32). Both are followed.
// Nothing, and why, when either would make the loader write the registry.
std::optional<std::vector<Text>> import_paths(const Summary& library, const Import& import, std::string& refusal) {
    const auto lookup = [&](SYSKIND syskind) {
        return registered_library(import.guid, import.major, import.minor, import.lcid, syskind);
    };
    auto process = lookup(sizeof(void*) == 8 ? SYS_WIN64 : SYS_WIN32);
    if (process.kind == Registration::none && sizeof(void*) == 8) process = lookup(SYS_WIN32);
    std::vector<Text> paths;
    for (const auto& registration : {lookup(library.syskind), process}) {
        if (registration.kind == Registration::found && full_path(registration.path)) {
            paths.push_back(registration.path);
        } else if (registration.kind == Registration::found) {
            refusal = "imports a library registered without a full path: " + to_utf8(import.name);
            return std::nullopt;
        } else if (registration.kind == Registration::none && full_path(import.name)) {
            paths.push_back(import.name);
        } else {
            refusal = "imports a library that is not registered: " + to_utf8(import.name);
            return std::nullopt;
        }
    }
    return paths;
}

struct Closure {
    std::vector<Summary> libraries;
    std::vector<Text> keys;                                     // each library's file and number
    std::vector<std::vector<std::vector<std::size_t>>> read;  // the libraries each import may read
};

// The types an interface's base reference may lead to: one of the same library, or the type
// of an imported one, read from the file its import leads to or, as the loader keeps the
// libraries it read, from any of the closure with the same GUID and version.
std::vector<std::pair<std::size_t, std::size_t>> bases_of(const Closure& c, std::size_t library, std::size_t type) {
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const auto& summary = c.libraries[library];
    const auto base = summary.types[type].base;
    if (!base) return found;
    const std::int64_t at = *base & ~std::int64_t{3};
    if (!(*base & 1)) {
        const auto index = static_cast<std::size_t>(at / static_cast<std::int64_t>(msft::typeinfo::size));
        if (index < summary.types.size()) found.push_back({library, index});
        return found;
    }
    const auto entry = summary.imported_types.find(at);
    if (entry == summary.imported_types.end()) return found;
    const ImportedType& imported = entry->second;
    for (std::size_t k = 0; k < summary.imports.size(); ++k) {
        const Import& import = summary.imports[k];
        if (import.offset != imported.file) continue;
        for (std::size_t l = 0; l < c.libraries.size(); ++l) {
            const auto& other = c.libraries[l];
            const bool kept = other.guid && IsEqualGUID(*other.guid, import.guid) &&
                              other.major == import.major && other.minor == import.minor;
            const auto& read = c.read[library][k];
            if (!kept && std::find(read.begin(), read.end(), l) == read.end()) continue;
            if (!imported.by_guid) {
                if (imported.index >= 0 && static_cast<std::size_t>(imported.index) < other.types.size())
                    found.push_back({l, static_cast<std::size_t>(imported.index)});
                continue;
            }
            for (std::size_t t = 0; t < other.types.size(); ++t)
                if (imported.guid && other.types[t].guid && IsEqualGUID(*other.types[t].guid, *imported.guid)) {
                    found.push_back({l, t});  // the loader takes the first of that GUID
                    break;
                }
        }
    }
    return found;
}

// The loader follows an interface's bases, across libraries too, without a bound: a chain
// of bases that comes back to an interface it passed never ends.
bool bases_end_across(const Closure& c) {
    std::vector<std::size_t> first(c.libraries.size() + 1, 0);
    for (std::size_t l = 0; l < c.libraries.size(); ++l) first[l + 1] = first[l] + c.libraries[l].types.size();
    enum Mark : unsigned char { unseen, walking, ends };
    std::vector<Mark> marks(first.back(), unseen);
    struct Step {
        std::size_t library, type;
        std::vector<std::pair<std::size_t, std::size_t>> next;
        std::size_t taken = 0;
    };
    for (std::size_t l = 0; l < c.libraries.size(); ++l) {
        for (std::size_t t = 0; t < c.libraries[l].types.size(); ++t) {
            if (marks[first[l] + t] != unseen) continue;
            std::vector<Step> path{{l, t, bases_of(c, l, t)}};
            marks[first[l] + t] = walking;
            while (!path.empty()) {
                Step& step = path.back();
                if (step.taken == step.next.size()) {
                    marks[first[step.library] + step.type] = ends;
                    path.pop_back();
                    continue;
                }
                const auto [nl, nt] = step.next[step.taken++];
                const auto mark = marks[first[nl] + nt];
                if (mark == walking) return false;
                if (mark == unseen) {
                    marks[first[nl] + nt] = walking;
                    path.push_back({nl, nt, bases_of(c, nl, nt)});
                }
            }
        }
    }
    return true;
}

std::optional<std::string> refusal_now(const LibraryLocation& location, CheckedFiles& checked) {
    auto root = check_file(location, checked.kept());
    if (auto* why = std::get_if<std::string>(&root)) return *why;
    Closure c;
    c.libraries.push_back(std::move(std::get<Summary>(root)));
    c.keys.push_back(location_key(location));
    // Every library the loader may read for an import, from the registry or by name, passes
    // the check before the library that imports it is loaded.
    for (std::size_t l = 0; l < c.libraries.size(); ++l) {
        c.read.emplace_back();
        for (std::size_t k = 0; k < c.libraries[l].imports.size(); ++k) {
            const Import import = c.libraries[l].imports[k];
            std::string refusal;
            const auto paths = import_paths(c.libraries[l], import, refusal);
            if (!paths) return refusal;
            c.read[l].emplace_back();
            for (const auto& path : *paths) {
                // A file that is not there is not read: the types it holds are missing, no more.
                const auto imported = locate_library(path);
                if (!imported) continue;
                const Text key = location_key(*imported);
                const auto known = std::find(c.keys.begin(), c.keys.end(), key);
                c.read[l][k].push_back(static_cast<std::size_t>(known - c.keys.begin()));
                if (known != c.keys.end()) continue;
                auto check = check_file(*imported, checked.kept());
                if (std::holds_alternative<std::string>(check))
                    return "imports a library that fails the check: " + to_utf8(import.name);
                c.libraries.push_back(std::move(std::get<Summary>(check)));
                c.keys.push_back(key);
            }
        }
    }
    if (!bases_end_across(c)) return "an interface derives from itself across libraries";
    return std::nullopt;
}

}  // namespace

bool typelib_image_fits(const unsigned char* data, std::size_t size) {
    std::string refusal;
    return image_summary(data, size, refusal).has_value();
}

std::optional<LibraryLocation> locate_library(const Text& path) {
    if (is_file(path)) return LibraryLocation{path, 1};
    const auto slash = path.find_last_of(L'\\');
    if (slash == Text::npos || slash + 1 == path.size() || path.size() - slash > 6) return std::nullopt;
    int resource = 0;
    for (auto i = slash + 1; i < path.size(); ++i) {
        if (path[i] < L'0' || path[i] > L'9') return std::nullopt;
        resource = resource * 10 + (path[i] - L'0');
    }
    const Text file = path.substr(0, slash);
    if (resource == 0 || !is_file(file)) return std::nullopt;
    return LibraryLocation{file, resource};
}

std::optional<std::string> library_refusal(const LibraryLocation& location, CheckedFiles& checked) {
    auto& kept = checked.kept();
    if (const auto stamp = stamp_of(location.file)) {
        const std::lock_guard held(kept.lock);
        if (const auto found = kept.ahead.find(location_key(location)); found != kept.ahead.end()) {
            auto answer = std::move(found->second);
            kept.ahead.erase(found);
            if (same_file(answer.stamp, *stamp)) return answer.refusal;
        }
    }
    return refusal_now(location, checked);
}

void check_ahead(const LibraryLocation& location, CheckedFiles& checked) {
    const auto stamp = stamp_of(location.file);
    if (!stamp) return;
    auto refusal = refusal_now(location, checked);
    auto& kept = checked.kept();
    const std::lock_guard held(kept.lock);
    if (kept.ahead.size() >= most_kept) kept.ahead.clear();
    kept.ahead[location_key(location)] = {*stamp, std::move(refusal)};
}

}  // namespace tessaline::platform::win32
