#include "platform/win32/shell/indexing.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "platform/win32/file_stamp.h"
#include "platform/win32/index_file.h"
#include "platform/win32/shell/events.h"
#include "ui/member_find.h"
#include "ui/saved_index.h"

namespace tessaline::platform::win32::shell {
namespace {

// How long the indexer may take to start (a fresh process under Wine takes about half a
// second), and then to list one class: as long as the type-library helper's round trip.
constexpr ULONGLONG start_limit_ms = 30000;
constexpr ULONGLONG class_limit_ms = 5000;
// The tree follows the index at most four times a second.
constexpr ULONGLONG follow_interval_ms = 250;
// The most time one turn of the loop reads listings for, so that messages never wait long.
constexpr DWORD read_budget_ms = 20;

ULONGLONG silence_limit(const WindowIndexing& indexing) {
    return indexing.indexer && indexing.indexer->ready() ? class_limit_ms : start_limit_ms;
}

void follow(Shell& shell, WindowIndexing& indexing) {
    indexing.behind = false;
    indexing.followed = GetTickCount64();
    // The tree follows, and nothing is inspected that the user did not choose: a found class
    // is shown when the user picks it.
    run_handler(shell, [](ui::MainWindow& model) { ui::refresh_find(model, false); });
}

void finish(Shell& shell, WindowIndexing& indexing) {
    indexing.indexer.reset();
    ui::indexing_over(shell.model, indexing.state);
    follow(shell, indexing);
    keep_index(shell, indexing);
}

// The classes to send: those the saved index does not answer, when there is one.
std::vector<platform::IndexedRecord> begin(Shell& shell, WindowIndexing& indexing) {
    auto saved = load_saved_index(indexing.folder);
    if (!saved) {
        indexing.changed = true;
        return ui::start_indexing(shell.model, indexing.state);
    }
    const auto kept = saved->classes.size();
    auto classes = ui::start_indexing(shell.model, indexing.state, std::move(*saved), library_file_stamp);
    // Classes gone from the registry, or indexed anew, make a file of their own.
    indexing.changed = !classes.empty() || indexing.state.answered_from_saved != kept;
    return classes;
}

// A new indexer for what is left; the indexing is over when nothing is, or when no
// indexer can be started.
void start_indexer(Shell& shell, WindowIndexing& indexing,
                   const std::vector<platform::IndexedRecord>& classes) {
    indexing.indexer.reset();
    if (classes.empty()) return finish(shell, indexing);
    try {
        indexing.indexer = std::make_unique<IndexerProcess>(indexing.command, classes);
    } catch (const ComponentFailure&) {
        return finish(shell, indexing);  // no indexer: the index stays as far as it came
    }
    indexing.heard = GetTickCount64();
}

void index_on(Shell& shell, WindowIndexing& indexing) {
    if (!indexing.indexer) return;
    auto& indexer = *indexing.indexer;
    bool garbled = false;
    try {
        const bool was_ready = indexer.ready();
        const auto listings = indexer.take(read_budget_ms);
        if (!listings.empty() || indexer.ready() != was_ready) indexing.heard = GetTickCount64();
        for (const auto& listing : listings) ui::class_listed(shell.model, indexing.state, listing);
        indexing.behind = indexing.behind || !listings.empty();
    } catch (const ComponentFailure&) {
        garbled = true;  // from here on the stream cannot be read: as if the indexer died
    }
    const auto& state = indexing.state;
    const bool all_came = state.listed == state.sent.size();
    const bool silent = GetTickCount64() - indexing.heard > silence_limit(indexing);
    if (all_came || garbled || indexer.ended() || silent) {
        // An indexer that died before it was ready would die again: the indexing ends.
        if (!all_came && !indexer.ready()) return finish(shell, indexing);
        start_indexer(shell, indexing, ui::indexer_lost(shell.model, indexing.state));
        if (!indexing.indexer) return;
    }
    if (indexing.behind && GetTickCount64() - indexing.followed >= follow_interval_ms)
        follow(shell, indexing);
    render(shell);
}

}  // namespace

void start_indexing(Shell& shell, WindowIndexing& indexing) {
    shell.awaited.push_back({
        [&indexing] { return indexing.indexer ? indexing.indexer->events() : std::vector<HANDLE>(); },
        [&indexing]() -> std::optional<ULONGLONG> {
            if (!indexing.indexer) return std::nullopt;
            ULONGLONG due = indexing.heard + silence_limit(indexing) + 1;
            if (indexing.behind) due = std::min(due, indexing.followed + follow_interval_ms);
            return due;
        },
        [&shell, &indexing] {
            at_message_boundary(
                [&] {
                    index_on(shell, indexing);
                    return 0;
                },
                0);
        },
    });
    at_message_boundary(
        [&] {
            start_indexer(shell, indexing, begin(shell, indexing));
            render(shell);
            return 0;
        },
        0);
}

void index_when_loaded(Shell& shell, WindowIndexing& indexing) {
    shell.idle_work.push_back([&shell, &indexing] {
        if (!ui::classes_known(shell.model)) return true;  // its turn again after a slice of the scan
        start_indexing(shell, indexing);
        return false;
    });
}

void keep_index(Shell& shell, WindowIndexing& indexing) {
    if (!indexing.changed || indexing.folder.empty()) return;
    indexing.changed = false;
    save_index(indexing.folder, ui::index_to_save(shell.model, indexing.state, library_file_stamp));
}

}  // namespace tessaline::platform::win32::shell
