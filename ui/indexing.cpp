/*
 * Fills the window's member index from the listings an indexer sends and shows how far that has
 * come. start_indexing puts the classes in order, lets a saved index answer some of them if one is
 * given, and returns the records to send. class_listed then accepts listings strictly in that
 * order, indexer_lost drops the library the indexer stopped at and returns what remains, and
 * indexing_over hides the progress. Indexing carries the state between these calls and refers to
 * classes by their place in window.table.records, so that table must keep its order meanwhile.
 * list_class is the indexer's half and makes one listing from one record.
 */
#include "ui/indexing.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

#include "catalogue/typelib_lookup.h"
#include "ui/member_find.h"
#include "ui/member_index.h"
#include "ui/saved_index.h"

namespace tessaline::ui {

namespace {

Text count_of(std::size_t n, const wchar_t* one, const wchar_t* many) {
    return std::to_wstring(n) + L" " + (n == 1 ? one : many);
}

void show_progress(MainWindow& window, const Indexing& indexing) {
    window.label_indexing.caption = L"Indexing " + std::to_wstring(indexing.done) + L" of " +
                                    count_of(indexing.total, L"class", L"classes");
    window.progress_indexing.maximum = static_cast<std::uint32_t>(indexing.total);
    window.progress_indexing.value = static_cast<std::uint32_t>(indexing.done);
}

void count_unreadable(MainWindow& window, Indexing& indexing, Text library) {
    // The set holds folded names, so a library that fails for many classes counts once, and the
    // tooltip is renewed only for a new one. An empty name means that nothing failed.
    if (library.empty() || !indexing.unreadable.insert(fold_upper(library)).second) return;
    window.member_index.unreadable_libraries = indexing.unreadable.size();
    update_find_tooltip(window);
}

// The classes not yet sent on to an indexer or listed, in order, for the next indexer.
std::vector<platform::IndexedRecord> records_to_send(const MainWindow& window,
                                                     const std::vector<std::size_t>& classes) {
    std::vector<platform::IndexedRecord> records;
    records.reserve(classes.size());
    for (const auto index : classes) records.push_back(indexed_record(window.table.records[index]));
    return records;
}

}  // namespace

// The closing brace of a GUID is the sign of a registered TypeLib. classes_to_index sorts by this
// key and indexer_lost leaves classes out by it, so both depend on what it treats as one library.
Text library_of(const catalogue::ClassRecord& record) {
    return fold_upper(record.typelib.find(L'}') != Text::npos ? record.typelib : record.file);
}

platform::IndexedRecord indexed_record(const catalogue::ClassRecord& record) {
    // record_of reads these fields back by position, so the order here and in its columns must
    // change together.
    return {record.clsid, record.progid,      record.server, record.type,
            record.description, record.file, record.typelib};
}

catalogue::ClassRecord record_of(const platform::IndexedRecord& fields) {
    catalogue::ClassRecord record;
    Text* const columns[] = {&record.clsid, &record.progid, &record.server, &record.type,
                             &record.description, &record.file, &record.typelib};
    // Bounded by both lengths: fields that are missing leave their columns empty, and extra ones
    // are ignored.
    for (std::size_t i = 0; i < std::size(columns) && i < fields.size(); ++i) *columns[i] = fields[i];
    return record;
}

platform::ClassListing list_class(MainWindow& window, const catalogue::ClassRecord& record) {
    platform::ClassListing listing;
    // The library is opened first as inspection opens it; the component keeps it, so the
    // inspection that follows finds it without reading the file again.
    if (const auto brace = record.typelib.find(L'}'); brace != Text::npos) {
        // The text up to and including the brace is the library's GUID, and what follows it is the
        // version.
        const Text file = catalogue::find_typelib_file(
            window.services.registry, record.typelib.substr(0, brace + 1),
            catalogue::parse_version(record.typelib.substr(brace + 1)));
        try {
            // Thrown to the handler just below, so that an unregistered library and one the
            // component refuses end the same way. Other exception types pass through.
            if (file.empty()) throw platform::ComponentFailure("the library is not registered");
            window.services.reader.library_from_file(file);
        } catch (const platform::ComponentFailure&) {
            listing.unreadable_library = record.typelib;  // skipped: the inspection goes on
        }
    }
    // The list travels as a plain byte; class_listed checks its range before turning it back into
    // an IndexedList.
    for (auto& row : inspect_for_index(window, record))
        listing.rows.push_back({static_cast<std::uint8_t>(row.list), std::move(row.columns)});
    return listing;
}

// The scan's progress bar doubles as the flag, so hiding it early would report the classes as
// known too soon.
bool classes_known(const MainWindow& window) { return !window.progress_scan.visible; }

std::vector<std::size_t> classes_to_index(const catalogue::ClassTable& table) {
    std::vector<std::size_t> classes;
    // A class's server file is opened before its registered library, and the registered
    // library is most often that same file: classes of one server file, then of one library
    // within it, come together, so that the component's few kept libraries hold both.
    std::vector<std::pair<Text, Text>> keys(table.records.size());
    for (std::size_t i = 0; i < table.records.size(); ++i) {
        if (table.records[i].server.empty()) continue;  // not in the tree
        classes.push_back(i);
        keys[i] = {fold_upper(table.records[i].file), library_of(table.records[i])};
    }
    // keys is indexed by record and not by place in classes, so the entries of skipped records
    // stay empty and are never compared. The stable sort keeps table order among equal keys.
    std::stable_sort(classes.begin(), classes.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    return classes;
}

std::vector<platform::IndexedRecord> start_indexing(MainWindow& window, Indexing& indexing) {
    indexing = Indexing{};
    indexing.sent = classes_to_index(window.table);
    indexing.total = indexing.sent.size();
    indexing.running = !indexing.sent.empty();
    window.label_indexing.visible = indexing.running;
    window.progress_indexing.visible = indexing.running;
    show_progress(window, indexing);
    return records_to_send(window, indexing.sent);
}

std::vector<platform::IndexedRecord> start_indexing(MainWindow& window, Indexing& indexing, SavedIndex saved,
                                                    const platform::StampOf& stamp_of) {
    // Sets up the full list and the total; the records it returns are dropped because the saved
    // index may shorten the list below.
    start_indexing(window, indexing);
    std::unordered_map<Text, SavedClass*> by_key;
    // The pointers hold because saved is this call's own copy and its classes are not resized. Of
    // entries with the same key the first is used.
    for (auto& entry : saved.classes) by_key.emplace(entry.key, &entry);
    // A library's stamp is read once, and its registered file found once for each TypeLib.
    std::vector<std::optional<bool>> unchanged(saved.libraries.size());
    std::unordered_map<Text, Text> path_of_typelib;
    // Not a pure test: a class that passes has its rows moved into the member index, so it must
    // run once for each class, as erase_if does.
    const auto answered = [&](std::size_t i) {
        const auto& record = window.table.records[i];
        const auto found = by_key.find(catalogue::record_key(record));
        if (found == by_key.end()) return false;
        SavedClass& entry = *found->second;
        // The no_library test has to come before entry.library is used as an index further down.
        if (entry.clsid != record.clsid || entry.file != record.file || entry.typelib != record.typelib ||
            entry.library == SavedClass::no_library)
            return false;
        auto path = path_of_typelib.find(record.typelib + L'|' + record.file);
        if (path == path_of_typelib.end())
            path = path_of_typelib.emplace(record.typelib + L'|' + record.file,
                                           library_path(window.services.registry, record)).first;
        const auto& library = saved.libraries[entry.library];
        // The registry may now lead to a different file than the one the saved rows were read
        // from.
        if (!equal_ignoring_case(path->second, library.path)) return false;
        // Empty until the library is first asked about, then true or false for its remaining
        // classes: 200 classes of one library cost one stamp. A stamp that cannot be had counts as
        // changed.
        auto& same = unchanged[entry.library];
        if (!same) {
            const auto stamp = stamp_of(library.path);
            same = stamp && stamp->write_time == library.write_time && stamp->size == library.size;
        }
        if (!*same) return false;
        set_class_rows(window.member_index, found->first, std::move(entry.rows));
        // A library that could not be read and has not changed since is counted again without
        // another attempt.
        if (!entry.unreadable_library.empty()) {
            indexing.unreadable_of[found->first] = entry.unreadable_library;
            count_unreadable(window, indexing, entry.unreadable_library);
        }
        return true;
    };
    const auto before = indexing.sent.size();
    std::erase_if(indexing.sent, answered);
    indexing.answered_from_saved = before - indexing.sent.size();
    // Saved answers count as progress: with 500 classes and 480 answered, 20 are sent and the bar
    // starts at 480 of 500. If all are answered, running turns false and the progress is hidden.
    indexing.done = indexing.answered_from_saved;
    indexing.running = !indexing.sent.empty();
    window.label_indexing.visible = indexing.running;
    window.progress_indexing.visible = indexing.running;
    show_progress(window, indexing);
    return records_to_send(window, indexing.sent);
}

void class_listed(MainWindow& window, Indexing& indexing, const platform::ClassListing& listing) {
    // Both this check and the one on the rows throw before anything is stored, so a refused
    // listing leaves the index and the counters as they were.
    if (listing.ordinal != indexing.listed || indexing.listed >= indexing.sent.size())
        throw platform::ComponentFailure("a listing out of turn");
    std::vector<IndexedRow> rows;
    rows.reserve(listing.rows.size());
    for (const auto& row : listing.rows) {
        if (row.list > static_cast<std::uint8_t>(IndexedList::event))
            throw platform::ComponentFailure("a row of no list");
        rows.push_back({static_cast<IndexedList>(row.list), row.columns});
    }
    const auto& record = window.table.records[indexing.sent[indexing.listed]];
    const Text key = catalogue::record_key(record);
    set_class_rows(window.member_index, key, std::move(rows));
    if (!listing.unreadable_library.empty()) indexing.unreadable_of[key] = listing.unreadable_library;
    // listed counts within the present batch and starts again at 0 after indexer_lost, while done
    // runs on towards total.
    ++indexing.listed;
    ++indexing.done;
    count_unreadable(window, indexing, listing.unreadable_library);
    show_progress(window, indexing);
}

// At least the class the indexer was at is removed each time, so repeated losses come to an end.
// With 10 sent, 4 listed and 3 of the other 6 in the lost library, done goes from 4 to 7 and 3
// classes are returned.
std::vector<platform::IndexedRecord> indexer_lost(MainWindow& window, Indexing& indexing) {
    std::vector<std::size_t> left(indexing.sent.begin() + static_cast<std::ptrdiff_t>(indexing.listed),
                                  indexing.sent.end());
    if (!left.empty()) {
        const auto& records = window.table.records;
        // Listings come in order, so the first class without one is where the indexer stopped.
        const Text lost = library_of(records[left.front()]);
        const auto of_lost = [&](std::size_t i) { return library_of(records[i]) == lost; };
        // A class left out is indexed with no rows: present, so that it counts as done.
        for (const auto i : left)
            if (of_lost(i)) {
                set_class_rows(window.member_index, catalogue::record_key(records[i]), {});
                // Tells a class left out from one that was inspected and simply has no rows.
                indexing.left_out.insert(catalogue::record_key(records[i]));
                ++indexing.done;
            }
        std::erase_if(left, of_lost);
        count_unreadable(window, indexing, lost);
        show_progress(window, indexing);
    }
    indexing.sent = std::move(left);
    // The new batch is counted from its own start, and class_listed expects the next listing to
    // have ordinal 0.
    indexing.listed = 0;
    return records_to_send(window, indexing.sent);
}

// Clears only what belongs to the run. The unreadable libraries, the classes left out and the
// counts stay in indexing for later use.
void indexing_over(MainWindow& window, Indexing& indexing) {
    indexing.running = false;
    indexing.sent.clear();
    indexing.listed = 0;
    window.label_indexing.visible = false;
    window.progress_indexing.visible = false;
}

}  // namespace tessaline::ui
