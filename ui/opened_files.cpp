#include "ui/opened_files.h"

#include <algorithm>
#include <array>
#include <memory>
#include <string>

#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::ui {

namespace {

// The file's group is keyed by its path, a class by the path and its CLSID: neither is a
// key of the registry's tree (a ProgID prefix, a description, a CLSID followed by a ProgID).
Text class_key(const OpenedFile& file, const catalogue::ClassRecord& record) {
    return file.path + L"|" + record.clsid;
}

Text file_name(const Text& path) {
    const auto slash = path.find_last_of(L"\\/");
    return slash == Text::npos ? path : path.substr(slash + 1);
}

// A library that cannot be read ends the walk and lists nothing: skipped, as inspection skips it.
std::unique_ptr<platform::TypeLibrary> library_or_none(platform::TypeLibReader& reader, const Text& path) {
    try {
        return reader.library_from_file(path);
    } catch (const platform::ComponentFailure&) {
        return nullptr;
    }
}

std::vector<catalogue::ClassRecord> classes_of(platform::TypeLibReader& reader, const Text& path) {
    std::vector<catalogue::ClassRecord> classes;
    for (int resource = 1;; ++resource) {
        const Text library_path = resource == 1 ? path : path + L"\\" + std::to_wstring(resource);
        const auto library = library_or_none(reader, library_path);
        if (!library) break;
        try {
            for (const auto& entry : library->coclass_entries()) {
                catalogue::ClassRecord record;
                record.progid = entry.name;
                record.clsid = entry.guid_text;
                record.file = library_path;
                classes.push_back(std::move(record));
            }
        } catch (const platform::ComponentFailure&) {
            // a library whose classes cannot be listed adds none; the next one is still read
        }
    }
    return classes;
}

// A file without a class stands for itself: inspected, it shows what inspection shows for
// a class its library does not declare.
catalogue::ClassRecord file_itself(const Text& path) {
    catalogue::ClassRecord record;
    record.file = path;
    return record;
}

}  // namespace

void open_library_file(MainWindow& window, const Text& path) {
    auto& files = window.opened_files;
    std::erase_if(files, [&](const OpenedFile& file) { return equal_ignoring_case(file.path, path); });
    OpenedFile opened{path, classes_of(window.services.reader, path)};
    if (opened.classes.empty()) opened.classes.push_back(file_itself(path));
    files.insert(files.begin(), std::move(opened));
    // The find box is emptied, so that the file's group is in the tree.
    window.text_find.caption.clear();
    build_class_tree(window);
    // The group is shown first, and shows nothing: its first class is what was asked for.
    const auto* first = &files.front().classes.front();
    if (!first->clsid.empty())
        select_class(window, [first](const catalogue::ClassRecord& record) { return &record == first; });
}

void add_opened_files(MainWindow& window) {
    auto& tree = window.TreeView;
    const auto first_added = tree.roots.size();
    for (const auto& file : window.opened_files) {
        const auto group = platform::add_node(tree, std::nullopt, file.path, file_name(file.path));
        if (!group) continue;
        const bool holds_classes = !file.classes.front().clsid.empty();
        if (!holds_classes) continue;
        for (const auto& record : file.classes) platform::add_node(tree, group, class_key(file, record), record.progid);
        tree.nodes[*group].expanded = true;
    }
    std::rotate(tree.roots.begin(), tree.roots.begin() + static_cast<std::ptrdiff_t>(first_added), tree.roots.end());
}

const catalogue::ClassRecord* opened_record(const MainWindow& window, platform::NodeId node) {
    const auto& tree = window.TreeView;
    if (window.opened_files.empty() || node >= tree.nodes.size()) return nullptr;
    const Text& key = tree.nodes[node].key;
    for (const auto& file : window.opened_files) {
        if (!key.starts_with(file.path)) continue;
        for (const auto& record : file.classes)
            if (record.clsid.empty() ? key == file.path : key == class_key(file, record)) return &record;
    }
    return nullptr;
}

std::optional<StartTarget> start_target(const std::vector<Text>& arguments) {
    if (arguments.size() != 1 || arguments.front().empty()) return std::nullopt;
    const Text& argument = arguments.front();
    if (argument.front() == L'{') return StartTarget{StartTarget::Kind::clsid, argument};
    constexpr std::array<const wchar_t*, 5> library_extensions = {L".TLB", L".OLB", L".DLL", L".OCX", L".EXE"};
    const Text folded = fold_upper(argument);
    for (const wchar_t* extension : library_extensions)
        if (folded.ends_with(extension)) return StartTarget{StartTarget::Kind::file, argument};
    return StartTarget{StartTarget::Kind::progid, argument};
}

void open_start_target(MainWindow& window, const StartTarget& target) {
    switch (target.kind) {
        case StartTarget::Kind::file: open_library_file(window, target.text); return;
        case StartTarget::Kind::clsid:
            select_class(window, [&](const catalogue::ClassRecord& record) {
                return equal_ignoring_case(record.clsid, target.text);
            });
            return;
        case StartTarget::Kind::progid:
            select_class(window, [&](const catalogue::ClassRecord& record) {
                return equal_ignoring_case(record.progid, target.text);
            });
            return;
    }
}

}  // namespace tessaline::ui
