// The first index of the prefix's registry, next to a bare pass in the same run: the
// indexer process as the window starts it, from its start to the last class's rows,
// against one process (this program, started anew) that loads each distinct library file
// of the same classes once and walks their names, types and constants through oleaut32,
// from its start to its end. Then one inspection as the user asks for it, through the
// type-library helper, alone and while the indexer runs.
//   index_bench [rounds]
//   index_bench --bare FILE|FILE|...   (the bare pass itself)
#include <windows.h>
#include <oleauto.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench/wine/bench_support.h"
#include "catalogue/registry_scan.h"
#include "catalogue/typelib_lookup.h"
#include "platform/clipboard.h"
#include "platform/remote_type_library.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/indexer_process.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/type_descs.h"
#include "platform/win32/variant_win32.h"
#include "ui/dump_show.h"
#include "ui/indexing.h"
#include "ui/main_window.h"

namespace {

using namespace tessaline;
using platform::win32::Bstr;
using platform::win32::ComPtr;

// The program itself, started as the window starts its indexer: TESSALINE_PROGRAM is its
// host path, which Wine puts on the drive of the current folder.
Text program_command(const wchar_t* program_switch) {
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(TESSALINE_PROGRAM, MAX_PATH * 4, full, nullptr);
    return L"\"" + std::wstring(full, n) + L"\" " + program_switch;
}

catalogue::ClassTable read_table() {
    platform::win32::Win32Registry registry;
    catalogue::ClassTable table;
    catalogue::scan_registry(registry, table);
    catalogue::mark_groups(table);
    return table;
}

// The file each class's library is read from: its registered library's, else its server's.
std::vector<Text> library_files(const catalogue::ClassTable& table, const std::vector<std::size_t>& classes) {
    platform::win32::Win32Registry registry;
    std::set<Text> seen;
    std::vector<Text> files;
    for (const auto i : classes) {
        const auto& record = table.records[i];
        Text file = record.file;
        if (const auto brace = record.typelib.find(L'}'); brace != Text::npos) {
            const Text registered = catalogue::find_typelib_file(
                registry, record.typelib.substr(0, brace + 1),
                catalogue::parse_version(record.typelib.substr(brace + 1)));
            if (!registered.empty()) file = registered;
        }
        if (seen.insert(fold_upper(file)).second) files.push_back(file);
    }
    return files;
}

// Every type's functions and variables: names, help, types, and each constant's value as text.
std::size_t walk_library(const Text& file) {
    std::size_t read = 0;
    ComPtr<ITypeLib> library;
    if (FAILED(LoadTypeLibEx(file.c_str(), REGKIND_NONE, library.put()))) return 0;
    const UINT types = library->GetTypeInfoCount();
    for (UINT t = 0; t < types; ++t) {
        ComPtr<ITypeInfo> info;
        if (FAILED(library->GetTypeInfo(t, info.put()))) continue;
        TYPEATTR* attributes = nullptr;
        if (FAILED(info->GetTypeAttr(&attributes))) continue;
        const UINT functions = attributes->cFuncs, variables = attributes->cVars;
        info->ReleaseTypeAttr(attributes);
        for (UINT f = 0; f < functions; ++f) {
            try {
                bench::read_function(info, f, read);
            } catch (const platform::ComponentFailure&) {
                // a function oleaut32 cannot describe: the inspection skips it too
            }
        }
        for (UINT v = 0; v < variables; ++v) {
            VARDESC* desc = nullptr;
            if (FAILED(info->GetVarDesc(v, &desc))) continue;
            Bstr name, help;
            info->GetDocumentation(desc->memid, name.put(), help.put(), nullptr, nullptr);
            bench::read_type(*info.get(), desc->elemdescVar.tdesc, read);
            if (desc->varkind == VAR_CONST && desc->lpvarValue) {
                VARIANT text;
                VariantInit(&text);
                if (SUCCEEDED(VariantChangeType(&text, desc->lpvarValue, 0, VT_BSTR))) read += SysStringLen(V_BSTR(&text));
                VariantClear(&text);
            }
            info->ReleaseVarDesc(desc);
        }
        ++read;
    }
    return read;
}

struct Indexed {
    std::size_t classes = 0, rows = 0;
    double ready = 0;  // seconds from the start until the indexer's word that it is ready came
    std::set<Text> unreadable;
};

// One indexer over the classes, from its start to its last listing; false when it ended early.
bool index_once(const std::vector<platform::IndexedRecord>& records, Indexed& indexed) {
    const auto start = std::chrono::steady_clock::now();
    platform::win32::IndexerProcess indexer(program_command(platform::win32::index_helper_switch), records);
    while (indexed.classes < records.size() && !indexer.ended()) {
        const auto events = indexer.events();
        if (events.empty()) break;
        WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, 10000);
        const bool was_ready = indexer.ready();
        const auto listings = indexer.take(1000);
        if (!was_ready && indexer.ready())
            indexed.ready = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        for (const auto& listing : listings) {
            ++indexed.classes;
            indexed.rows += listing.rows.size();
            if (!listing.unreadable_library.empty()) indexed.unreadable.insert(fold_upper(listing.unreadable_library));
        }
    }
    return indexed.classes == records.size();
}

struct NoClipboard final : platform::Clipboard {
    bool replace_text(const Text&) override { return false; }
};

