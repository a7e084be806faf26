// tessaline-dump: the class catalogue as the window holds it, as text on stdout.
// Reads HKEY_CLASSES_ROOT only; writes nothing but its output.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <string>
#include <vector>

#include "catalogue/class_tree.h"
#include "catalogue/registry_scan.h"
#include "platform/win32/registry_win32.h"
#include "ui/dump_text.h"

namespace {

using namespace tessaline;

const char usage[] =
    "usage: tessaline-dump classes\n"
    "       tessaline-dump tree progid|description\n";

catalogue::ClassTable read_catalogue() {
    platform::win32::Win32Registry registry;
    catalogue::ClassTable table;
    catalogue::scan_registry(registry, table);
    catalogue::mark_groups(table);
    return table;
}

std::string tree_text(catalogue::Grouping grouping) {
    const auto table = read_catalogue();
    platform::TreeModel tree;
    catalogue::build_tree(table, tree, grouping, [](platform::NodeId) {});
    return ui::dump_tree(tree);
}

// UTF-8 exactly as made: stdout in binary mode, so that "\n" stays one byte.
int write_out(const std::string& text) {
    _setmode(_fileno(stdout), _O_BINARY);
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    return written && std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::vector<std::wstring> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == L"classes") return write_out(ui::dump_classes(read_catalogue()));
    if (args.size() == 2 && args[0] == L"tree") {
        if (args[1] == L"progid") return write_out(tree_text(catalogue::Grouping::progid));
        if (args[1] == L"description") return write_out(tree_text(catalogue::Grouping::description));
    }
    // Further commands (show <ProgID> ...) are dispatched here, before the usage.
    std::fputs(usage, stderr);
    return 2;
}
