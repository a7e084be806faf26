// The catalogue over a large in-memory registry (scan, mark_groups, build_tree) next to a
// bare loop that makes only the scan's registry calls, at 10,000 and 100,000 root keys.
#include <benchmark/benchmark.h>

#include "bench/native/memory_workload.h"

namespace tessaline::bench {
namespace {

void BM_CatalogueBareCalls(benchmark::State& state) {
    auto& registry = memory_workload(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bare_registry_calls(registry));
}

// The table and tree are freed outside the timing: start-up never frees them.
void BM_CatalogueScan(benchmark::State& state) {
    auto& registry = memory_workload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        catalogue::ClassTable table;
        catalogue::scan_registry(registry, table);
        state.PauseTiming();
        { const auto freed = std::move(table); }
        state.ResumeTiming();
    }
}

void BM_CataloguePass(benchmark::State& state) {
    auto& registry = memory_workload(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        catalogue::ClassTable table;
        platform::TreeModel tree;
        catalogue_pass(registry, table, tree);
        state.PauseTiming();
        {
            const auto freed_table = std::move(table);
            const auto freed_tree = std::move(tree);
        }
        state.ResumeTiming();
    }
}

BENCHMARK(BM_CatalogueBareCalls)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CatalogueScan)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CataloguePass)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tessaline::bench
