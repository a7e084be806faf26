/*
 * Turns a server entry into a file path in steps: expand environment references, trim the blanks,
 * cut off arguments, then search for a bare name. The order matters, since a path with
 * %ProgramFiles% in it can be tested on disk only after expansion. Where no file is found the text
 * at hand is passed on, so the result need not exist.
 */
#include "platform/win32/server_path.h"

#include <windows.h>

namespace tessaline::platform::win32 {
namespace {

Text expand_environment(const Text& text) {
    DWORD size = ExpandEnvironmentStringsW(text.c_str(), nullptr, 0);
    if (size == 0) return text;
    Text expanded(size, L'\0');
    size = ExpandEnvironmentStringsW(text.c_str(), expanded.data(), size);
    // The size exceeds the buffer if a variable grew between the two calls; the text then stays
    // unexpanded.
    if (size == 0 || size > expanded.size()) return text;
    // The size counts the terminating null, which is cut off here.
    expanded.resize(size - 1);
    return expanded;
}

Text trim(const Text& text) {
    const auto first = text.find_first_not_of(L" \t");
    if (first == Text::npos) return {};
    return text.substr(first, text.find_last_not_of(L" \t") - first + 1);
}

bool has_extension(const Text& path) {
    const auto dot = path.find_last_of(L'.');
    // A dot in a folder's name does not count: C:\app.d\server has no extension.
    return dot != Text::npos && path.find_first_of(L"\\/", dot) == Text::npos;
}

bool has_directory(const Text& path) { return path.find_first_of(L"\\/:") != Text::npos; }

Text on_search_path(const Text& name) {
    wchar_t found[MAX_PATH];
    const DWORD n = SearchPathW(nullptr, name.c_str(), nullptr, MAX_PATH, found, nullptr);
    // From MAX_PATH up, the result is the size needed and the buffer holds no path.
    return n > 0 && n < MAX_PATH ? Text(found, n) : name;
}

Text executable_of(const Text& line) {
    // Tested first, so that a full path with blanks and no arguments is not split.
    if (line.empty() || is_file(line)) return line;
    if (line.front() == L'"') {
        const auto close = line.find(L'"', 1);
        return line.substr(1, close == Text::npos ? Text::npos : close - 1);
    }
    for (auto blank = line.find(L' '); blank != Text::npos; blank = line.find(L' ', blank + 1)) {
        const Text prefix = line.substr(0, blank);
        if (is_file(prefix)) return prefix;
        if (!has_extension(prefix) && is_file(prefix + L".exe")) return prefix + L".exe";
    }
    return line;
}

}  // namespace

bool is_file(const Text& path) {
    const DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

Text server_file_path(const Text& entry) {
    Text path = executable_of(trim(expand_environment(entry)));
    if (!path.empty() && !has_directory(path)) path = on_search_path(path);
    return path;
}

}  // namespace tessaline::platform::win32
