/*
 * Lets code written against RegistrySource read the live registry: it opens keys below
 * classes_root or another open key, walks their subkeys by index, and closes each opened key
 * itself.
 */
#pragma once
#include "platform/registry_source.h"

namespace tessaline::platform::win32 {

// HKEY_CLASSES_ROOT through the ANSI registry functions, read-only (KEY_READ).
class Win32Registry final : public RegistrySource {
public:
    Status open_key(KeyHandle parent, const Text& path, KeyHandle& opened) override;
    Status enumerate_subkey(KeyHandle key, std::uint32_t index, Text& name) override;
    Status read_default(KeyHandle key, Text& data) override;
    Status count_subkeys(KeyHandle key, std::uint32_t& count) override;
    void close_key(KeyHandle key) override;
};

}  // namespace tessaline::platform::win32
