#include "platform/win32/typelib_file_check.h"

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <cstring>
#include <vector>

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

// MSFT layout: a header of 0x54 bytes, one more word when the help-string-DLL flag (0x100
// of the flags at 0x14) is set, the offsets of the type-info records (count at 0x20) within
// the first segment, then 15 segment entries {offset, length, reserved, reserved}; an
// absent segment has offset -1.
// - A type-info record of 0x64 bytes holds the file offset of its member block (at 4), its
//   counts of functions and variables (two words at 0x18), and offsets into the GUID table
//   (at 0x2C), the name table (at 0x34) and the string table (at 0x3C).
// - A member block is a length word, the records of that length (functions first), then a
//   member's id, name offset and record offset a member.
// - A record begins with its length (low word) and holds its type at 4. A function's record
//   holds its flags at 0x10 (0x1000: defaults follow) and its count of parameters (word at
//   0x14), and ends with the parameters' default values (one word each, when present) and
//   one {type, name offset, flags} a parameter. A variable's record holds its kind (word at
//   12) and, for a constant, its value at 16.
// - A type is inline when negative (a base VARTYPE in its low 12 bits), else an offset into
//   the type table, whose 8-byte entries hold a VARTYPE (low word) and either a further
//   type (pointer, SAFEARRAY), an array description (C array) or a reference to a type: a
//   type-info record's offset, or with bit 0 set an offset into the import table.
// - A value is inline when negative, else an offset into the custom data: a VARTYPE word
//   followed by the data, for a string its length and its characters.
// - A type-info record's word at 0x54 is, for a coclass, the offset of its first record in
//   the reference table, {type reference, flags, custom data, next}, one for each implemented
//   interface (count at 0x4C); for an interface, the reference to its one base; for an alias,
//   the aliased type.
// - Custom data is listed by {GUID offset, value, next} records (segment 12).
// - The GUID table holds {GUID, type reference (or -1, -2), next} entries of 24 bytes.
enum Segment : std::size_t {
    typeinfo_segment, import_segment, import_file_segment, reference_segment, guid_hash_segment,
    guid_segment, name_hash_segment, name_segment, string_segment, type_segment,
    array_segment, value_segment, value_guid_segment, segment_count = 15
};

struct Msft {
    const unsigned char* data = nullptr;
    std::int64_t size = 0;
    std::int64_t typeinfos = 0;
    std::int64_t offset[segment_count]{}, length[segment_count]{};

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
    bool custom_data_fits(std::int64_t at) const { return entry_or_none(at, value_guid_segment, 12); }
    bool guid_fits(std::int64_t at) const { return entry_or_none(at, guid_segment, 24); }
    bool reference_record_fits(std::int64_t at) const {
        return entry_or_none(at, reference_segment, 16);
    }
    std::size_t in(Segment segment, std::int64_t at) const {
        return static_cast<std::size_t>(offset[segment] + at);
    }
    // An inline type must be a base type: the composite ones need a description.
    bool type_fits(std::int64_t type) const {
        if (type >= 0) return type % 8 == 0 && within(type, type_segment, 8);
        const auto vt = type & 0xFFF;
        return vt < VT_PTR || vt > VT_USERDEFINED;
    }
    // A reference to a type: a type-info record's offset, or an import's with bit 0 set.
    bool reference_fits(std::int64_t reference) const {
        return (reference & 1) ? within(reference & ~std::int64_t{3}, import_segment, 12)
                               : reference >= 0 && reference / 0x64 < typeinfos;
    }
    bool value_fits(std::int64_t value) const {
        if (value < 0) return true;
        if (!within(value, value_segment, 2)) return false;
        if (word_at(data, in(value_segment, value)) != VT_BSTR) return true;
        if (!within(value, value_segment, 6)) return false;
        const std::int64_t chars = int_at(data, in(value_segment, value) + 2);
        return chars == -1 || (chars >= 0 && within(value, value_segment, 6 + chars));
    }
};

