// Tessaline: the window over the machine's registered classes.
#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <optional>
#include <string_view>
#include <vector>

#include "platform/win32/clipboard_win32.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/settings_file.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/shell/indexing.h"
#include "platform/win32/shell/message_loop.h"
#include "platform/win32/shell/placement.h"
#include "platform/win32/shell/start_up.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/indexer_process.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/unique_resource.h"
#include "platform/win32/variant_win32.h"
#include "platform/remote_type_library.h"
#include "ui/main_window.h"
#include "ui/opened_files.h"

namespace {

// The arguments after the program's name, as the system splits a command line.
std::vector<tessaline::Text> command_arguments() {
    int count = 0;
    LPWSTR* split = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<tessaline::Text> arguments;
    for (int i = 1; split && i < count; ++i) arguments.emplace_back(split[i]);
    LocalFree(split);
    return arguments;
}

// A file named relative to the folder the program was started in; the helper that reads it
// may start elsewhere.
tessaline::Text full_path(const tessaline::Text& path) {
    const DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return path;
    tessaline::Text full(size, L'\0');
    const DWORD written = GetFullPathNameW(path.c_str(), size, full.data(), nullptr);
    if (written == 0 || written >= size) return path;
    full.resize(written);
    return full;
}

int run_window(HINSTANCE instance, int show_command, const std::vector<tessaline::Text>& arguments) {
    using namespace tessaline::platform::win32;
    shell::become_dpi_aware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    const OleInitialisation ole = initialise_ole();
    Win32Registry registry;
    HelperChannel helper(own_helper_command());
    tessaline::platform::RemoteTypeLibReader reader(helper, library_file_stamp);
    OleVariants variants;
    Win32Clipboard clipboard;
    tessaline::ui::MainWindow model({registry, reader, variants, clipboard});
    auto window = shell::create_hauptform(model, instance);
    if (!window) return 1;
    clipboard.set_owner(window->window);
    shell::load(*window);
    // Where the user left off, where it still can be: else start-up as it always is.
    const tessaline::Text folder = settings_folder();
    const auto kept = load_settings(folder);
    using tessaline::ui::MainWindow;
    if (kept) shell::when_loaded(*window, [kept = *kept](MainWindow& m) { tessaline::ui::restore_settings(m, kept); });
    // What the command line names comes after what was kept: it is what the user asked for now.
    if (auto target = tessaline::ui::start_target(arguments)) {
        if (target->kind == tessaline::ui::StartTarget::Kind::file) target->text = full_path(target->text);
        shell::when_loaded(*window, [target = *target](MainWindow& m) { tessaline::ui::open_start_target(m, target); });
    }
    if (!kept || !kept->place || !shell::place_at(*window, {kept->place->left, kept->place->top}))
        shell::place(*window);
    shell::show(*window, show_command);
    // Declared after the window: the indexer is ended first.
    shell::WindowIndexing indexing(own_indexer_command());
    indexing.folder = folder;
    shell::index_when_loaded(*window, indexing);
    const int status = shell::run_message_loop(*window);
    std::optional<tessaline::ui::ScreenPoint> place;
    if (window->closed_at) place = tessaline::ui::ScreenPoint{window->closed_at->x, window->closed_at->y};
    // Closing ends the program however the file fares: there is nothing to tell the user.
    save_settings(folder, tessaline::ui::settings_to_keep(model, place, kept));
    shell::keep_index(*window, indexing);
    return status;
}

}  // namespace

// Every message's handling ends at the message boundary; what is left to fail here (the
// window cannot be set up) ends the program with status 1 instead of an abort.
int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR arguments, int show_command) {
    using namespace tessaline::platform::win32;
    if (arguments && std::wstring_view(arguments) == helper_switch) {
        OleTypeLibReader oleaut32;
        return serve_helper_requests(oleaut32);
    }
    if (arguments && std::wstring_view(arguments) == index_helper_switch) {
        OleTypeLibReader oleaut32;
        return serve_index_requests(oleaut32, &oleaut32.checked_files());
    }
    try {
        return run_window(instance, show_command, command_arguments());
    } catch (...) {
        return 1;
    }
}
