#include "catalogue/registry_scan.h"

#include <optional>

#include "catalogue/scoped_key.h"

namespace tessaline::catalogue {
namespace {

using platform::KeyHandle;
using platform::RegistrySource;

// The server entries of a class key, in the order they are tried.
const Text server_entries[] = {L"InprocServer32", L"InprocHandler32", L"LocalServer32"};

// Reads the default value of key, or of its subkey when one is named, into text, cut at
// its first NUL. On failure text is left as it was and false is given: the callers that
// need the filler put it in themselves, the others spare its copy.
bool read_into(RegistrySource& registry, KeyHandle key, const Text* subkey, Text& text) {
    if (!subkey) {
        Text data;
        if (registry.read_default(key, data) != platform::status_ok) return false;
        // Only the bytes the read returned count: a value stored without a NUL is not
        // followed by what the buffer held before.
        text = std::move(cut_at_nul(data));
        return true;
    }
    const ScopedKey opened(registry, key, *subkey);
    return opened.is_open() && read_into(registry, opened.handle(), nullptr, text);
}

// The record for the key `progid` under root, or none when it names no class with a
// readable server entry.
std::optional<ClassRecord> read_class(RegistrySource& registry, KeyHandle root, const Text& progid) {
    static const Text clsid_subkey = L"CLSID";
    static const Text version_subkey = L"Version";
    static const Text typelib_subkey = L"TypeLib";
    static const Text class_prefix = L"CLSID\\";

    // Each early return skips this key, and the scan goes on with the next one.
    const ScopedKey progid_key(registry, root, progid);
    if (!progid_key.is_open()) return std::nullopt;
    ClassRecord record;
    // No CLSID subkey or no readable value: not a class (a file type, for one).
    if (!read_into(registry, progid_key.handle(), &clsid_subkey, record.clsid)) return std::nullopt;

    Text version;
    bool has_version = false;
    bool has_server = false;
    {
        const ScopedKey class_key(registry, root, class_prefix + record.clsid);
        if (!class_key.is_open()) return std::nullopt;  // the CLSID names no class key we can read
        // An unreadable description stays empty.
        read_into(registry, class_key.handle(), nullptr, record.description);
        has_version = read_into(registry, class_key.handle(), &version_subkey, version);
        for (const auto& entry : server_entries) {
            has_server = read_into(registry, class_key.handle(), &entry, record.file);
            if (has_server) break;
        }
        if (!read_into(registry, class_key.handle(), &typelib_subkey, record.typelib)) record.typelib = filler();
    }
    if (!has_server) return std::nullopt;  // registered, but not creatable

    if (!record.description.empty() && record.description.front() == L'&') record.description.erase(0, 1);
    // A version that was read and does not begin with a space; an unread one stands for
    // the filler, which does.
    if (has_version && (version.empty() || version.front() != L' ')) {
        record.description.append(L" (Ver ").append(version).append(L")");
        record.typelib += version;
    }
    record.progid = progid;
    return record;
}

}  // namespace

const Text& filler() {
    static const Text text(platform::value_buffer_bytes, L' ');
    return text;
}

Text& cut_at_nul(Text& text) {
    const auto nul = text.find(L'\0');
    if (nul != Text::npos) text.erase(nul);
    return text;
}

ValueRead read_default_value(RegistrySource& registry, KeyHandle key, const Text& subkey) {
    ValueRead read;
    read.ok = read_into(registry, key, subkey.empty() ? nullptr : &subkey, read.text);
    if (!read.ok) read.text = filler();
    return read;
}

void scan_registry(RegistrySource& registry, ClassTable& table) {
    const ScopedKey root(registry, platform::classes_root, Text());
    if (!root.is_open()) return;
    Text name;
    for (std::uint32_t index = 0;; ++index) {
        const platform::Status status = registry.enumerate_subkey(root.handle(), index, name);
        // A name too long for the buffer: skip that one key, the ones after it still count.
        if (status == platform::error_more_data) continue;
        if (status != platform::status_ok) break;
        cut_at_nul(name);
        // Names under the root are unique; a record whose key is taken all the same (a CLSID
        // text and a name that join to another pair's key) is left out by the add.
        if (auto record = read_class(registry, root.handle(), name)) add_record(table, std::move(*record));
    }
}

}  // namespace tessaline::catalogue
