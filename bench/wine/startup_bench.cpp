// Start-up up to the shown window over a large registry, next to the bare registry pass
// (only the registry calls the scan makes), in the same run. The registry is a volatile
// hive mapped over HKEY_CLASSES_ROOT: 100,000 keys under the root, 30,000 ProgIDs of
// 20,000 classes. Prints both times, best of a few rounds, and their ratio.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "bench/catalogue_workload.h"
#include "platform/win32/clipboard_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/unique_resource.h"
#include "platform/win32/variant_win32.h"
#include "tests/win32/registry_hive.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace {

using namespace tessaline;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double bare_pass(std::size_t& classes) {
    platform::win32::Win32Registry registry;
    const auto start = Clock::now();
    classes = bench::bare_registry_calls(registry);
    return seconds_since(start);
}

// The program's own components, made before the clock starts.
struct Components {
    platform::win32::Win32Registry registry;
    platform::win32::OleTypeLibReader reader;
    platform::win32::OleVariants variants;
    platform::win32::Win32Clipboard clipboard;
};

// From nothing to the painted window, as the program starts: the models, the window,
// Form_Load, the placement, the window shown and painted.
struct Phases {
    double made = 0, loaded = 0, shown = 0;  // seconds from the start
    double tree = 0;                         // the shown tree built anew, alone
};

double start_up(std::size_t& nodes, Phases& phases) {
    Components c;
    const auto start = Clock::now();
    ui::MainWindow model({c.registry, c.reader, c.variants, c.clipboard});
    auto window = platform::win32::shell::create_hauptform(model, GetModuleHandleW(nullptr));
    if (!window) return -1;
    phases.made = seconds_since(start);
    platform::win32::shell::load(*window);
    phases.loaded = seconds_since(start);
    platform::win32::shell::place(*window);
    platform::win32::shell::show(*window, SW_SHOWNORMAL);
    const double took = seconds_since(start);
    phases.shown = took;
    window->tree.shown_generation.reset();
    const auto rebuilt = Clock::now();
    platform::win32::shell::render(*window);
    phases.tree = seconds_since(rebuilt);
    nodes = model.TreeView.nodes.size();
    return took;
}

// The same start-up on the models alone, without a window: what the shell adds is the
// difference.
double models_only() {
    Components c;
    const auto start = Clock::now();
    ui::MainWindow model({c.registry, c.reader, c.variants, c.clipboard});
    ui::Form_Load(model);
    return seconds_since(start);
}

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const tessaline::platform::win32::OleInitialisation ole = tessaline::platform::win32::initialise_ole();

    constexpr int root_keys = 100000;
    const auto made = Clock::now();
    test::FixtureHive hive(bench::catalogue_fixture(root_keys));
    if (!hive.ready()) {
        std::fprintf(stderr, "fixture registry: %s\n", hive.failure().c_str());
        return 1;
    }
    std::printf("fixture registry: %d keys under the root, made in %.1f s\n", root_keys,
                seconds_since(made));

    constexpr int rounds = 3;
    std::vector<double> bare, window, models;
    std::size_t classes = 0, nodes = 0;
    Phases phases, best_phases;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bare_pass(classes));
        models.push_back(models_only());
        window.push_back(start_up(nodes, phases));
        if (window.back() <= *std::min_element(window.begin(), window.end())) best_phases = phases;
        if (window.back() < 0) {
            std::fprintf(stderr, "no window can be made (is there a display?)\n");
            return 1;
        }
    }
    const double best_bare = *std::min_element(bare.begin(), bare.end());
    const double best_window = *std::min_element(window.begin(), window.end());
    std::printf("bare registry pass:      %8.3f s (%zu classes)\n", best_bare, classes);
    std::printf("start-up to shown window: %7.3f s (%zu tree nodes)\n", best_window, nodes);
    std::printf("  window made %.3f s, loaded and rendered %.3f s, placed and shown %.3f s\n",
                best_phases.made, best_phases.loaded, best_phases.shown);
    std::printf("  the shown tree of %zu nodes built anew: %.3f s\n", nodes, best_phases.tree);
    std::printf("Form_Load on the models alone: %.3f s\n",
                *std::min_element(models.begin(), models.end()));
    std::printf("ratio: %.2f (goal: at most 1.30)\n", best_window / best_bare);
    return 0;
}
