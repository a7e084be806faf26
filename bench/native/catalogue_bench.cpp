// The catalogue over a large in-memory registry (scan, mark_groups, build_tree) next to a
// bare loop that makes only the scan's registry calls, at 10,000 and 100,000 root keys.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>

#include "bench/catalogue_workload.h"
#include "platform/memory/memory_registry.h"

namespace tessaline::bench {
namespace {

platform::MemoryRegistry& registry_of(int root_keys) {
    static std::map<int, std::unique_ptr<platform::MemoryRegistry>> made;
    auto& registry = made[root_keys];
    if (!registry) {
        registry = std::make_unique<platform::MemoryRegistry>();
        for (const auto& k : catalogue_fixture(root_keys)) {
            auto& key = registry->key(k.path);
            if (k.value)
                key.default_value =
                    platform::MemoryValue{static_cast<platform::RegistryType>(k.value->type), k.value->bytes};
        }
    }
    return *registry;
}

void BM_CatalogueBareCalls(benchmark::State& state) {
    auto& registry = registry_of(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bare_registry_calls(registry));
}

// The table and tree are freed outside the timing: start-up never frees them.
void BM_CatalogueScan(benchmark::State& state) {
    auto& registry = registry_of(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        catalogue::ClassTable table;
        catalogue::scan_registry(registry, table);
        state.PauseTiming();
        { const auto freed = std::move(table); }
        state.ResumeTiming();
    }
}

void BM_CataloguePass(benchmark::State& state) {
    auto& registry = registry_of(static_cast<int>(state.range(0)));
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
