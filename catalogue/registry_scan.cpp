#include "catalogue/registry_scan.h"

#include <initializer_list>
#include <limits>
#include <memory>
#include <optional>
#include <string_view>

#include "catalogue/for_each_subkey.h"
#include "catalogue/scoped_key.h"

namespace tessaline::catalogue {

// The buffers one scan reads into, kept from key to key: a record then allocates only the
// texts it keeps, each once.
struct ReadBuffers {
    Text clsid, description, version, file, typelib;
    Text class_path;  // "CLSID\<clsid>"
    Text name;        // of the root's key
};

namespace {

using platform::KeyHandle;
using platform::RegistrySource;

// The server entries of a class key, in the order they are tried.
const Text server_entries[] = {L"InprocServer32", L"InprocHandler32", L"LocalServer32"};

// Reads the default value of key, or of its subkey when one is named, into data as the
// read returned it (not cut at its NUL). On failure data is left as it was and false is
// given: the callers that need the filler put it in themselves, the others spare its copy.
bool read_into(RegistrySource& registry, KeyHandle key, const Text* subkey, Text& data) {
    if (!subkey) return registry.read_default(key, data) == platform::status_ok;
    const ScopedKey opened(registry, key, *subkey);
    return opened.is_open() && registry.read_default(opened.handle(), data) == platform::status_ok;
}

// The text before the first NUL: only the bytes the read returned count, so a value stored
// without a NUL is not followed by what the buffer held before.
std::wstring_view before_nul(const Text& data) {
    return std::wstring_view(data).substr(0, data.find(L'\0'));
}

// text set to the parts joined, in one allocation.
void assign_joined(Text& text, std::initializer_list<std::wstring_view> parts) {
    std::size_t size = 0;
    for (const auto part : parts) size += part.size();
    text.clear();
    text.reserve(size);
    for (const auto part : parts) text.append(part);
}

// The record for the key `progid` under root, or none when it names no class with a
// readable server entry.
std::optional<ClassRecord> read_class(RegistrySource& registry, KeyHandle root, const Text& progid,
                                      ReadBuffers& buffers) {
    static const Text clsid_subkey = L"CLSID";
    static const Text version_subkey = L"Version";
    static const Text typelib_subkey = L"TypeLib";
    static const Text class_prefix = L"CLSID\\";

    // Each early return skips this key, and the scan goes on with the next one.
    const ScopedKey progid_key(registry, root, progid);
    if (!progid_key.is_open()) return std::nullopt;
    // No CLSID subkey or no readable value: not a class (a file type, for one).
    if (!read_into(registry, progid_key.handle(), &clsid_subkey, buffers.clsid)) return std::nullopt;
    const std::wstring_view clsid = before_nul(buffers.clsid);

    std::wstring_view description, version, file, typelib;
    bool has_version = false;
    bool has_server = false;
    {
        buffers.class_path.assign(class_prefix).append(clsid);
        const ScopedKey class_key(registry, root, buffers.class_path);
        if (!class_key.is_open()) return std::nullopt;  // the CLSID names no class key we can read
        // An unreadable description stays empty.
        if (read_into(registry, class_key.handle(), nullptr, buffers.description))
            description = before_nul(buffers.description);
        has_version = read_into(registry, class_key.handle(), &version_subkey, buffers.version);
        if (has_version) version = before_nul(buffers.version);
        for (const auto& entry : server_entries) {
            has_server = read_into(registry, class_key.handle(), &entry, buffers.file);
            if (has_server) break;
        }
        if (has_server) file = before_nul(buffers.file);
        typelib = read_into(registry, class_key.handle(), &typelib_subkey, buffers.typelib)
                      ? before_nul(buffers.typelib)
                      : std::wstring_view(filler());
    }
    if (!has_server) return std::nullopt;  // registered, but not creatable

    if (!description.empty() && description.front() == L'&') description.remove_prefix(1);
    // A version that was read and does not begin with a space; an unread one stands for
    // the filler, which does.
    const bool shows_version = has_version && (version.empty() || version.front() != L' ');
    ClassRecord record;
    record.clsid = clsid;
    record.progid = progid;
    record.file = file;
    if (shows_version) {
        assign_joined(record.description, {description, L" (Ver ", version, L")"});
        // "{library GUID}version", nothing between: class inspection splits it after the "}".
        assign_joined(record.typelib, {typelib, version});
    } else {
        record.description = description;
        record.typelib = typelib;
    }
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
    if (read.ok)
        cut_at_nul(read.text);
    else
        read.text = filler();
    return read;
}

RegistryScan::RegistryScan(RegistrySource& registry)
    : registry_(registry), root_(registry, platform::classes_root, Text()),
      buffers_(std::make_unique<ReadBuffers>()) {
    done_ = !root_.is_open();
    // Uncounted, the scan reads all the same: only its progress is unknown.
    if (!done_ && registry.count_subkeys(root_.handle(), counted_) != platform::status_ok) counted_ = 0;
}

RegistryScan::~RegistryScan() = default;

bool RegistryScan::read(ClassTable& table, std::uint32_t keys) {
    for (std::uint32_t n = 0; n < keys && !done_; ++n) {
        const SubkeyRead step = read_subkey(registry_, root_.handle(), index_, buffers_->name);
        if (step == SubkeyRead::end) {
            done_ = true;
            break;
        }
        ++index_;
        if (step == SubkeyRead::skipped) continue;
        // Names under the root are unique; a record whose key is taken all the same (a CLSID
        // text and a name that join to another pair's key) is left out by the add.
        if (auto record = read_class(registry_, root_.handle(), buffers_->name, *buffers_))
            add_record(table, std::move(*record));
    }
    return !done_;
}

void scan_registry(RegistrySource& registry, ClassTable& table) {
    RegistryScan scan(registry);
    while (scan.read(table, std::numeric_limits<std::uint32_t>::max())) {
    }
}

}  // namespace tessaline::catalogue
