// Start-up of the window's logic (scan, grouping, tree, first selection) over a large
// in-memory registry, next to a bare pass that makes only the registry calls of the scan.
#include <benchmark/benchmark.h>

#include "bench/native/memory_workload.h"
#include "platform/memory/portable_variant.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace tessaline {
namespace {

// A component that holds no library: the first selection inspects nothing.
struct NoLibrary final : platform::TypeLibrary {
    Text file_path() override { return {}; }
    void set_file_path(const Text&) override { throw platform::ComponentFailure("no library"); }
    std::vector<platform::CoClassEntry> coclass_entries() override { return {}; }
    std::vector<platform::ConstantEntry> constant_groups() override { return {}; }
    Text help_text(std::int32_t) override { return {}; }
    void set_type_filter(std::int32_t, std::int32_t, std::int32_t) override {}
    void set_member_filter(std::int32_t, std::int32_t) override {}
    platform::SearchHandle make_search(const Text&, std::int32_t) override {
        throw platform::ComponentFailure("no library");
    }
    std::vector<platform::MemberHit> find_members(platform::SearchHandle, std::int32_t) override {
        return {};
    }
    platform::MemberDetail member_detail(platform::SearchHandle, std::int32_t, std::int32_t,
                                         std::int32_t) override {
        throw platform::ComponentFailure("no library");
    }
};

struct NoLibraries final : platform::TypeLibReader {
    std::unique_ptr<platform::TypeLibrary> library_from_file(const Text&) override {
        throw platform::ComponentFailure("no library");
    }
    std::unique_ptr<platform::TypeLibrary> new_library() override {
        return std::make_unique<NoLibrary>();
    }
};

struct NoClipboard final : platform::Clipboard {
    bool replace_text(const Text&) override { return false; }
};

void BM_BareRegistryPass(benchmark::State& state) {
    auto& registry = bench::memory_workload(static_cast<int>(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(bench::bare_registry_calls(registry));
}

void BM_StartUp(benchmark::State& state) {
    auto& registry = bench::memory_workload(static_cast<int>(state.range(0)));
    NoLibraries reader;
    platform::PortableVariants variants;
    NoClipboard clipboard;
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
