/*
 * Writes the class table and the tree as tab-separated UTF-8 lines, one for each record or node.
 * Both go through append_line, which escapes every field first, so that a tab or line break inside
 * a text cannot shift a column or split a line.
 */
#include "ui/dump_text.h"

#include <initializer_list>

namespace tessaline::ui {
namespace {

void append_line(std::string& out, const Text& indent, std::initializer_list<const Text*> fields) {
    Text line = indent;
    bool first = true;
    for (const Text* field : fields) {
        if (!first) line += L'\t';
        line += escape_field(*field);
        first = false;
    }
    // Added after the fields are escaped, so it stays a real line end.
    line += L'\n';
    out += to_utf8(line);
}

}  // namespace

Text escape_field(const Text& field) {
    Text out;
    out.reserve(field.size());
    for (const wchar_t c : field) {
        switch (c) {
            case L'\t': out += L"\\t"; break;
            case L'\r': out += L"\\r"; break;
            case L'\n': out += L"\\n"; break;
            default: out += c;
        }
    }
    return out;
}

std::string dump_classes(const catalogue::ClassTable& table) {
    std::string out;
    for (const auto& r : table.records)
        append_line(out, {}, {&r.clsid, &r.progid, &r.server, &r.type, &r.description, &r.file, &r.typelib});
    return out;
}

std::string dump_tree(const platform::TreeModel& tree) {
    static const Text child_indent = L"  ";
    std::string out;
    for (const auto root : tree.roots) {
        const auto& node = tree.nodes[root];
        append_line(out, {}, {&node.text, &node.tag});
        // A child is written with its key, a top-level node with its tag; the indent tells the two
        // kinds of line apart.
        for (const auto child : node.children)
            append_line(out, child_indent, {&tree.nodes[child].text, &tree.nodes[child].key});
    }
    return out;
}

}  // namespace tessaline::ui
