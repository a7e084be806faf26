#pragma once
// The indexer process as the window's message loop sees it (platform/index_protocol.h):
// started with the classes to index, it sends their listings as it makes them. Nothing
// here blocks: the classes are written and the listings read through overlapped I/O, and
// the loop waits on events() with its messages and calls take() when one is set.
#include <windows.h>

#include <cstddef>
#include <string>
#include <vector>

#include "platform/index_protocol.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/typelib_file_check.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {

inline constexpr wchar_t index_helper_switch[] = L"--index-helper";

// The command line that starts this program as its indexer.
Text own_indexer_command();

class IndexerProcess {
public:
    // Starts the indexer and begins to send it the classes. Fails as ComponentFailure when
    // it cannot be started.
    IndexerProcess(const Text& command, const std::vector<IndexedRecord>& classes);
    // Ends the indexer: its job is closed, so nothing of it stays behind.
    ~IndexerProcess();
    IndexerProcess(const IndexerProcess&) = delete;
    IndexerProcess& operator=(const IndexerProcess&) = delete;

    // Set when bytes have come or gone, or the pipe broke.
    std::vector<HANDLE> events() const;
    // The listings that came whole, read for at most budget_ms. Fails as ComponentFailure
    // when the bytes are garbled.
    std::vector<ClassListing> take(DWORD budget_ms);
    // The indexer said it is ready (an empty message, before its first listing).
    bool ready() const { return ready_; }
    // The pipe broke: the indexer ended, or died. What came before is taken all the same.
    bool ended() const { return ended_; }
    HANDLE process() const { return helper_.process.get(); }

private:
    void write_on();
    bool read_on(std::vector<ClassListing>& listings);

    StartedHelper helper_;
    std::string outgoing_;  // the framed classes, until the indexer has all of them
    std::size_t sent_ = 0;
    UniqueHandle write_event_, read_event_;
    OVERLAPPED write_{}, read_{};
    bool writing_ = false, reading_ = false;
    std::string incoming_ = std::string(std::size_t{1} << 16, '\0');
    FrameSplitter frames_;
    bool ready_ = false, ended_ = false;
};

// The indexer's side: reads the classes from its standard input, inspects each through
// the component given (the program gives oleaut32's, in this process) and writes each
// one's listing to its standard output. Where `checked` holds the component's file checks,
// a thread checks the next classes' files ahead of the inspections (check_ahead.h).
// Returns the program's status.
int serve_index_requests(TypeLibReader& reader, CheckedFiles* checked);

}  // namespace tessaline::platform::win32
