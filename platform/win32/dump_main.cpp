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
#include "platform/failure.h"
#include "platform/program_boundary.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/registry_win32.h"
#include "platform/remote_type_library.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/variant_win32.h"
#include "ui/dump_find.h"
#include "ui/dump_show.h"
#include "ui/dump_text.h"
#include "ui/start_up.h"

namespace {

using namespace tessaline;

const char usage[] =
    "usage: tessaline-dump classes\n"
    "       tessaline-dump tree progid|description [--find TEXT]\n"
    "       tessaline-dump show <ProgID> [--constants] [--class NAME] [--clips] [--tips]\n"
    "       tessaline-dump constants <ProgID> [--class NAME]\n"
    "       tessaline-dump library <file>\n"
    "       tessaline-dump find TEXT\n";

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
    if (written && std::fflush(stdout) == 0) return 0;
    std::fputs("tessaline-dump: the output could not be written\n", stderr);
    return 1;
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
    ui::ShownExtras extras;
    bool script = false;  // constants: the Const lines of a script
};

// show <ProgID> or constants <ProgID>, followed by their options in any order; nothing for
// anything else.
std::optional<ShowArguments> parse_show(const std::vector<std::wstring>& args) {
    if (args.size() < 2 || (args[0] != L"show" && args[0] != L"constants")) return std::nullopt;
    ShowArguments show{args[1], {}, {}, args[0] == L"constants"};
    for (std::size_t i = 2; i < args.size(); ++i) {
        if (args[i] == L"--constants" && !show.script)
            show.options.constants = true;
        else if (args[i] == L"--clips" && !show.script)
            show.extras.clips = true;
        else if (args[i] == L"--tips" && !show.script)
            show.extras.tips = true;
        else if (args[i] == L"--class" && i + 1 < args.size())
            show.options.class_name = args[++i];
        else
            return std::nullopt;
    }
    return show;
}

// The component the window uses: oleaut32 in the helper process, which is this program
// started anew with the helper's switch.
struct Component {
    platform::win32::HelperChannel helper{platform::win32::own_helper_command()};
    platform::RemoteTypeLibReader reader{helper, platform::win32::library_file_stamp};

    // A helper that crashed or hung is no failure of the dump: what it could not read is
    // left out, as in the window, and this note says so.
    ~Component() {
        if (helper.failures() > 0)
            std::fprintf(stderr,
                         "tessaline-dump: the type-library helper crashed or did not answer "
                         "(%d times); what it could not read is left out\n",
                         helper.failures());
    }
};

// The window's logic over the machine's registry and the helper, started as the window
// starts it.
struct LoadedWindow {
    platform::win32::Win32Registry registry;
    Component component;
    platform::win32::OleVariants variants;
    NoClipboard clipboard;
    ui::MainWindow window{{registry, component.reader, variants, clipboard}};

    LoadedWindow() { ui::Form_Load(window); }
};

// Selects the ProgID's record as the window does.
int show_text(const ShowArguments& show) {
    LoadedWindow loaded;
    auto& window = loaded.window;
    const auto* record = ui::find_progid(window.table, show.progid);
    if (!record) {
        std::fprintf(stderr, "tessaline-dump: no class has the ProgID %s\n",
                     to_utf8(show.progid).c_str());
        return 2;
    }
    if (show.script) return write_out(ui::dump_constants(window, *record, show.options.class_name));
    ui::select_for_show(window, *record, show.options);
    return write_out(ui::dump_show(window, show.extras));
}

// find TEXT: the classes the find box finds with that text, or their matching rows.
int find_text(const Text& text) {
    LoadedWindow loaded;
    auto& window = loaded.window;
    const std::string out = ui::dump_find(window, text);
    // The box's tooltip says why such a text finds nothing; the dump says it on stderr.
    if (!window.find_query.problem.empty())
        std::fprintf(stderr, "tessaline-dump: %s\n", to_utf8(window.find_query.problem).c_str());
    return write_out(out);
}

// A registry without keys: a library file is shown without the machine's classes.
struct NoRegistry final : platform::RegistrySource {
    platform::Status open_key(platform::KeyHandle, const Text&, platform::KeyHandle&) override {
        return platform::error_file_not_found;
    }
    platform::Status enumerate_subkey(platform::KeyHandle, std::uint32_t, Text&) override {
        return platform::error_no_more_items;
    }
    platform::Status read_default(platform::KeyHandle, Text&) override {
        return platform::error_file_not_found;
    }
    void close_key(platform::KeyHandle) override {}
    platform::Status count_subkeys(platform::KeyHandle, std::uint32_t&) override {
        return platform::error_file_not_found;
    }
};

// Every class of a library file as the window shows it, constants on, one after the
// other; a library without classes shows its constants under its first group's name.
// For trying libraries that no registry entry names, damaged ones among them.
int library_text(const Text& path) {
    NoRegistry registry;
    Component component;
    platform::win32::OleVariants variants;
    NoClipboard clipboard;
    ui::MainWindow window({registry, component.reader, variants, clipboard});
    ui::Form_Load(window);
    std::vector<platform::CoClassEntry> classes;
    Text first_group;
    try {
        auto library = component.reader.library_from_file(path);
        classes = library->coclass_entries();
        if (const auto groups = library->constant_groups(); !groups.empty())
            first_group = groups.front().name;
    } catch (const platform::ComponentFailure&) {
    }
    std::string out;
    const auto show = [&](const Text& name, const Text& clsid, std::optional<Text> class_name) {
        catalogue::ClassRecord record;
        record.progid = name;
        record.clsid = clsid;
        record.file = path;
        ui::select_for_show(window, record, {true, std::move(class_name)});
        out += ui::dump_show(window) + "\n";
    };
    if (classes.empty())
        show(L"", L"", first_group.empty() ? std::nullopt : std::optional<Text>(first_group));
    for (const auto& entry : classes) show(entry.name, entry.guid_text, std::nullopt);
    return write_out(out);
}

int dump(const std::vector<std::wstring>& args) {
    if (args.size() == 1 && args[0] == L"classes") return write_out(ui::dump_classes(read_catalogue()));
    if (const auto status = tree_command(args)) return *status;
    if (const auto show = parse_show(args)) return show_text(*show);
    if (args.size() == 2 && args[0] == L"library") return library_text(args[1]);
    if (args.size() == 2 && args[0] == L"find") return find_text(args[1]);
    std::fputs(usage, stderr);
    return 2;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == platform::win32::helper_switch) {
        platform::win32::OleTypeLibReader oleaut32;
        return platform::win32::serve_helper_requests(oleaut32);
    }
    return platform::run_program("tessaline-dump", [&] { return dump(args); });
}
