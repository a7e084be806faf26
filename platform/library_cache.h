#pragma once
// The recently opened type libraries (or what was answered about them), kept so that
// browsing the classes of one library loads and parses it once. An entry is keyed by the
// file's path and its last-write time (with its size): a file changed since it was read is
// read afresh. It holds a handful at most and drops the one used longest ago. Used on one
// thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/text.h"

namespace tessaline::platform {

struct FileStamp {
    Text path;
    std::uint64_t write_time = 0;  // FILETIME, 100 ns units
    std::uint64_t size = 0;
};

// A file's stamp; nothing when its attributes cannot be read (then nothing is kept for it).
using StampOf = std::function<std::optional<FileStamp>(const Text& path)>;

inline std::optional<FileStamp> no_stamp(const Text&) { return std::nullopt; }

// Paths compare ignoring case, as the file system does.
inline bool same_file(const FileStamp& a, const FileStamp& b) {
    return equal_ignoring_case(a.path, b.path) && a.write_time == b.write_time && a.size == b.size;
}

template <typename Library>
class LibraryCache {
public:
    static constexpr std::size_t default_capacity = 4;
    explicit LibraryCache(StampOf stamp_of, std::size_t capacity = default_capacity)
        : stamp_of_(std::move(stamp_of)), capacity_(capacity) {}

    // The library of that file: the kept one while the file is unchanged, otherwise
    // load(path) (whose failure passes on and keeps nothing).
    template <typename Load>
    std::shared_ptr<const Library> open(const Text& path, Load&& load) {
        const auto stamp = stamp_of_(path);
        if (!stamp) return std::make_shared<const Library>(load(path));
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!equal_ignoring_case(entries_[i].stamp.path, stamp->path)) continue;
            if (same_file(entries_[i].stamp, *stamp)) {
                // Most recently used first.
                Entry hit = std::move(entries_[i]);
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
                entries_.insert(entries_.begin(), hit);
                return entries_.front().library;
            }
            entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));  // changed
            break;
        }
        auto library = std::make_shared<const Library>(load(path));
        entries_.insert(entries_.begin(), Entry{*stamp, library});
        if (entries_.size() > capacity_) entries_.pop_back();
        return library;
    }

    void clear() { entries_.clear(); }

private:
    struct Entry {
        FileStamp stamp;
        std::shared_ptr<const Library> library;
    };
    StampOf stamp_of_;
    std::size_t capacity_;
    std::vector<Entry> entries_;
};

}  // namespace tessaline::platform
