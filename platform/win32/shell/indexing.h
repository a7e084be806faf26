#pragma once
// The window's indexing as its message loop runs it: the indexer process started when the
// window has opened, started again after a class that killed it or kept it from answering,
// and its listings handed to the ui as they come. The tree follows the index at most four
// times a second. Ending the indexing (or this object) ends the indexer process.
#include <windows.h>

#include <memory>

#include "platform/win32/indexer_process.h"
#include "platform/win32/shell/hauptform.h"
#include "ui/indexing.h"

namespace tessaline::platform::win32::shell {

struct WindowIndexing {
    explicit WindowIndexing(Text command) : command(std::move(command)) {}
    Text command;  // starts the indexer
    ui::Indexing state;
    std::unique_ptr<IndexerProcess> indexer;
    ULONGLONG heard = 0;      // when the indexer last sent something, or was started
    ULONGLONG followed = 0;   // when the tree last followed the index
    bool behind = false;      // rows came since then
    // Where the saved index is kept (index_file.h); empty: none is read or written.
    Text folder;
    bool changed = false;     // the index holds what the saved one does not
};

// Begins to index the classes of the loaded window, and has the message loop wait on the
// indexer's pipe (Shell::awaited), due besides when the tree is to follow or the indexer
// has kept silent too long. The indexing outlives the shell's message loop.
void start_indexing(Shell& shell, WindowIndexing& indexing);

// The same once start-up has read the registry (load), which it does between messages.
void index_when_loaded(Shell& shell, WindowIndexing& indexing);

// Writes the saved index when the index holds what it does not: when indexing ends, and
// on closing. A file that cannot be written is left as it was: the next start indexes more.
void keep_index(Shell& shell, WindowIndexing& indexing);

}  // namespace tessaline::platform::win32::shell