bool tables_fit(const Msft& m) {
    for (std::int64_t e = 0; e + 8 <= m.length[type_segment]; e += 8) {
        const auto entry = m.in(type_segment, e);
        const std::int64_t next = int_at(m.data, entry + 4);
        switch (word_at(m.data, entry) & 0xFFF) {
            case VT_PTR: case VT_SAFEARRAY:
                if (!m.type_fits(next)) return false;
                break;
            case VT_CARRAY:
                if (!m.within(next, array_segment, 8)) return false;
                break;
            case VT_USERDEFINED:
                if (!m.reference_fits(next)) return false;
                break;
            default: break;
        }
    }
    for (std::int64_t i = 0; i + 12 <= m.length[import_segment]; i += 12)
        if (!m.within(int_at(m.data, m.in(import_segment, i) + 4), import_file_segment)) return false;
    for (std::int64_t r = 0; r + 16 <= m.length[reference_segment]; r += 16) {
        const auto record = m.in(reference_segment, r);
        const std::int64_t next = int_at(m.data, record + 12);
        if (!m.reference_fits(int_at(m.data, record)) ||
            !m.custom_data_fits(int_at(m.data, record + 8)) ||
            !m.reference_record_fits(next))
            return false;
    }
    for (std::int64_t g = 0; g + 24 <= m.length[guid_segment]; g += 24) {
        const auto entry = m.in(guid_segment, g);
        const std::int64_t reference = int_at(m.data, entry + 16), next = int_at(m.data, entry + 20);
        if (!(reference == -1 || reference == -2 || m.reference_fits(reference)) || !m.guid_fits(next))
            return false;
    }
    for (std::int64_t c = 0; c + 12 <= m.length[value_guid_segment]; c += 12) {
        const auto record = m.in(value_guid_segment, c);
        const std::int64_t next = int_at(m.data, record + 8);
        if (int_at(m.data, record) == -1 || !m.guid_fits(int_at(m.data, record)) ||
            !m.within(int_at(m.data, record + 4), value_segment) ||
            !m.value_fits(int_at(m.data, record + 4)) ||
            !m.custom_data_fits(next))
            return false;
    }
    return true;
}

bool typeinfo_links_fit(const Msft& m, std::size_t typeinfo) {
    const std::int64_t link = int_at(m.data, typeinfo + 0x54);
    switch (int_at(m.data, typeinfo) & 0xF) {
        case TKIND_COCLASS: {
            // The implemented interfaces (count at 0x4C) are a chain of reference records.
            std::int64_t record = link;
            for (std::int64_t i = word_at(m.data, typeinfo + 0x4C); i > 0; --i) {
                if (record == -1 || !m.reference_record_fits(record)) return false;
                record = int_at(m.data, m.in(reference_segment, record) + 12);
            }
            return m.reference_record_fits(link);
        }
        case TKIND_INTERFACE: case TKIND_DISPATCH:  // at most one base
            return word_at(m.data, typeinfo + 0x4C) <= 1 && (link == -1 || m.reference_fits(link));
        case TKIND_ALIAS: return word_at(m.data, typeinfo + 0x4C) == 0 && m.type_fits(link);
        default: return word_at(m.data, typeinfo + 0x4C) == 0;  // enums, records, modules
    }
}

bool function_fits(const Msft& m, std::size_t record, std::int64_t record_length) {
    constexpr std::int64_t has_defaults = 0x1000, retval = PARAMFLAG_FRETVAL;
    if (record_length < 24) return false;
    const std::int64_t parameters = static_cast<std::int16_t>(word_at(m.data, record + 0x14));
    const bool defaults = int_at(m.data, record + 0x10) & has_defaults;
    if (parameters < 0 || 24 + (defaults ? 16 : 12) * parameters > record_length) return false;
    // Optional words between 24 and the parameters: help context, help string (28), entry,
    // reserved, reserved, help string context, custom data (48).
    const std::int64_t optional_end = record_length - (defaults ? 16 : 12) * parameters;
    if ((optional_end >= 32 && !m.within_or_none(int_at(m.data, record + 28), string_segment)) ||
        (optional_end >= 52 && !m.custom_data_fits(int_at(m.data, record + 48))))
        return false;
    for (std::int64_t a = 0; a < parameters; ++a) {
        const auto parameter = record + static_cast<std::size_t>(record_length - 12 * (parameters - a));
        const std::int64_t type = int_at(m.data, parameter);
        if (!m.type_fits(type) || !m.within_or_none(int_at(m.data, parameter + 4), name_segment))
            return false;
        if (defaults) {
            const auto value = record + static_cast<std::size_t>(record_length - 16 * parameters + 4 * a);
            if (!m.value_fits(int_at(m.data, value))) return false;
        }
        // A [retval] parameter points at the value; oleaut32 follows that pointer when it
        // makes a dual interface's dispatch view.
        if ((int_at(m.data, parameter + 8) & retval) &&
            (type < 0 || word_at(m.data, m.in(type_segment, type)) != VT_PTR))
            return false;
    }
    return true;
}

// oleaut32 reads the records both one after the other, by their lengths, and through the
// offsets at the end of the block: the two must agree.
bool member_block_fits(const Msft& m, std::size_t typeinfo) {
    const std::int64_t functions = word_at(m.data, typeinfo + 0x18);
    const std::int64_t members = functions + word_at(m.data, typeinfo + 0x1A);
    if (members == 0) return true;  // then the block offset may point past the end
    const std::int64_t block = int_at(m.data, typeinfo + 4);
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
        const std::int64_t record_length = word_at(m.data, record);
        // Records are made of 32-bit words.
        if (record_length < 12 || record_length % 4 != 0 || offset + record_length > length)
            return false;
        if (!m.type_fits(int_at(m.data, record + 4))) return false;
        if (i < functions) {
            if (!function_fits(m, record, record_length)) return false;
        } else {
            // Optional words from 20 on: help context, help string (24), reserved, custom data (32).
            if (record_length < 20 ||
                (record_length >= 28 && !m.within_or_none(int_at(m.data, record + 24), string_segment)) ||
                (record_length >= 36 && !m.custom_data_fits(int_at(m.data, record + 32))))
                return false;
            if (word_at(m.data, record + 12) == VAR_CONST && !m.value_fits(int_at(m.data, record + 16)))
                return false;
        }
        offset += record_length;
    }
    return true;
}

