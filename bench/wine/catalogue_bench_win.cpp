// The catalogue under Wine (or on Windows) over a fixture hive mapped on
// HKEY_CLASSES_ROOT: scan, mark_groups and build_tree through the Win32 registry source,
// next to a bare loop that makes only the scan's registry calls, in the same run.
// Usage: catalogue_bench_win [repetitions]
#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "bench/catalogue_workload.h"
#include "platform/win32/registry_win32.h"
#include "tests/win32/registry_hive.h"

namespace {

using namespace tessaline;
using Clock = std::chrono::steady_clock;

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

struct Figures {
    double bare = 0;
    double catalogue = 0;
};

// Bare loop and catalogue alternately, so that both see the same state of the machine.
Figures measure(int root_keys, int repetitions) {
    const auto made = Clock::now();
    const test::FixtureHive hive(bench::catalogue_fixture(root_keys));
    if (!hive.ready()) {
        std::fprintf(stderr, "fixture hive: %s\n", hive.failure().c_str());
        std::exit(1);
    }
    std::printf("%d keys: hive made in %.0f ms\n", root_keys, milliseconds(made, Clock::now()));
    platform::win32::Win32Registry registry;
    std::vector<double> bare, catalogue;
    std::size_t classes = 0, nodes = 0;
    for (int r = 0; r <= repetitions; ++r) {
        const auto t0 = Clock::now();
        classes = bench::bare_registry_calls(registry);
        const auto t1 = Clock::now();
        catalogue::ClassTable table;
        platform::TreeModel tree;
        bench::catalogue_pass(registry, table, tree);
        const auto t2 = Clock::now();
        nodes = tree.nodes.size();
        if (r == 0) continue;  // warm-up
        bare.push_back(milliseconds(t0, t1));
        catalogue.push_back(milliseconds(t1, t2));
    }
    const Figures f{median(bare), median(catalogue)};
    std::printf("%d keys: %zu classes, %zu nodes; bare calls %.1f ms, catalogue %.1f ms, ratio %.3f\n", root_keys,
                classes, nodes, f.bare, f.catalogue, f.catalogue / f.bare);
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const Figures small = measure(10000, repetitions);
    const Figures large = measure(100000, repetitions);
    const double n_log_n = 100000 * std::log(100000.0) / (10000 * std::log(10000.0));
    std::printf("growth 10,000 -> 100,000 keys: bare calls %.2fx, catalogue %.2fx (n log n: %.2fx)\n",
                large.bare / small.bare, large.catalogue / small.catalogue, n_log_n);
    return 0;
}
