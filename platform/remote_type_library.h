#pragma once
// The type-information component in another process. A library and its searches are
// asked for over a channel, as bytes, one round trip each: opening a library brings its
// file path, coclasses, constant groups and help text; making a search brings its hits
// with every hit's details. The other operations are answered from what came back.
//
// What this side answers by itself, as the oleaut32 component does:
// - new_library: a library that holds no file ("" as its path, no coclasses or groups,
//   no help text, no search);
// - the filters start empty (0) and go with every search.
// The other side keeps the last libraries it opened for the searches that follow, and
// opens one again when it has lost it (say, it was started afresh); a library asked to be
// opened is always opened afresh. This side keeps the answers to the last opens while
// their files are unchanged (a failed one too), as the component keeps its libraries, so
// that the next class of the same library is opened without a round trip.
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/library_cache.h"
#include "platform/type_library.h"

namespace tessaline::platform {

// A request's bytes there and the answer's bytes back. Throws ComponentFailure when no
// answer comes (the other side died, or did not answer in time).
class Channel {
public:
    virtual ~Channel() = default;
    virtual std::string round_trip(const std::string& request) = 0;
};

struct LibraryState;  // what an open answered

// A request that found no answer (it crashed or hung the other side, or the other side was
// ended) may have met a passing fault: the next request for that library is made once more,
// on the new other side that the channel starts after a failure. A library that fails there
// too would do so again: for the rest of the run, every request that names its path fails
// at once. A failed answer brings the other side's reason, which the failure carries.
class RemoteTypeLibReader final : public TypeLibReader {
public:
    // The channel outlives the reader and every library it made, and the reader them.
    // stamp_of stamps the files whose open answers are kept (no_stamp: none is).
    explicit RemoteTypeLibReader(Channel& channel, StampOf stamp_of = no_stamp)
        : channel_(channel), opened_(stamp_of), loaded_(stamp_of) {}
    std::unique_ptr<TypeLibrary> library_from_file(const Text& path) override;
    std::unique_ptr<TypeLibrary> new_library() override;

    // The round trip of a request that names the library at `path`.
    std::string ask(const Text& path, const std::string& request);
    // The answer to opening the library at `path` (kept, or asked for): as a library
    // from its file, or loaded into a library (set_file_path).
    std::shared_ptr<const LibraryState> open(const Text& path, bool as_loaded);

private:
    // Throws when the library at `path` went unanswered twice in a row.
    void refuse_if_failed_twice(const Text& path) const;

    struct Unanswered {
        int times = 0;    // in a row: an answer ends the record
        std::string why;  // the channel's failure, the last time
    };
    Channel& channel_;
    std::map<Text, Unanswered> unanswered_;
    LibraryCache<LibraryState> opened_, loaded_;
};

// The other side: answers one request through the component it is given. An answer it
// cannot make (a request it cannot read) is the failed answer; only what the component
// throws besides ComponentFailure passes on.
class TypeLibraryServer {
public:
    explicit TypeLibraryServer(TypeLibReader& reader) : reader_(reader) {}
    std::string answer(const std::string& request);

private:
    struct Opened {
        Text path;
        std::unique_ptr<TypeLibrary> library;
    };
    TypeLibrary& opened(const Text& path);
    void keep(Text path, std::unique_ptr<TypeLibrary> library);

    TypeLibReader& reader_;
    std::vector<Opened> opened_;  // the most recently opened first
};

}  // namespace tessaline::platform
