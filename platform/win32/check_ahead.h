#pragma once
// The indexer's look ahead: while it inspects one class, a thread of its own runs the file
// check on the files that the next classes read (each one's server file and registered
// library), so that their reading finds the check done (typelib_file_check.h's
// check_ahead). The check reads whole files and the registry: on the indexer's one thread
// it took as long as the loader's own reading.
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/index_protocol.h"
#include "platform/win32/typelib_file_check.h"

namespace tessaline::platform::win32 {

class CheckAhead {
public:
    // Begins with the first classes; `checked` outlives this.
    CheckAhead(CheckedFiles& checked, std::vector<IndexedRecord> classes);
    // Stops, and waits for the check under way.
    ~CheckAhead();
    CheckAhead(const CheckAhead&) = delete;
    CheckAhead& operator=(const CheckAhead&) = delete;

    // The indexer is at that class: the thread may go on to the ones a few after it.
    void reached(std::size_t next);

private:
    void run();

    CheckedFiles& checked_;
    std::vector<IndexedRecord> classes_;
    std::mutex lock_;
    std::condition_variable moved_;
    std::size_t reached_ = 0;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace tessaline::platform::win32
