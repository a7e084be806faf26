/*
 * Turns a SavedIndex into one string of bytes and back, and gathers from a window what goes into
 * it. index_to_save gives each library file one place in libraries, and each saved class refers to
 * its library by that place. write_saved_index lays both lists out as a body behind a header;
 * read_saved_index checks the header against the body before parsing it and yields a whole index
 * or nothing. The two spell out the layout separately, so a change to field order or width belongs
 * in both, with a new saved_index_version.
 */
#include "ui/saved_index.h"

#include <cstdint>
#include <cstring>
#include <string_view>
#include <unordered_map>

#include "catalogue/typelib_lookup.h"
#include "platform/failure.h"
#include "platform/wire.h"
#include "ui/indexing.h"
#include "ui/main_window.h"

namespace tessaline::ui {

namespace {

constexpr char magic[8] = {'T', 'S', 'L', 'N', 'I', 'D', 'X', '\x1a'};
// 8 bytes of magic, 4 of version, 8 of body size and 8 of checksum, so the body starts at byte 28.
constexpr std::size_t header_bytes = sizeof magic + 4 + 8 + 8;

// FNV-1a, 64 bits: enough to tell a damaged file from an intact one (not an attacker's).
std::uint64_t checksum(const char* bytes, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        // Without the cast, a byte of 0x80 or above would be sign-extended where char is signed,
        // and the sum would differ between machines.
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

}  // namespace

std::string write_saved_index(const SavedIndex& index) {
    platform::Writer payload;
    payload.value(static_cast<std::uint32_t>(index.libraries.size()));
    for (const auto& library : index.libraries) {
        payload.utf16_text(library.path);
        payload.value(library.write_time);
        payload.value(library.size);
    }
    payload.value(static_cast<std::uint32_t>(index.classes.size()));
    for (const auto& saved : index.classes) {
        for (const Text* text : {&saved.key, &saved.clsid, &saved.file, &saved.typelib, &saved.unreadable_library})
            payload.utf16_text(*text);
        payload.value(saved.library);
        payload.value(static_cast<std::uint32_t>(saved.rows.size()));
        for (const auto& row : saved.rows) {
            // The enumerator's number goes into the file, so reordering IndexedList would change
            // what existing files mean: 1 is a property.
            payload.value(static_cast<std::uint8_t>(row.list));
            payload.value(static_cast<std::uint32_t>(row.columns.size()));
            for (const auto& column : row.columns) payload.utf16_text(column);
        }
    }
    // The body is finished first because the header carries its size and checksum.
    const std::string body = payload.take();
    platform::Writer header;
    header.value(saved_index_version);
    header.value(static_cast<std::uint64_t>(body.size()));
    header.value(checksum(body.data(), body.size()));
    // magic has no terminating zero, so its length must be passed.
    return std::string(magic, sizeof magic) + header.take() + body;
}

std::optional<SavedIndex> read_saved_index(const std::string& bytes) {
    if (bytes.size() < header_bytes || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return std::nullopt;
    const std::string_view file(bytes);
    try {
        platform::Reader header(file.substr(sizeof magic, header_bytes - sizeof magic));
        // Another version's file is not read, an older one's no more than a newer one's: the
        // index is rebuilt in the background either way.
        if (header.value<std::uint32_t>() != saved_index_version) return std::nullopt;
        const auto size = header.value<std::uint64_t>();
        const auto sum = header.value<std::uint64_t>();
        const std::string_view body = file.substr(header_bytes);
        if (size != body.size() || checksum(body.data(), body.size()) != sum) return std::nullopt;
        platform::Reader in(body);
        SavedIndex index;
        // The argument is the fewest bytes one entry takes: 4 for an empty path and two numbers of
        // 8, so 20. The counts below follow suit: 28 for a class, 5 for a row, 4 for a column.
        index.libraries.resize(in.count(4 + 16));
        for (auto& library : index.libraries) {
            library.path = in.utf16_text();
            library.write_time = in.value<std::uint64_t>();
            library.size = in.value<std::uint64_t>();
        }
        index.classes.resize(in.count(5 * 4 + 8));
        for (auto& saved : index.classes) {
            for (Text* text : {&saved.key, &saved.clsid, &saved.file, &saved.typelib, &saved.unreadable_library})
                *text = in.utf16_text();
            saved.library = in.value<std::uint32_t>();
            // With three libraries, places 0 to 2 and no_library pass and 3 refuses the file, so a
            // place that is not no_library can index libraries directly.
            if (saved.library != SavedClass::no_library && saved.library >= index.libraries.size()) return std::nullopt;
            saved.rows.resize(in.count(1 + 4));
            for (auto& row : saved.rows) {
                const auto list = in.value<std::uint8_t>();
                // Checked before the cast, so that no row carries a list outside the enum.
                if (list > static_cast<std::uint8_t>(IndexedList::event)) return std::nullopt;
                row.list = static_cast<IndexedList>(list);
                row.columns.resize(in.count(4));
                for (auto& column : row.columns) column = in.utf16_text();
            }
        }
        in.end();
        return index;
    } catch (const platform::ComponentFailure&) {
        return std::nullopt;
    }
}

Text library_path(platform::RegistrySource& registry, const catalogue::ClassRecord& record) {
    if (const auto brace = record.typelib.find(L'}'); brace != Text::npos) {
        // The text splits just after the brace: "{...}2.1" gives "{...}" as the id and "2.1" as
        // the version. When the lookup finds no file, the server file is used.
        Text file = catalogue::find_typelib_file(registry, record.typelib.substr(0, brace + 1),
                                                 catalogue::parse_version(record.typelib.substr(brace + 1)));
        if (!file.empty()) return file;
    }
    return record.file;
}

SavedIndex index_to_save(MainWindow& window, const Indexing& indexing, const platform::StampOf& stamp_of) {
    SavedIndex saved;
    // Keyed by folded path, so spellings that differ only in case share one stamp and one place.
    std::unordered_map<Text, std::uint32_t> library_of;  // folded path -> place
    // Classes with the same pair reuse one answer instead of repeating the registry lookup.
    std::unordered_map<Text, Text> path_of_record;       // TypeLib|File -> library_path
    for (const auto i : classes_to_index(window.table)) {
        const auto& record = window.table.records[i];
        const Text key = catalogue::record_key(record);
        const IndexedClass* indexed = indexed_class(window.member_index, key);
        // A left-out class may still have an entry in the index; saving that would make it count
        // as done at the next start.
        if (!indexed || indexing.left_out.count(key)) continue;
        auto path_of = path_of_record.find(record.typelib + L'|' + record.file);
        if (path_of == path_of_record.end())
            path_of = path_of_record.emplace(record.typelib + L'|' + record.file,
                                             library_path(window.services.registry, record)).first;
        const Text& path = path_of->second;
        const Text folded = fold_upper(path);
        auto known = library_of.find(folded);
        if (known == library_of.end()) {
            const auto stamp = path.empty() ? std::nullopt : stamp_of(path);
            if (!stamp) continue;  // no file to key it by: indexed again next time
            // The size before the push is the new library's place: the first gets 0, the second 1.
            known = library_of.emplace(folded, static_cast<std::uint32_t>(saved.libraries.size())).first;
            saved.libraries.push_back(*stamp);
            saved.libraries.back().path = path;
        }
        SavedClass entry{key, record.clsid, record.file, record.typelib, known->second, {}, indexed->rows};
        if (const auto unreadable = indexing.unreadable_of.find(key); unreadable != indexing.unreadable_of.end())
            entry.unreadable_library = unreadable->second;
        saved.classes.push_back(std::move(entry));
    }
    return saved;
}

}  // namespace tessaline::ui