bool msft_fits(const unsigned char* data, std::size_t size) {
    constexpr std::size_t header = 0x54, segment_entry = 16, typeinfo_record = 0x64;
    Msft m;
    m.data = data;
    m.size = static_cast<std::int64_t>(size);
    if (size < header) return false;
    std::size_t at = header + ((int_at(data, 0x14) & 0x100) ? 4 : 0);
    if (size < at) return false;
    m.typeinfos = int_at(data, 0x20);
    if (m.typeinfos < 0 || static_cast<std::uint64_t>(m.typeinfos) > (size - at) / 4) return false;
    const std::size_t table = at;
    at += static_cast<std::size_t>(m.typeinfos) * 4;
    if (size - at < segment_count * segment_entry) return false;
    for (std::size_t s = 0; s < segment_count; ++s) {
        m.offset[s] = int_at(data, at + s * segment_entry);
        m.length[s] = int_at(data, at + s * segment_entry + 4);
        if (m.offset[s] == -1) {
            m.length[s] = 0;
        } else if (m.offset[s] < 0 || m.length[s] < 0 || m.offset[s] + m.length[s] > m.size) {
            return false;
        }
    }
    // The library's GUID, help string, name, help file and custom data.
    if (!m.guid_fits(int_at(data, 0x08)) ||
        !m.within_or_none(int_at(data, 0x24), string_segment) ||
        !m.within_or_none(int_at(data, 0x38), name_segment) ||
        !m.within_or_none(int_at(data, 0x3C), string_segment) ||
        !m.custom_data_fits(int_at(data, 0x40)) || !tables_fit(m))
        return false;
    for (std::int64_t t = 0; t < m.typeinfos; ++t) {
        const std::int64_t record = int_at(data, table + static_cast<std::size_t>(t) * 4);
        if (!m.within(record, typeinfo_segment, typeinfo_record)) return false;
        const auto typeinfo = m.in(typeinfo_segment, record);
        if (!m.guid_fits(int_at(data, typeinfo + 0x2C)) ||
            !m.within(int_at(data, typeinfo + 0x34), name_segment) ||
            !m.within_or_none(int_at(data, typeinfo + 0x3C), string_segment) ||
            !m.custom_data_fits(int_at(data, typeinfo + 0x48)) ||
            !typeinfo_links_fit(m, typeinfo) || !member_block_fits(m, typeinfo))
            return false;
    }
    return true;
}

// SLTG layout, checked loosely: a header of 0x1C bytes whose word at 4 counts the blocks,
// followed by the block table of 8 bytes an entry.
bool sltg_fits(const unsigned char* data, std::size_t size) {
    constexpr std::size_t header = 0x1C, block_entry = 8;
    if (size < header) return false;
    const std::size_t blocks = word_at(data, 4);
    return blocks > 0 && (size - header) / block_entry >= blocks;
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

bool resource_fits(const Text& path, int resource) {
    const UniqueModule module(LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    if (!module) return false;
    const HRSRC found = FindResourceW(module.get(), MAKEINTRESOURCEW(resource), L"TYPELIB");
    if (!found) return false;
    const DWORD size = SizeofResource(module.get(), found);
    const HGLOBAL loaded = LoadResource(module.get(), found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    return data && typelib_image_fits(static_cast<const unsigned char*>(data), size);
}

bool is_pe_image(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 0x40 || bytes[0] != 'M' || bytes[1] != 'Z') return false;
    const std::int64_t pe = int_at(bytes.data(), 0x3C);
    return pe >= 0 && pe + 4 <= static_cast<std::int64_t>(bytes.size()) &&
           std::memcmp(bytes.data() + pe, "PE\0\0", 4) == 0;
}

}  // namespace

bool typelib_image_fits(const unsigned char* data, std::size_t size) {
    if (size < 4) return false;
    if (std::memcmp(data, "MSFT", 4) == 0) return msft_fits(data, size);
    if (std::memcmp(data, "SLTG", 4) == 0) return sltg_fits(data, size);
    return false;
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

bool library_file_fits(const LibraryLocation& location) {
    const auto start = read_file(location.file, 4096);
    if (!start) return false;
    if (is_pe_image(*start)) return resource_fits(location.file, location.resource);
    // No type library comes near 256 MB; a larger file is not read whole.
    const auto bytes = read_file(location.file, std::int64_t{1} << 28);
    return location.resource == 1 && bytes && typelib_image_fits(bytes->data(), bytes->size());
}

}  // namespace tessaline::platform::win32
