// Start-up over a large registry, next to the bare registry pass (only the registry calls
// the scan makes), in the same run: the time to the shown window, and to the filled tree
// while the window handles its messages between slices of the scan, as the program's
// message loop runs it. The registry is a volatile hive mapped over HKEY_CLASSES_ROOT:
// 150,000 keys under the root, 45,000 ProgIDs of 30,000 classes. Prints the best of a few
// rounds and the ratio of the scan in the window to the bare pass.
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
#include "platform/win32/shell/events.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/shell/message_loop.h"
#include "platform/win32/shell/placement.h"
#include "platform/win32/shell/start_up.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/unique_resource.h"
#include "platform/win32/variant_win32.h"
#include "tests/win32/registry_hive.h"
#include "ui/main_window.h"
#include "ui/start_up.h"

namespace {

using namespace tessaline;
namespace shell = platform::win32::shell;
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

// Seconds from the start: the window shown and painted; the slices of the scan that left
// it unfinished; the filled tree painted (the last slice groups the table, builds the tree
// and shows the first class).
struct Phases {
    double shown = 0, scanning = 0, filled = 0;
    std::size_t slices = 0, nodes = 0;
};

// The messages that came meanwhile, as the program's loop handles them.
void handle_messages(shell::Shell& window) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (shell::translate_shortcut(window, message) || IsDialogMessageW(window.window, &message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

bool start_up(Phases& phases) {
    Components c;
    const auto start = Clock::now();
    ui::MainWindow model({c.registry, c.reader, c.variants, c.clipboard});
    auto window = shell::create_hauptform(model, GetModuleHandleW(nullptr));
    if (!window) return false;
    shell::load(*window);
    shell::place(*window);
    shell::show(*window, SW_SHOWNORMAL);
    phases.shown = seconds_since(start);
    for (;;) {
        handle_messages(*window);
        const bool scanning = model.progress_scan.visible;
        if (!shell::run_idle_slice(*window)) break;
        ++phases.slices;
        if (scanning && model.progress_scan.visible) phases.scanning = seconds_since(start);
    }
    UpdateWindow(window->window);
    UpdateWindow(shell::window_of(*window, model.TreeView));
    phases.filled = seconds_since(start);
    phases.nodes = model.TreeView.nodes.size();
    return true;
}

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const platform::win32::OleInitialisation ole = platform::win32::initialise_ole();

    constexpr int root_keys = 150000;
    const auto made = Clock::now();
    test::FixtureHive hive(bench::catalogue_fixture(root_keys));
    if (!hive.ready()) {
        std::fprintf(stderr, "fixture registry: %s\n", hive.failure().c_str());
        return 1;
    }
    std::printf("fixture registry: %d keys under the root, made in %.1f s\n", root_keys,
                seconds_since(made));

    constexpr int rounds = 3;
    std::vector<double> bare;
    std::size_t classes = 0;
    Phases best;
    for (int round = 0; round < rounds; ++round) {
        bare.push_back(bare_pass(classes));
        Phases phases;
        if (!start_up(phases)) {
            std::fprintf(stderr, "no window can be made (is there a display?)\n");
            return 1;
        }
        if (round == 0 || phases.filled < best.filled) best = phases;
    }
    const double best_bare = *std::min_element(bare.begin(), bare.end());
    const double scan = best.filled - best.shown;
    std::printf("bare registry pass:          %7.3f s (%zu ProgIDs of classes)\n", best_bare, classes);
    std::printf("window shown and painted:    %7.3f s (goal: at most 0.5 s)\n", best.shown);
    std::printf("scan in %zu slices, unfinished ones until %.3f s\n", best.slices, best.scanning);
    std::printf("tree filled and painted:     %7.3f s (%zu tree nodes)\n", best.filled, best.nodes);
    std::printf("ratio of the scan in the window, tree included, to the bare pass: %.2f (goal: at most 1.10)\n",
                scan / best_bare);
    return 0;
}
