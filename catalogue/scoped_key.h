#pragma once
// A key opened through a registry source and closed when the scope ends, so that every
// key the catalogue opens is closed on every path.
#include "platform/registry_source.h"

namespace tessaline::catalogue {

class ScopedKey {
public:
    ScopedKey(platform::RegistrySource& registry, platform::KeyHandle parent, const Text& path)
        : registry_(registry), status_(registry.open_key(parent, path, handle_)) {}
    ~ScopedKey() {
        if (is_open()) registry_.close_key(handle_);
    }
    ScopedKey(const ScopedKey&) = delete;
    ScopedKey& operator=(const ScopedKey&) = delete;

    bool is_open() const { return status_ == platform::status_ok; }
    // Valid only while is_open().
    platform::KeyHandle handle() const { return handle_; }

private:
    platform::RegistrySource& registry_;
    platform::KeyHandle handle_ = 0;
    platform::Status status_;
};

}  // namespace tessaline::catalogue