// The median of `count` inspections of the class with Constants ticked, as the window
// makes them: through its own type-library helper, keeping no answers from one to the next.
double inspections(const catalogue::ClassTable& table, const Text& progid, int count) {
    platform::win32::Win32Registry registry;
    platform::win32::HelperChannel helper(program_command(platform::win32::helper_switch));
    platform::RemoteTypeLibReader reader(helper);
    platform::win32::OleVariants variants;
    NoClipboard clipboard;
    ui::MainWindow window({registry, reader, variants, clipboard});
    window.table = table;
    const auto* record = ui::find_progid(window.table, progid);
    if (!record) {
        std::fprintf(stderr, "index_bench: no class %ls\n", progid.c_str());
        std::exit(1);
    }
    ui::select_for_show(window, *record, {true, std::nullopt});  // the helper started
    std::vector<double> times;
    for (int i = 0; i < count; ++i)
        times.push_back(bench::seconds_of([&] { ui::select_for_show(window, *record, {true, std::nullopt}); }));
    return bench::median(times);
}

// The bare pass in a process of its own, as the indexer runs in one: from its start to its end.
double bare_pass(const std::vector<Text>& files) {
    wchar_t self[MAX_PATH * 4];
    GetModuleFileNameW(nullptr, self, MAX_PATH * 4);
    Text line = L"\"" + Text(self) + L"\" --bare \"";
    for (const auto& file : files) line += file + L"|";
    line += L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    double seconds = 0;
    DWORD status = 1;
    seconds = bench::seconds_of([&] {
        if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &started))
            return;
        WaitForSingleObject(started.hProcess, INFINITE);
        GetExitCodeProcess(started.hProcess, &status);
    });
    CloseHandle(started.hThread);
    CloseHandle(started.hProcess);
    if (status != 0) {
        std::fprintf(stderr, "index_bench: the bare pass failed\n");
        std::exit(1);
    }
    return seconds;
}

int walk_files(const Text& joined) {
    std::size_t read = 0;
    for (std::size_t at = 0, bar; (bar = joined.find(L'|', at)) != Text::npos; at = bar + 1)
        read += walk_library(joined.substr(at, bar - at));
    return read > 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc == 3 && std::wstring(argv[1]) == L"--bare") return walk_files(argv[2]);
    const int rounds = argc > 1 ? std::max(1, _wtoi(argv[1])) : 3;
    // The window that starts the indexer has the desktop up; without one, the first process
    // to use it (each indexer, and each bare pass through oleaut32's user32) would start it.
    GetDesktopWindow();
    const auto table = read_table();
    const auto classes = ui::classes_to_index(table);
    std::vector<platform::IndexedRecord> records;
    std::set<Text> libraries;
    for (const auto i : classes) {
        records.push_back(ui::indexed_record(table.records[i]));
        const auto& r = table.records[i];
        libraries.insert(fold_upper(r.typelib.find(L'}') != Text::npos ? r.typelib : r.file));
    }
    const auto files = library_files(table, classes);

    std::vector<double> bare, index, ready;
    Indexed indexed;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bare_pass(files));
        indexed = Indexed{};
        index.push_back(bench::seconds_of([&] {
            if (!index_once(records, indexed)) {
                std::fprintf(stderr, "index_bench: the indexer ended after %zu of %zu classes\n",
                             indexed.classes, records.size());
                std::exit(1);
            }
        }));
        ready.push_back(indexed.ready);
    }
    const double bare_s = bench::median(bare), index_s = bench::median(index);
    std::printf("classes indexed: %zu (rows %zu), libraries: %zu (distinct files %zu), could not be read: %zu\n",
                indexed.classes, indexed.rows, libraries.size(), files.size(), indexed.unreadable.size());
    std::printf("bare pass (a process that loads each file once and walks it): %8.3f s\n", bare_s);
    std::printf("first index (the indexer process, start to last class):       %8.3f s  (%.2fx)\n", index_s,
                index_s / bare_s);
    std::printf("  of which the indexer's start, until its word that it is ready:  %8.3f s\n", bench::median(ready));

    // One inspection, alone and while an indexer runs over the whole registry (started
    // again whenever it is done, its listings read as the window reads them).
    const Text progid = L"Scripting.FileSystemObject";
    const double alone = inspections(table, progid, 20);
    std::atomic<bool> stop{false};
    std::atomic<int> indexers{0};
    std::thread busy([&] {
        while (!stop) {
            Indexed ignored;
            platform::win32::IndexerProcess indexer(program_command(platform::win32::index_helper_switch), records);
            ++indexers;
            while (!stop && !indexer.ended() && ignored.classes < records.size()) {
                const auto events = indexer.events();
                if (events.empty()) break;
                WaitForMultipleObjects(static_cast<DWORD>(events.size()), events.data(), FALSE, 100);
                ignored.classes += indexer.take(20).size();
            }
        }
    });
    Sleep(1000);  // the indexer started and at work
    const double beside = inspections(table, progid, 20);
    stop = true;
    busy.join();
    std::printf("one inspection of %ls, Constants ticked (median of 20):\n", progid.c_str());
    std::printf("  alone:                 %8.1f ms\n", alone * 1000);
    std::printf("  while indexing runs:   %8.1f ms  (%.2fx; %d indexers ran)\n", beside * 1000,
                beside / alone, indexers.load());
    return 0;
}
