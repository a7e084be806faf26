#pragma once
// A reader that remembers the files that held no library while they are unchanged: the
// indexer opens the server file of every class, and many classes share a server that holds
// none (a system DLL), whose file the component would otherwise check again at every one.
// The component keeps a failure only among its last few files, as it keeps its libraries;
// this keeps every one.
#include <memory>
#include <utility>
#include <vector>

#include "platform/library_cache.h"
#include "platform/type_library.h"

namespace tessaline::platform {

class FailedOpensKept final : public TypeLibReader {
public:
    // The reader outlives this one.
    FailedOpensKept(TypeLibReader& reader, StampOf stamp_of)
        : reader_(reader), stamp_of_(std::move(stamp_of)) {}

    std::unique_ptr<TypeLibrary> library_from_file(const Text& path) override {
        const auto stamp = stamp_of_(path);
        if (stamp)
            for (const auto& failed : failed_)
                if (same_file(failed, *stamp)) throw ComponentFailure("the file held no library before");
        try {
            return reader_.library_from_file(path);
        } catch (const ComponentFailure&) {
            if (stamp) failed_.push_back(*stamp);
            throw;
        }
    }
    std::unique_ptr<TypeLibrary> new_library() override { return reader_.new_library(); }

private:
    TypeLibReader& reader_;
    StampOf stamp_of_;
    std::vector<FileStamp> failed_;
};

}  // namespace tessaline::platform
