// Start-up of the window's logic (scan, grouping, tree, first selection) over a large
// in-memory registry, next to a bare pass that makes only the registry calls of the scan.
#include <benchmark/benchmark.h>

#include "bench/native/memory_workload.h"
#include "bench/native/no_services.h"
#include "platform/memory/portable_variant.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

void BM_BareRegistryPass(benchmark::State& state) {
    auto& registry = bench::memory_workload(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bench::bare_registry_calls(registry));
}

void BM_StartUp(benchmark::State& state) {
    auto& registry = bench::memory_workload(static_cast<int>(state.range(0)));
    bench::NoLibraries reader;
    platform::PortableVariants variants;
    bench::NoClipboard clipboard;
    for (auto _ : state) {
        ui::MainWindow window({registry, reader, variants, clipboard});
        ui::Form_Load(window);
        benchmark::DoNotOptimize(window.TreeView.nodes.size());
    }
}

BENCHMARK(BM_BareRegistryPass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StartUp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaline
