#include "ui/saved_index.h"

#include <bit>
#include <cstring>
#include <unordered_map>

#include "catalogue/typelib_lookup.h"
#include "ui/indexing.h"
#include "ui/main_window.h"

namespace tessaline::ui {

namespace {

constexpr char magic[8] = {'T', 'S', 'L', 'N', 'I', 'D', 'X', '\x1a'};
constexpr std::size_t header_bytes = sizeof magic + 4 + 8 + 8;

// FNV-1a, 64 bits: enough to tell a damaged file from an intact one (not an attacker's).
std::uint64_t checksum(const char* bytes, std::size_t size) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (std::size_t i = 0; i < size; ++i) {
        hash ^= static_cast<unsigned char>(bytes[i]);
        hash *= 0x100000001b3ull;
    }
    return hash;
}

class FileWriter {
public:
    void number(std::uint64_t value, int bytes) {
        for (int i = 0; i < bytes; ++i) out_.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    void text(const Text& text) {
        if constexpr (sizeof(wchar_t) == 2 && std::endian::native == std::endian::little) {
            number(text.size(), 4);
            out_.append(reinterpret_cast<const char*>(text.data()), text.size() * 2);
            return;
        }
        std::u16string units;
        units.reserve(text.size());
        for (const wchar_t c : text) {
            const auto code = static_cast<std::uint32_t>(c);
            if (code > 0xFFFF) {  // a 4-byte wchar_t: the pair UTF-16 writes it as
                units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(code));
            }
        }
        number(units.size(), 4);
        for (const char16_t unit : units) number(unit, 2);
    }
    std::string take() { return std::move(out_); }

private:
    std::string out_;
};

struct Damaged {};

class FileReader {
public:
    FileReader(const char* bytes, std::size_t size) : bytes_(bytes), size_(size) {}
    std::uint64_t number(int bytes) {
        need(static_cast<std::size_t>(bytes));
        std::uint64_t value = 0;
        for (int i = 0; i < bytes; ++i)
            value |= std::uint64_t{static_cast<unsigned char>(bytes_[at_ + i])} << (8 * i);
        at_ += static_cast<std::size_t>(bytes);
        return value;
    }
    // A count of entries of at least `smallest` bytes each: no more than the bytes left hold.
    std::size_t count(std::size_t smallest) {
        const auto n = static_cast<std::size_t>(number(4));
        need(n * smallest);
        return n;
    }
    Text text() {
        const std::size_t units = count(2);
        Text text;
        if constexpr (sizeof(wchar_t) == 2 && std::endian::native == std::endian::little) {
            text.resize(units);  // the file's own units, as they are
            if (units) std::memcpy(text.data(), bytes_ + at_, units * 2);
            at_ += units * 2;
            return text;
        }
        text.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            auto unit = static_cast<std::uint32_t>(number(2));
            if constexpr (sizeof(wchar_t) > 2) {
                if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
                    const auto low = static_cast<std::uint32_t>(number(2));
                    ++i;
                    if (low < 0xDC00 || low > 0xDFFF) throw Damaged{};
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
            }
            text.push_back(static_cast<wchar_t>(unit));
        }
        return text;
    }
    bool at_end() const { return at_ == size_; }

private:
    void need(std::size_t n) const {
        if (n > size_ - at_) throw Damaged{};
    }
    const char* bytes_;
    std::size_t size_;
    std::size_t at_ = 0;
};

}  // namespace

std::string write_saved_index(const SavedIndex& index) {
    FileWriter payload;
    payload.number(index.libraries.size(), 4);
    for (const auto& library : index.libraries) {
        payload.text(library.path);
        payload.number(library.write_time, 8);
        payload.number(library.size, 8);
    }
    payload.number(index.classes.size(), 4);
    for (const auto& saved : index.classes) {
        for (const Text* text : {&saved.key, &saved.clsid, &saved.file, &saved.typelib, &saved.unreadable_library})
            payload.text(*text);
        payload.number(saved.library, 4);
        payload.number(saved.rows.size(), 4);
        for (const auto& row : saved.rows) {
            payload.number(static_cast<std::uint8_t>(row.list), 1);
            payload.number(row.columns.size(), 4);
            for (const auto& column : row.columns) payload.text(column);
        }
    }
    const std::string body = payload.take();
    FileWriter header;
    std::string file(magic, sizeof magic);
    header.number(saved_index_version, 4);
    header.number(body.size(), 8);
    header.number(checksum(body.data(), body.size()), 8);
    return file + header.take() + body;
}

std::optional<SavedIndex> read_saved_index(const std::string& bytes) {
    if (bytes.size() < header_bytes || std::memcmp(bytes.data(), magic, sizeof magic) != 0) return std::nullopt;
    FileReader header(bytes.data() + sizeof magic, header_bytes - sizeof magic);
    // Another version's file is not read, an older one's no more than a newer one's: the
    // index is rebuilt in the background either way.
    if (header.number(4) != saved_index_version) return std::nullopt;
    const std::uint64_t size = header.number(8);
    const std::uint64_t sum = header.number(8);
    if (size != bytes.size() - header_bytes) return std::nullopt;
    const char* body = bytes.data() + header_bytes;
    if (checksum(body, bytes.size() - header_bytes) != sum) return std::nullopt;
    try {
        FileReader in(body, bytes.size() - header_bytes);
        SavedIndex index;
        index.libraries.resize(in.count(4 + 16));
        for (auto& library : index.libraries) {
            library.path = in.text();
            library.write_time = in.number(8);
            library.size = in.number(8);
        }
        index.classes.resize(in.count(5 * 4 + 8));
        for (auto& saved : index.classes) {
            for (Text* text : {&saved.key, &saved.clsid, &saved.file, &saved.typelib, &saved.unreadable_library})
                *text = in.text();
            saved.library = static_cast<std::uint32_t>(in.number(4));
            if (saved.library != SavedClass::no_library && saved.library >= index.libraries.size()) return std::nullopt;
            saved.rows.resize(in.count(1 + 4));
            for (auto& row : saved.rows) {
                const auto list = in.number(1);
                if (list > static_cast<std::uint8_t>(IndexedList::event)) return std::nullopt;
                row.list = static_cast<IndexedList>(list);
                row.columns.resize(in.count(4));
                for (auto& column : row.columns) column = in.text();
            }
        }
        if (!in.at_end()) return std::nullopt;
        return index;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

Text library_path(platform::RegistrySource& registry, const catalogue::ClassRecord& record) {
    if (const auto brace = record.typelib.find(L'}'); brace != Text::npos) {
        Text file = catalogue::find_typelib_file(registry, record.typelib.substr(0, brace + 1),
                                                 catalogue::parse_version(record.typelib.substr(brace + 1)));
        if (!file.empty()) return file;
    }
    return record.file;
}

SavedIndex index_to_save(MainWindow& window, const Indexing& indexing, const platform::StampOf& stamp_of) {
    SavedIndex saved;
    std::unordered_map<Text, std::uint32_t> library_of;  // folded path -> place
    std::unordered_map<Text, Text> path_of_record;       // TypeLib|File -> library_path
    for (const auto i : classes_to_index(window.table)) {
        const auto& record = window.table.records[i];
        const Text key = catalogue::record_key(record);
        const IndexedClass* indexed = indexed_class(window.member_index, key);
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
