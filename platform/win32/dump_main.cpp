// tessaline-dump: the class catalogue as the window holds it, and one class as the window
// shows it, as text on stdout. Reads HKEY_CLASSES_ROOT and type library files only; writes
// nothing but its output, and never touches the clipboard.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "platform/clipboard.h"
#include "platform/program_boundary.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/variant_win32.h"
#include "ui/dump_show.h"
#include "ui/dump_text.h"
#include "ui/start_up.h"

namespace {

using namespace tessaline;

const char usage[] =
    "usage: tessaline-dump classes\n"
    "       tessaline-dump tree progid|description [--find TEXT]\n"
    "       tessaline-dump show <ProgID> [--constants] [--class NAME] [--clips]\n"
    "       tessaline-dump constants <ProgID> [--class NAME]\n";

catalogue::ClassTable read_catalogue() {
    platform::win32::Win32Registry registry;
    catalogue::ClassTable table;
    catalogue::scan_registry(registry, table);
    catalogue::mark_groups(table);
    return table;
}

// UTF-8 exactly as made: stdout in binary mode, so that "\n" stays one byte.
int write_out(const std::string& text) {
    _setmode(_fileno(stdout), _O_BINARY);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

// The tree as the window builds it, of the classes that hold find (all when it is empty).
std::string tree_text(catalogue::Grouping grouping, const Text& find) {
    const auto table = read_catalogue();
    platform::TreeModel tree;
    catalogue::build_tree(table, tree, grouping, [](platform::NodeId) {}, find);
    return ui::dump_tree(tree);
}

// tree progid|description, optionally followed by --find TEXT; nothing for anything else.
std::optional<int> tree_command(const std::vector<std::wstring>& args) {
    if (args.empty() || args[0] != L"tree" || (args.size() != 2 && args.size() != 4)) return std::nullopt;
    Text find;
    if (args.size() == 4) {
        if (args[2] != L"--find") return std::nullopt;
        find = args[3];
    }
    if (args[1] == L"progid") return write_out(tree_text(catalogue::Grouping::progid, find));
    if (args[1] == L"description") return write_out(tree_text(catalogue::Grouping::description, find));
    return std::nullopt;
}

// The window's clipboard in the dump: clip texts are composed, never copied.
struct NoClipboard final : platform::Clipboard {
    bool replace_text(const Text&) override { return false; }
};

struct ShowArguments {
    Text progid;
    ui::ShowOptions options;
    bool clips = false;
    bool script = false;  // constants: the Const lines of a script
};

// show <ProgID> or constants <ProgID>, followed by their options in any order; nothing for
// anything else.
std::optional<ShowArguments> parse_show(const std::vector<std::wstring>& args) {
    if (args.size() < 2 || (args[0] != L"show" && args[0] != L"constants")) return std::nullopt;
    ShowArguments show{args[1], {}, false, args[0] == L"constants"};
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == L"--constants" && !show.script)
            show.options.constants = true;
        else if (args[i] == L"--clips" && !show.script)
            show.clips = true;
        else if (args[i] == L"--class" && i + 1 < args.size())
            show.options.class_name = args[++i];
        else
            return std::nullopt;
    }
    return show;
}

// Starts the window's logic as the window does and selects the ProgID's record.
int show_text(const ShowArguments& show) {
    platform::win32::Win32Registry registry;
    platform::win32::OleTypeLibReader reader;
    platform::win32::OleVariants variants;
    NoClipboard clipboard;
    ui::MainWindow window({registry, reader, variants, clipboard});
    ui::Form_Load(window);
    const auto* record = ui::find_progid(window.table, show.progid);
    if (!record) {
        std::fprintf(stderr, "tessaline-dump: no class has the ProgID %s\n",
                     to_utf8(show.progid).c_str());
        return 2;
    }
    if (show.script) return write_out(ui::dump_constants(window, *record, show.options.class_name));
    ui::select_for_show(window, *record, show.options);
    return write_out(ui::dump_show(window, show.clips));
}

int dump(const std::vector<std::wstring>& args) {
    if (args.size() == 1 && args[0] == L"classes") return write_out(ui::dump_classes(read_catalogue()));
    if (const auto status = tree_command(args)) return *status;
    if (const auto show = parse_show(args)) return show_text(*show);
    std::fputs(usage, stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    return platform::run_program("tessaline-dump", [&] { return dump(args); });
}
