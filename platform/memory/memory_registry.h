#pragma once
// A registry source held in memory, with the key layout and limits of the Windows one as
// Wine shows them: for tests, benchmarks and the native build.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/registry_source.h"

namespace tessaline::platform {

enum RegistryType : std::uint32_t {
    reg_none = 0, reg_sz = 1, reg_expand_sz = 2, reg_binary = 3, reg_dword = 4, reg_multi_sz = 7,
};

struct MemoryValue {
    RegistryType type = reg_sz;
    std::string bytes;  // as stored, one byte an ANSI character; a string's NUL only if stored
};

// A string value stored as its bytes and a terminating NUL.
MemoryValue string_value(const std::string& text, RegistryType type = reg_sz);

struct MemoryKey {
    Text name;
    std::optional<MemoryValue> default_value;
    bool openable = true;  // false: opening it fails as a key without read access does
    std::vector<std::unique_ptr<MemoryKey>> subkeys;    // in enumeration order
    std::unordered_map<Text, MemoryKey*> by_name;        // folded name -> subkey
};

class MemoryRegistry final : public RegistrySource {
public:
    MemoryRegistry();

    // The key at path under the root (parts joined by backslashes), made as needed; a new
    // subkey comes last in its parent's enumeration.
    MemoryKey& key(const Text& path);
    // key(path) with its default value set to the string text and its NUL.
    MemoryKey& set(const Text& path, const std::string& text);

    // Names compare ignoring case. A name of name_buffer_chars characters or more answers
    // error_more_data. A string value (reg_sz, reg_expand_sz, reg_multi_sz) stored without
    // a final NUL reads with one added, as Wine's ANSI read gives it; a value that needs
    // more than value_buffer_bytes answers error_more_data.
    Status open_key(KeyHandle parent, const Text& path, KeyHandle& opened) override;
    Status enumerate_subkey(KeyHandle key, std::uint32_t index, Text& name) override;
    Status read_default(KeyHandle key, Text& data) override;
    void close_key(KeyHandle key) override;
    Status count_subkeys(KeyHandle key, std::uint32_t& count) override;

    // Keys opened and not yet closed.
    std::size_t open_count() const { return handles_.size(); }
    // Calls of the source's operations so far.
    std::uint64_t call_count() const { return calls_; }

private:
    MemoryKey* resolve(KeyHandle handle);

    MemoryKey root_;
    std::unordered_map<KeyHandle, MemoryKey*> handles_;
    KeyHandle next_handle_ = 0x1000;
    std::uint64_t calls_ = 0;
};

}  // namespace tessaline::platform
