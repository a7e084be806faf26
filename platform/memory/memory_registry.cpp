/*
 * Keeps a tree of keys in memory and answers the registry operations from it. Callers build the
 * tree through key and set, which create missing parts as they walk a path; open_key walks the
 * same way but creates nothing. An open handle maps to a plain pointer into the tree, and the
 * operations turn it back into a key through resolve. The call counter goes up before any check,
 * so failed operations count too.
 */
#include "platform/memory/memory_registry.h"

namespace tessaline::platform {
namespace {

constexpr Status error_access_denied = 5;
constexpr Status error_invalid_handle = 6;

// Calls f with each part of a backslash-joined path; stops at the first false.
template <typename F>
bool for_each_part(const Text& path, F f) {
    // Without this test an empty path would yield one empty part; with it, key gives the root and
    // open_key a second handle to the parent.
    if (path.empty()) return true;
    std::size_t start = 0;
    for (;;) {
        const auto end = path.find(L'\\', start);
        if (!f(path.substr(start, end == Text::npos ? Text::npos : end - start))) return false;
        if (end == Text::npos) return true;
        start = end + 1;
    }
}

MemoryKey* find_subkey(MemoryKey& key, const Text& name) {
    const auto found = key.by_name.find(fold_upper(name));
    return found == key.by_name.end() ? nullptr : found->second;
}

bool is_string(RegistryType type) {
    return type == reg_sz || type == reg_expand_sz || type == reg_multi_sz;
}

}  // namespace

MemoryValue string_value(const std::string& text, RegistryType type) {
    return MemoryValue{type, text + '\0'};
}

MemoryRegistry::MemoryRegistry() = default;

MemoryKey& MemoryRegistry::key(const Text& path) {
    MemoryKey* key = &root_;
    for_each_part(path, [&key](const Text& part) {
        MemoryKey* sub = find_subkey(*key, part);
        if (!sub) {
            // Each key has its own allocation, so growth of the vector moves only the owners and
            // leaves references, by_name and handles_ pointing at live keys.
            key->subkeys.push_back(std::make_unique<MemoryKey>());
            sub = key->subkeys.back().get();
            sub->name = part;
            key->by_name.emplace(fold_upper(part), sub);
        }
        key = sub;
        return true;
    });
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
    if (!key) return error_invalid_handle;
    // A missing part sets key to null and ends the walk at once, so null is not searched for the
    // next part.
    if (!for_each_part(path, [&key](const Text& part) { return (key = find_subkey(*key, part)) != nullptr; }))
        return error_file_not_found;
    // Only the last key is tested: a key that is not openable can still be passed through on the
    // way to a subkey.
    if (!key->openable) return error_access_denied;
    // Numbers count up from 0x1000 and are not reused after a close, so a stale handle is answered
    // with error_invalid_handle.
    opened = next_handle_++;
    handles_.emplace(opened, key);
    return status_ok;
}

Status MemoryRegistry::enumerate_subkey(KeyHandle handle, std::uint32_t index, Text& name) {
    ++calls_;
    MemoryKey* key = resolve(handle);
    if (!key) return error_invalid_handle;
    if (index >= key->subkeys.size()) return error_no_more_items;
    const auto& sub = *key->subkeys[index];
    // The limit includes the NUL: 255 characters fit, 256 do not.
    if (sub.name.size() >= name_buffer_chars) return error_more_data;
    name = sub.name;
    return status_ok;
}

Status MemoryRegistry::read_default(KeyHandle handle, Text& data) {
    ++calls_;
    MemoryKey* key = resolve(handle);
    if (!key) return error_invalid_handle;
    if (!key->default_value) return error_file_not_found;
    const auto& value = *key->default_value;
    // The added NUL counts towards the limit: 256 string bytes without one need 257 and fail,
    // while an empty value stays empty.
    const bool add_nul = is_string(value.type) && !value.bytes.empty() && value.bytes.back() != '\0';
    const std::size_t size = value.bytes.size() + (add_nul ? 1 : 0);
    if (size > value_buffer_bytes) return error_more_data;
    data.assign(size, L'\0');
    // The cast through unsigned char keeps byte 0xE9 as character 0xE9 where char is signed. An
    // added NUL is already in place from the assign.
    for (std::size_t i = 0; i < value.bytes.size(); ++i)
        data[i] = static_cast<wchar_t>(static_cast<unsigned char>(value.bytes[i]));
    return status_ok;
}

void MemoryRegistry::close_key(KeyHandle handle) {
    ++calls_;
    handles_.erase(handle);
}

Status MemoryRegistry::count_subkeys(KeyHandle handle, std::uint32_t& count) {
    ++calls_;
    MemoryKey* key = resolve(handle);
    if (!key) return error_invalid_handle;
    count = static_cast<std::uint32_t>(key->subkeys.size());
    return status_ok;
}

}  // namespace tessaline::platform
