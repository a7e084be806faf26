#pragma once
// The member index as it is kept between runs, in a file of the program's own: each class's
// rows with the registry record that chose its library, and that library file's stamp. At
// start a class whose record and library are unchanged is answered from it at once; the
// rest is indexed as before. The file is untrusted input: anything but an intact file of
// this version is refused whole, and then rebuilt.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/library_cache.h"
#include "platform/registry_source.h"
#include "platform/text.h"
#include "ui/member_index.h"

namespace tessaline::ui {

struct MainWindow;
struct Indexing;

struct SavedClass {
    static constexpr std::uint32_t no_library = 0xFFFFFFFFu;
    Text key;                            // the class record's record_key
    Text clsid, file, typelib;           // the registry record that chose its library
    std::uint32_t library = no_library;  // its place in SavedIndex::libraries
    Text unreadable_library;             // the library it could not read; else empty
    std::vector<IndexedRow> rows;
};

struct SavedIndex {
    std::vector<platform::FileStamp> libraries;
    std::vector<SavedClass> classes;
};

// The file's format: a header (magic, version, payload size, payload checksum) and the
// payload; numbers little-endian, texts as UTF-16 code units, whatever the machine.
inline constexpr std::uint32_t saved_index_version = 1;
// A file larger than this is no file of ours and is not read.
inline constexpr std::uint64_t saved_index_max_bytes = 1ull << 30;

std::string write_saved_index(const SavedIndex& index);
// Nothing for a file that is not an intact file of this version: cut short, damaged
// (checksum, counts, places), foreign, or written by a newer version.
std::optional<SavedIndex> read_saved_index(const std::string& bytes);

// The library file whose stamp keys a class: its registered type library's file where
// the registry names one, else its server file (as the indexer opens it).
Text library_path(platform::RegistrySource& registry, const catalogue::ClassRecord& record);

// What to keep of this run's index: every class of the table that was indexed (not left
// out with a library that killed or hung the indexer, which is tried again next time)
// and whose library file has a stamp now.
SavedIndex index_to_save(MainWindow& window, const Indexing& indexing, const platform::StampOf& stamp_of);

}  // namespace tessaline::ui
