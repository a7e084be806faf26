#include "platform/win32/typelib_file_check.h"

#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/server_path.h"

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
// absent segment has offset -1. A type-info record of 0x64 bytes holds the file offset of
// its member block (at 4), its count of functions and variables (two words at 0x18), and
// offsets into the GUID table (at 0x2C, segment 5), the name table (at 0x34, segment 7) and
// the string table (at 0x3C, segment 8). A member block is a length word, the records of
// that length (functions first), then a member's id, name offset and record offset a
// member. A record begins with its length (low word) and holds its type at 4 (an offset
// into the type table, segment 9, when not negative); a function's record holds its count
// of parameters (word at 0x14) and ends with one {type, name offset, flags} a parameter (a
// type-table entry is 8 bytes, its VARTYPE in the low word); a
// variable's record holds its kind (word at 12) and, for a constant, the
// value (at 16): inline when negative, else an offset into the custom data (segment 11).
// The reference table (segment 3) holds {type, flags, custom data, next} records whose
// custom data offset lies in segment 12 and whose next offset in segment 3, or is -1.
bool msft_fits(const unsigned char* data, std::size_t size) {
    constexpr std::size_t header = 0x54, segments = 15, segment_entry = 16, typeinfo_record = 0x64;
    constexpr std::size_t references = 3, guids = 5, names = 7, strings = 8, typedescs = 9,
                          values = 11, value_guids = 12;
    if (size < header) return false;
    const auto end = static_cast<std::int64_t>(size);
    std::size_t at = header + ((int_at(data, 0x14) & 0x100) ? 4 : 0);
    const std::int64_t typeinfos = int_at(data, 0x20);
    if (typeinfos < 0 || static_cast<std::uint64_t>(typeinfos) > (size - at) / 4) return false;
    const std::size_t table = at;
    at += static_cast<std::size_t>(typeinfos) * 4;
    if (size - at < segments * segment_entry) return false;
    std::int64_t segment_offset[segments], segment_length[segments];
    for (std::size_t s = 0; s < segments; ++s) {
        segment_offset[s] = int_at(data, at + s * segment_entry);
        segment_length[s] = int_at(data, at + s * segment_entry + 4);
        if (segment_offset[s] == -1) {
            segment_length[s] = 0;
            continue;
        }
        if (segment_offset[s] < 0 || segment_length[s] < 0 ||
            segment_offset[s] + segment_length[s] > end)
            return false;
    }
    const auto within = [&](std::int64_t offset, std::size_t segment, bool may_be_absent) {
        return (may_be_absent && offset == -1) || (offset >= 0 && offset < segment_length[segment]);
    };
    for (std::int64_t r = 0; r + 16 <= segment_length[references]; r += 16) {
        const auto record = static_cast<std::size_t>(segment_offset[references] + r);
        const std::int64_t next = int_at(data, record + 12);
        if (!within(int_at(data, record + 8), value_guids, true) ||
            !(next == -1 || (next >= 0 && next + 16 <= segment_length[references])))
            return false;
    }
    for (std::int64_t t = 0; t < typeinfos; ++t) {
        const std::int64_t record = int_at(data, table + static_cast<std::size_t>(t) * 4);
        if (record < 0 || record + static_cast<std::int64_t>(typeinfo_record) > segment_length[0])
            return false;
        const auto base = static_cast<std::size_t>(segment_offset[0] + record);
        if (!within(int_at(data, base + 0x2C), guids, true) ||
            !within(int_at(data, base + 0x34), names, false) ||
            !within(int_at(data, base + 0x3C), strings, true))
            return false;
        const std::int64_t members = word_at(data, base + 0x18) + word_at(data, base + 0x1A);
        if (members == 0) continue;  // then the block offset may point past the end
        const std::int64_t block = int_at(data, base + 4);
        if (block < 0 || block + 4 > end) return false;
        const std::int64_t length = int_at(data, static_cast<std::size_t>(block));
        if (length < 0 || block + 4 + length + 12 * members > end) return false;
        const std::int64_t functions = word_at(data, base + 0x18);
        const auto records = static_cast<std::size_t>(block + 4);
        const auto arrays = records + static_cast<std::size_t>(length);
        for (std::int64_t m = 0; m < members; ++m) {
            const auto at_member = static_cast<std::size_t>(m) * 4;
            if (!within(int_at(data, arrays + members * 4 + at_member), names, true)) return false;
            const std::int64_t offset = int_at(data, arrays + members * 8 + at_member);
            if (offset < 0 || offset + 12 > length) return false;
            const auto record = records + static_cast<std::size_t>(offset);
            const std::int64_t record_length = word_at(data, record);
            if (record_length < 12 || offset + record_length > length) return false;
            const std::int64_t type = int_at(data, record + 4);
            if (type >= 0 && !within(type, typedescs, false)) return false;
            if (m >= functions) {
                constexpr std::uint16_t constant = 2;  // VAR_CONST
                if (record_length < 20) return false;
                const std::int64_t value = int_at(data, record + 16);
                if (word_at(data, record + 12) == constant && value >= 0 && !within(value, values, false))
                    return false;
                continue;
            }
            if (record_length < 24) return false;
            const std::int64_t parameters = static_cast<std::int16_t>(word_at(data, record + 0x14));
            if (parameters < 0 || 24 + 12 * parameters > record_length) return false;
            for (std::int64_t a = 0; a < parameters; ++a) {
                const auto parameter =
                    record + static_cast<std::size_t>(record_length - 12 * (parameters - a));
                const std::int64_t parameter_type = int_at(data, parameter);
                if ((parameter_type >= 0 && !within(parameter_type, typedescs, false)) ||
                    !within(int_at(data, parameter + 4), names, true))
                    return false;
                // A [retval] parameter points at the value; oleaut32 follows that pointer
                // when it makes a dual interface's dispatch view.
                constexpr std::int64_t retval = 8, pointer = 26;  // PARAMFLAG_FRETVAL, VT_PTR
                if ((int_at(data, parameter + 8) & retval) &&
                    (parameter_type < 0 || parameter_type + 8 > segment_length[typedescs] ||
                     word_at(data, static_cast<std::size_t>(segment_offset[typedescs] + parameter_type)) != pointer))
                    return false;
            }
        }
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
    const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return std::nullopt;
    std::optional<std::vector<unsigned char>> bytes;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size)) {
        std::vector<unsigned char> data(
            static_cast<std::size_t>(size.QuadPart < most ? size.QuadPart : most));
        DWORD read = 0;
        if (data.empty() ||
            (ReadFile(file, data.data(), static_cast<DWORD>(data.size()), &read, nullptr) &&
             read == data.size()))
            bytes = std::move(data);
    }
    CloseHandle(file);
    return bytes;
}

bool resource_fits(const Text& path, int resource) {
    const HMODULE module = LoadLibraryExW(
        path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
    if (!module) return false;
    bool fits = false;
    if (const HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), L"TYPELIB")) {
        const DWORD size = SizeofResource(module, found);
        const HGLOBAL loaded = LoadResource(module, found);
        const void* data = loaded ? LockResource(loaded) : nullptr;
        fits = data && typelib_image_fits(static_cast<const unsigned char*>(data), size);
    }
    FreeLibrary(module);
    return fits;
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
