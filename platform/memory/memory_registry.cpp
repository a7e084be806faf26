#include "platform/memory/memory_registry.h"

namespace tessaline::platform {
namespace {

std::vector<Text> split_path(const Text& path) {
    std::vector<Text> parts;
    if (path.empty()) return parts;
    Text part;
    for (wchar_t c : path) {
        if (c == L'\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

MemoryKey* find_subkey(MemoryKey& key, const Text& name) {
    for (auto& sub : key.subkeys)
        if (equal_ignoring_case(sub->name, name)) return sub.get();
    return nullptr;
}

}  // namespace

MemoryValue string_value(const std::string& text, RegistryType type) {
    return MemoryValue{type, text + '\0'};
}

MemoryRegistry::MemoryRegistry() = default;

MemoryKey& MemoryRegistry::key(const Text& path) {
    MemoryKey* key = &root_;
    for (const auto& part : split_path(path)) {
        MemoryKey* sub = find_subkey(*key, part);
        if (!sub) {
            key->subkeys.push_back(std::make_unique<MemoryKey>());
            sub = key->subkeys.back().get();
            sub->name = part;
        }
        key = sub;
    }
    return *key;
}

MemoryKey& MemoryRegistry::set(const Text& path, const std::string& text) {
    auto& k = key(path);
    k.default_value = string_value(text);
    return k;
}

MemoryKey* MemoryRegistry::resolve(KeyHandle handle) {
    if (handle == classes_root) return &root_;
    const auto found = handles_.find(handle);
    return found == handles_.end() ? nullptr : found->second;
}

Status MemoryRegistry::open_key(KeyHandle parent, const Text& path, KeyHandle& opened) {
    ++calls_;
    MemoryKey* key = resolve(parent);
    if (!key) return 6;  // ERROR_INVALID_HANDLE
    for (const auto& part : split_path(path)) {
        key = find_subkey(*key, part);
        if (!key) return error_file_not_found;
    }
    if (!key->openable) return 5;  // ERROR_ACCESS_DENIED
    opened = next_handle_++;
    handles_[opened] = key;
    return status_ok;
}

Status MemoryRegistry::enumerate_subkey(KeyHandle handle, std::uint32_t index, Text& name) {
    ++calls_;
    MemoryKey* key = resolve(handle);
    if (!key) return 6;
    if (index >= key->subkeys.size()) return error_no_more_items;
    const auto& sub = *key->subkeys[index];
    if (sub.name.size() >= name_buffer_chars) return error_more_data;
    name = sub.name;
    return status_ok;
}

Status MemoryRegistry::read_default(KeyHandle handle, Text& data) {
    ++calls_;
    MemoryKey* key = resolve(handle);
    if (!key) return 6;
    if (!key->default_value) return error_file_not_found;
    const auto& bytes = key->default_value->bytes;
    if (bytes.size() > value_buffer_bytes) return error_more_data;
    data.assign(bytes.size(), L'\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        data[i] = static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]));
    return status_ok;
}

void MemoryRegistry::close_key(KeyHandle handle) {
    ++calls_;
    handles_.erase(handle);
}

}  // namespace tessaline::platform
