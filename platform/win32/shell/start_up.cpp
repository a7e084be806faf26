#include "platform/win32/shell/start_up.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/win32/shell/events.h"
#include "platform/win32/shell/scaling.h"
#include "ui/indexing.h"
#include "ui/opened_files.h"
#include "ui/start_up.h"

namespace tessaline::platform::win32::shell {
namespace {

// A slice of the scan lasts about this long: a key typed meanwhile waits at most that, and
// the progress is drawn once a slice, which costs the scan next to nothing.
constexpr auto scan_slice = std::chrono::milliseconds(40);
// Keys read between looks at the clock.
constexpr std::uint32_t keys_per_look = 32;

bool read_registry_slice(Shell& shell, catalogue::RegistryScan& scan) {
    bool more = true;
    at_message_boundary(
        [&] {
            run_handler(shell, [&](ui::MainWindow& model) {
                const auto until = std::chrono::steady_clock::now() + scan_slice;
                do more = ui::read_registry_slice(model, scan, keys_per_look);
                while (more && std::chrono::steady_clock::now() < until);
            });
            return 0;
        },
        0);
    return more;
}

}  // namespace

void load(Shell& shell) {
    auto scan = std::make_shared<catalogue::RegistryScan>(shell.model.services.registry);
    at_message_boundary(
        [&] {
            run_handler(shell, [&scan](ui::MainWindow& model) { ui::begin_form_load(model, *scan); });
            use_font(shell, shell.font_faces);  // label_info has its version now
            return 0;
        },
        0);
    shell.idle_work.push_back([&shell, scan] { return read_registry_slice(shell, *scan); });
}

void when_loaded(Shell& shell, std::function<void(ui::MainWindow&)> handler) {
    const auto run = [&shell, handler] {
        at_message_boundary(
            [&] {
                run_handler(shell, handler);
                return 0;
            },
            0);
    };
    if (ui::classes_known(shell.model) && shell.idle_work.empty()) {
        run();
        return;
    }
    shell.idle_work.push_back([&shell, run] {
        if (!ui::classes_known(shell.model)) return true;  // its turn again after a slice of the scan
        run();
        return false;
    });
}

void open_dropped_files(Shell& shell, HDROP drop) {
    const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    std::vector<Text> paths;
    for (UINT i = 0; i < count; ++i) {
        Text path(DragQueryFileW(drop, i, nullptr, 0), L'\0');
        if (path.empty()) continue;
        // The count has no NUL; the call writes one.
        path.resize(DragQueryFileW(drop, i, path.data(), static_cast<UINT>(path.size() + 1)));
        paths.push_back(std::move(path));
    }
    DragFinish(drop);
    // The first file dropped ends at the top.
    for (auto path = paths.rbegin(); path != paths.rend(); ++path)
        when_loaded(shell, [path = *path](ui::MainWindow& model) { ui::open_library_file(model, path); });
}

}  // namespace tessaline::platform::win32::shell
