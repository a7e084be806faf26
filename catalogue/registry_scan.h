#pragma once
#include <cstdint>
#include <memory>
#include <utility>

#include "catalogue/class_table.h"
#include "catalogue/scoped_key.h"
#include "platform/registry_source.h"

namespace tessaline::catalogue {

// 256 spaces: what a name or value buffer holds before a read.
const Text& filler();

// Cuts text at its first NUL (changed in place) and returns it.
Text& cut_at_nul(Text& text);

struct ValueRead {
    bool ok = false;
    Text text;  // the value cut at its first NUL; the filler when it could not be read
};

// The default value of key, or of its subkey `subkey` when that is not empty.
ValueRead read_default_value(platform::RegistrySource& registry, platform::KeyHandle key,
                             const Text& subkey = {});

struct ReadBuffers;

// The scan of the root's keys, a slice at a time: it stops after any key and goes on from
// the next, so that a window can handle its messages between slices. The root stays open
// from the first slice to the end.
class RegistryScan {
public:
    explicit RegistryScan(platform::RegistrySource& registry);
    ~RegistryScan();
    RegistryScan(const RegistryScan&) = delete;
    RegistryScan& operator=(const RegistryScan&) = delete;

    // Reads up to `keys` more keys of the root, in the source's order, appending their
    // records to table. False once the last key has been read (at once for a root that
    // cannot be opened).
    bool read(ClassTable& table, std::uint32_t keys);

    // Keys looked at so far, and the number of keys the root held when the scan began (0
    // when they could not be counted): a progress, not a limit, since keys may come and go.
    std::uint32_t keys_read() const { return index_; }
    std::uint32_t keys_counted() const { return counted_; }

private:
    platform::RegistrySource& registry_;
    ScopedKey root_;
    std::unique_ptr<ReadBuffers> buffers_;
    std::uint32_t index_ = 0;
    std::uint32_t counted_ = 0;
    bool done_ = false;
};

// Appends a record for every creatable class under the root with a readable server entry:
// one scan read to its end.
void scan_registry(platform::RegistrySource& registry, ClassTable& table);

}  // namespace tessaline::catalogue
