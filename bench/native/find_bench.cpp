// One keystroke in the find box at 30,000 classes: the window's handler (the filter, the
// tree and the selection of its first node) next to build_tree alone over the same table.
// The workload's descriptions read "Class N (Ver 1.0)", its ProgIDs "ServerM.ClassN".
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/native/memory_workload.h"
#include "bench/native/no_services.h"
#include "platform/memory/portable_variant.h"
#include "ui/find.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

constexpr int classes = 30000;

struct LoadedWindow {
    bench::NoLibraries reader;
    platform::PortableVariants variants;
    bench::NoClipboard clipboard;
    ui::MainWindow window;

    explicit LoadedWindow(platform::MemoryRegistry& registry)
        : window({registry, reader, variants, clipboard}) {
        ui::Form_Load(window);
    }
};

// Loaded once for the run: the workload makes five root keys a class.
ui::MainWindow& loaded_window() {
    static LoadedWindow loaded(bench::memory_workload(5 * classes));
    return loaded.window;
}

// The baseline: the whole tree by ProgID, rebuilt into the window's tree as a keystroke
// rebuilds it (the old nodes freed inside the timing).
void BM_BuildTree(benchmark::State& state) {
    auto& window = loaded_window();
    for (auto _ : state) {
        catalogue::build_tree(window.table, window.TreeView, catalogue::Grouping::progid, {});
        benchmark::DoNotOptimize(window.TreeView.nodes.size());
    }
    state.counters["nodes"] = static_cast<double>(window.TreeView.nodes.size());
}

void BM_FindKeystroke(benchmark::State& state, const wchar_t* text) {
    auto& window = loaded_window();
    for (auto _ : state) {
        window.text_find.caption = text;
        ui::text_find_Change(window);
        benchmark::DoNotOptimize(window.TreeView.nodes.size());
    }
    state.counters["nodes"] = static_cast<double>(window.TreeView.nodes.size());
    window.text_find.caption.clear();
}

BENCHMARK(BM_BuildTree)->Unit(benchmark::kMillisecond);
// Every class holds "c": the whole tree, every group expanded.
BENCHMARK_CAPTURE(BM_FindKeystroke, every_class, L"c")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, a_third, L"class 2")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, one_class, L"class29999")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FindKeystroke, no_class, L"zzz")->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaline
