#include "catalogue/registry_scan.h"

#include <optional>

#include "catalogue/scoped_key.h"

namespace tessaline::catalogue {
namespace {

using platform::KeyHandle;
using platform::RegistrySource;

// The server entries of a class key, in the order they are tried.
const Text server_entries[] = {L"InprocServer32", L"InprocHandler32", L"LocalServer32"};

ValueRead read_value(RegistrySource& registry, KeyHandle key) {
    ValueRead read;
    if (registry.read_default(key, read.text) != platform::status_ok) return {false, filler()};
    // Only the bytes the read returned count: a value stored without a NUL is not followed
    // by what the buffer held before.
    read.ok = true;
    cut_at_nul(read.text);
    return read;
}

// The record for the key `progid` under root, or none when it names no class with a
// readable server entry.
std::optional<ClassRecord> read_class(RegistrySource& registry, KeyHandle root, const Text& progid) {
    static const Text clsid_subkey = L"CLSID";
    static const Text version_subkey = L"Version";
    static const Text typelib_subkey = L"TypeLib";

    const ScopedKey progid_key(registry, root, progid);
    if (!progid_key.is_open()) return std::nullopt;
    ValueRead clsid = read_default_value(registry, progid_key.handle(), clsid_subkey);
    if (!clsid.ok) return std::nullopt;

    ClassRecord record;
    Text version;
    bool has_server = false;
    {
        const ScopedKey class_key(registry, root, L"CLSID\\" + clsid.text);
        if (!class_key.is_open()) return std::nullopt;
        ValueRead description = read_value(registry, class_key.handle());
        if (description.ok) record.description = std::move(description.text);
        version = read_default_value(registry, class_key.handle(), version_subkey).text;
        for (const auto& entry : server_entries) {
            ValueRead file = read_default_value(registry, class_key.handle(), entry);
            if (file.ok) {
                record.file = std::move(file.text);
                has_server = true;
                break;
            }
        }
        record.typelib = read_default_value(registry, class_key.handle(), typelib_subkey).text;
    }
    if (!has_server) return std::nullopt;

    if (!record.description.empty() && record.description.front() == L'&') record.description.erase(0, 1);
    // A version that was read and does not begin with a space; the filler does.
    if (version.empty() || version.front() != L' ') {
        record.description += L" (Ver " + version + L")";
        record.typelib += version;
    }
    record.clsid = std::move(clsid.text);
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
    if (subkey.empty()) return read_value(registry, key);
    const ScopedKey opened(registry, key, subkey);
    if (!opened.is_open()) return {false, filler()};
    return read_value(registry, opened.handle());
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
        if (auto record = read_class(registry, root.handle(), name)) add_record(table, std::move(*record));
    }
}

}  // namespace tessaline::catalogue
