// Tessaline: the window over the machine's registered classes.
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "platform/win32/clipboard_win32.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/shell/dpi.h"
#include "platform/win32/shell/hauptform.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/variant_win32.h"
#include "ui/main_window.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show_command) {
    using namespace tessaline::platform::win32;
    shell::become_dpi_aware();
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES |
                                                       ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    const bool ole = SUCCEEDED(OleInitialize(nullptr));

    int exit_code = 1;
    {
        Win32Registry registry;
        OleTypeLibReader reader;
        OleVariants variants;
        Win32Clipboard clipboard;
        tessaline::ui::MainWindow model({registry, reader, variants, clipboard});
        if (auto window = shell::create_hauptform(model, instance)) {
            clipboard.set_owner(window->window);
            shell::load(*window);
            shell::place(*window);
            shell::show(*window, show_command);
            exit_code = shell::run_message_loop(*window);
        }
    }
    if (ole) OleUninitialize();
    return exit_code;
}
