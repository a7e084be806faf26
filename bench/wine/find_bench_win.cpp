// One keystroke in the find box of the shown window at 30,000 classes, under Wine: the
// text set into the box as typing sets it, whose change filters the models and rebuilds
// the shown tree, and every control painted, next to build_tree alone and to the
// keystroke's models update alone, in the same run. The registry is a volatile hive mapped
// over HKEY_CLASSES_ROOT, the catalogue workload of 150,000 root keys: descriptions
// "Class N (Ver 1.0)", ProgIDs "ServerM.ClassN". Prints the best of a few rounds.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

#include "bench/catalogue_workload.h"
#include "platform/win32/clipboard_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/shell/message_loop.h"
#include "platform/win32/shell/placement.h"
#include "platform/win32/shell/start_up.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/unique_resource.h"
#include "platform/win32/variant_win32.h"
#include "tests/win32/registry_hive.h"
#include "ui/find.h"
#include "ui/main_window.h"

namespace {

using namespace tessaline;
using Clock = std::chrono::steady_clock;

constexpr int classes = 30000;
constexpr int rounds = 5;

// Milliseconds of the best of the rounds; prepare runs before each, outside the clock.
double best_ms(const std::function<void()>& prepare, const std::function<void()>& timed) {
    double best = 1e30;
    for (int round = 0; round < rounds; ++round) {
        prepare();
        const auto start = Clock::now();
        timed();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

struct TypedText {
    const char* note;
    const wchar_t* text;
};

}  // namespace

int wmain() {
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    const auto ole = platform::win32::initialise_ole();

    test::FixtureHive hive(bench::catalogue_fixture(5 * classes));
    if (!hive.ready()) {
        std::fprintf(stderr, "fixture registry: %s\n", hive.failure().c_str());
        return 1;
    }
    platform::win32::Win32Registry registry;
    platform::win32::OleTypeLibReader reader;
    platform::win32::OleVariants variants;
    platform::win32::Win32Clipboard clipboard;
    ui::MainWindow model({registry, reader, variants, clipboard});
    auto window = platform::win32::shell::create_hauptform(model, GetModuleHandleW(nullptr));
    if (!window) {
        std::fprintf(stderr, "no window can be made (is there a display?)\n");
        return 1;
    }
    platform::win32::shell::load(*window);
    platform::win32::shell::place(*window);
    platform::win32::shell::show(*window, SW_SHOWNORMAL);
    while (platform::win32::shell::run_idle_slice(*window)) {  // the registry scan, to its end
    }
    HWND box = platform::win32::shell::window_of(*window, model.text_find);
    std::printf("%zu class records, %zu tree nodes\n", model.table.records.size(),
                model.TreeView.nodes.size());

    // What the keystroke changed painted, in every control (the details and lists too).
    const auto paint = [&] { RedrawWindow(window->window, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN); };
    const auto empty_box = [&] {
        SetWindowTextW(box, L"");
        paint();
    };
    platform::TreeModel spare;
    const double build_alone = best_ms([] {}, [&] {
        catalogue::build_tree(model.table, spare, catalogue::Grouping::progid, {});
    });
    std::printf("build_tree alone, the whole tree: %.1f ms\n", build_alone);

    const TypedText cases[] = {
        {"every class holds \"c\"", L"c"},
        {"a third hold \"class 2\"", L"class 2"},
        {"one holds \"class29999\"", L"class29999"},
        {"none holds \"zzz\"", L"zzz"},
    };
    for (const auto& c : cases) {
        const double models_only = best_ms([&] { model.text_find.caption.clear(); }, [&] {
            model.text_find.caption = c.text;
            ui::text_find_Change(model);
        });
        // The shown tree rebuilt from the models alone, from the whole tree shown.
        const double rebuild = best_ms(
            [&] {
                empty_box();
                model.text_find.caption = c.text;
                ui::text_find_Change(model);
            },
            [&] {
                platform::win32::shell::render(*window);
                paint();
            });
        SetWindowTextW(box, model.text_find.caption.c_str());
        // As typing changes it: the box's change runs the handler, which renders the tree.
        const double shown = best_ms(empty_box, [&] {
            SetWindowTextW(box, c.text);
            paint();
        });
        std::printf("%-24s models %6.1f ms, shown tree rebuilt %6.1f ms, keystroke %6.1f ms (%zu nodes)\n",
                    c.note, models_only, rebuild, shown, model.TreeView.nodes.size());
    }
    const double restored = best_ms([&] { SetWindowTextW(box, L"class 2"); }, [&] {
        SetWindowTextW(box, L"");
        paint();
    });
    std::printf("emptied, the whole tree shown again: keystroke %.1f ms (%zu nodes)\n", restored,
                model.TreeView.nodes.size());
    window.reset();
    return 0;
}
