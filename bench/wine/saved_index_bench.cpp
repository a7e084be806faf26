// A start with the saved index and nothing changed, next to the first index of the same
// registry in the same run: from the moment the window knows its classes to the index
// being ready (every class answered). The first index runs as the window runs it (the
// indexer process, each listing put into the index), then writes the file; the start with
// it reads the file, checks each class's record and library stamp, and answers from it.
//   saved_index_bench [rounds]
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/wine/bench_support.h"
#include "catalogue/registry_scan.h"
#include "platform/clipboard.h"
#include "platform/remote_type_library.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/index_file.h"
#include "platform/win32/own_file.h"
#include "platform/win32/indexer_process.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/variant_win32.h"
#include "ui/indexing.h"
#include "ui/main_window.h"
#include "ui/saved_index.h"

namespace {

using namespace tessaline;

Text program_command(const wchar_t* program_switch) {
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(TESSALINE_PROGRAM, MAX_PATH * 4, full, nullptr);
    return L"\"" + std::wstring(full, n) + L"\" " + program_switch;
}

struct NoClipboard final : platform::Clipboard {
    bool replace_text(const Text&) override { return false; }
};

// A window's model over the real registry whose table is read, as start-up leaves it.
struct Model {
    platform::win32::Win32Registry registry;
    platform::win32::HelperChannel helper{program_command(platform::win32::helper_switch)};
    platform::RemoteTypeLibReader reader{helper};
    platform::win32::OleVariants variants;
    NoClipboard clipboard;
    ui::MainWindow window{{registry, reader, variants, clipboard}};
    explicit Model(const catalogue::ClassTable& table) { window.table = table; }
};

// The window's indexing, from its start to the last class, indexers started again as the
// window starts them after one that died.
void first_index(ui::MainWindow& window, ui::Indexing& indexing) {
    auto records = ui::start_indexing(window, indexing);
    while (!records.empty()) {
        platform::win32::IndexerProcess indexer(program_command(platform::win32::index_helper_switch), records);
        while (indexing.listed < indexing.sent.size() && !indexer.ended()) {
            const auto events = indexer.events();
            if (events.empty()) break;
            WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, 10000);
            for (const auto& listing : indexer.take(1000)) ui::class_listed(window, indexing, listing);
        }
        records = indexing.listed == indexing.sent.size() ? std::vector<platform::IndexedRecord>{}
                                                          : ui::indexer_lost(window, indexing);
    }
    ui::indexing_over(window, indexing);
}

bool same_index(const ui::MemberIndex& a, const ui::MemberIndex& b) {
    if (a.classes.size() != b.classes.size()) return false;
    for (const auto& indexed : a.classes) {
        const auto* other = ui::indexed_class(b, indexed.key);
        if (!other || other->rows.size() != indexed.rows.size()) return false;
        for (std::size_t r = 0; r < indexed.rows.size(); ++r)
            if (other->rows[r].list != indexed.rows[r].list || other->rows[r].columns != indexed.rows[r].columns)
                return false;
    }
    return true;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    // A folder of the bench's own, never the user's profile.
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const Text folder = Text(temp) + L"tessaline-saved-index-bench";
    CreateDirectoryW(folder.c_str(), nullptr);

    catalogue::ClassTable table;
    {
        platform::win32::Win32Registry registry;
        catalogue::scan_registry(registry, table);
        catalogue::mark_groups(table);
    }
    std::vector<double> first, save, saved_start;
    std::size_t classes = 0, rows = 0, answered = 0, file_bytes = 0;
    bool same = true;
    for (int round = 0; round < rounds; ++round) {
        Model built(table);
        ui::Indexing indexing;
        first.push_back(bench::seconds_of([&] { first_index(built.window, indexing); }));
        save.push_back(bench::seconds_of([&] {
            if (!platform::win32::save_index(
                    folder, ui::index_to_save(built.window, indexing, platform::win32::library_file_stamp))) {
                std::fprintf(stderr, "saved_index_bench: the file could not be written\n");
                std::exit(1);
            }
        }));
        Model again(table);
        ui::Indexing from_saved;
        saved_start.push_back(bench::seconds_of([&] {
            auto kept = platform::win32::load_saved_index(folder);
            const auto left = kept ? ui::start_indexing(again.window, from_saved, std::move(*kept), platform::win32::library_file_stamp)
                                   : std::vector<platform::IndexedRecord>{};
            if (!kept || !left.empty()) {
                std::fprintf(stderr, "saved_index_bench: the saved index left %zu classes to index\n", left.size());
                for (std::size_t i = 0; i < left.size() && i < 5; ++i)
                    std::fprintf(stderr, "  %ls (%ls %ls)\n", left[i][1].c_str(), left[i][5].c_str(), left[i][6].c_str());
                std::exit(1);
            }
            ui::indexing_over(again.window, from_saved);
        }));
        same = same && same_index(built.window.member_index, again.window.member_index);
        classes = built.window.member_index.classes.size();
        rows = 0;
        for (const auto& indexed : built.window.member_index.classes) rows += indexed.rows.size();
        answered = from_saved.answered_from_saved;
    }
    {
        bool missing = false;
        const auto bytes = platform::win32::read_own_file(folder + L"\\" + platform::win32::index_file_name(),
                                                          ui::saved_index_max_bytes, missing);
        file_bytes = bytes ? bytes->size() : 0;
    }
    const double first_s = bench::median(first), saved_s = bench::median(saved_start);
    std::printf("classes: %zu (rows %zu), answered from the saved index: %zu, the same index: %s, file: %zu bytes\n",
                classes, rows, answered, same ? "yes" : "NO", file_bytes);
    std::printf("first index (indexer process, every listing into the index): %8.3f s\n", first_s);
    std::printf("  then writing the saved index:                              %8.3f s\n", bench::median(save));
    std::printf("start with the saved index, nothing changed:                 %8.3f s  (%.3fx; goal under 0.1x)\n",
                saved_s, saved_s / first_s);
    return same ? 0 : 1;
}
