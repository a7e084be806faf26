#pragma once
// The member index is built in the background by an indexer process: the window's side
// sends it the classes that the tree shows, and it inspects each as the window does with
// Constants ticked and sends back the rows that inspection listed. The window's side puts
// them into the member index as they come, shows the progress under the find box, and
// knows what to leave out when the indexer dies or stops answering.
#include <cstddef>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "catalogue/class_table.h"
#include "platform/index_protocol.h"
#include "platform/library_cache.h"
#include "ui/main_window.h"
#include "ui/saved_index.h"

namespace tessaline::ui {

// The indexer's side.

// A class's library as far as the registry says: its registered TypeLib when it names
// one, else its server file; folded, as the file system compares paths.
Text library_of(const catalogue::ClassRecord& record);

// A record as the indexer is sent it, and back.
platform::IndexedRecord indexed_record(const catalogue::ClassRecord& record);
catalogue::ClassRecord record_of(const platform::IndexedRecord& fields);

// The rows that inspecting the record lists with Constants ticked (inspect_for_index). A
// class whose registered library cannot be opened (it is missing, or the component refuses
// it) names that library as unreadable.
platform::ClassListing list_class(MainWindow& window, const catalogue::ClassRecord& record);

// The window's side.

struct Indexing {
    std::vector<std::size_t> sent;  // table indexes of the classes the indexer was sent
    std::size_t listed = 0;         // how many of them have come: sent[listed] comes next
    std::size_t total = 0;          // the classes to index
    std::size_t done = 0;           // of them: indexed or left out
    std::set<Text> unreadable;      // the libraries that could not be read, folded
    bool running = false;
    std::unordered_map<Text, Text> unreadable_of;  // record key -> the library it could not read
    std::unordered_set<Text> left_out;             // record keys of classes left out with their library
    std::size_t answered_from_saved = 0;           // classes the saved index answered at start
};


// Start-up has read the registry and built the tree: the classes to index are known.
bool classes_known(const MainWindow& window);

// The classes that the tree shows, those of one server file and of one library within it
// next to each other, so that the indexer reads each file once; in table order within a
// library.
std::vector<std::size_t> classes_to_index(const catalogue::ClassTable& table);

// The progress shows, and the classes to send to the indexer come back; none when there
// is nothing to index.
std::vector<platform::IndexedRecord> start_indexing(MainWindow& window, Indexing& indexing);
// The same, where the saved index answers at once every class whose record (CLSID, File
// and TypeLib) and library file (path, size and last-write time, by stamp_of) are as it
// keeps them: only the other classes come back, to be indexed.
std::vector<platform::IndexedRecord> start_indexing(MainWindow& window, Indexing& indexing, SavedIndex saved,
                                                    const platform::StampOf& stamp_of);

// The next class's listing came: its rows go into the index, and the progress moves on.
// A listing out of turn is garbled (ComponentFailure).
void class_listed(MainWindow& window, Indexing& indexing, const platform::ClassListing& listing);

// The indexer ended or stopped answering before all it was sent had come: the class it
// was at is left out, with the rest of its library, as a library that could not be read.
// The classes for a new indexer come back; none when no class is left.
std::vector<platform::IndexedRecord> indexer_lost(MainWindow& window, Indexing& indexing);

// Indexing ends (every class came, or no indexer could be started): the progress is
// hidden; the libraries that could not be read stay counted in the find box's tooltip.
void indexing_over(MainWindow& window, Indexing& indexing);

}  // namespace tessaline::ui
