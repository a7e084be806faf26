#pragma once
// A registry source over a MemoryRegistry that fails where a test says: the root's open,
// or the enumeration of a key at an index. It also keeps the most keys open at once.
#include <algorithm>
#include <map>
#include <utility>

#include "platform/memory/memory_registry.h"

namespace tessaline::test {

class FailingRegistry final : public platform::RegistrySource {
public:
    explicit FailingRegistry(platform::MemoryRegistry& inner) : inner_(inner) {}

    bool root_fails = false;
    // (path from the root, index) -> status of enumerate_subkey there.
    std::map<std::pair<Text, std::uint32_t>, platform::Status> enumerate_failures;
    std::size_t peak_open = 0;

    platform::Status open_key(platform::KeyHandle parent, const Text& path, platform::KeyHandle& opened) override {
        Text full = path_of(parent);
        if (!full.empty() && !path.empty()) full += L'\\';
        full += path;
        if (root_fails && full.empty()) return 5;
        const auto status = inner_.open_key(parent, path, opened);
        if (status == platform::status_ok) {
            paths_[opened] = full;
            peak_open = std::max(peak_open, inner_.open_count());
        }
        return status;
    }
    platform::Status enumerate_subkey(platform::KeyHandle key, std::uint32_t index, Text& name) override {
        const auto failure = enumerate_failures.find({path_of(key), index});
        if (failure != enumerate_failures.end()) return failure->second;
        return inner_.enumerate_subkey(key, index, name);
    }
    platform::Status read_default(platform::KeyHandle key, Text& data) override {
        return inner_.read_default(key, data);
    }
    platform::Status count_subkeys(platform::KeyHandle key, std::uint32_t& count) override {
        return inner_.count_subkeys(key, count);
    }
    void close_key(platform::KeyHandle key) override {
        paths_.erase(key);
        inner_.close_key(key);
    }

private:
    Text path_of(platform::KeyHandle key) const {
        const auto found = paths_.find(key);
        return found == paths_.end() ? Text() : found->second;
    }

    platform::MemoryRegistry& inner_;
    std::map<platform::KeyHandle, Text> paths_;
};

}  // namespace tessaline::test
