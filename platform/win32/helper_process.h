#pragma once
// The type-library helper: the program itself, started with helper_switch, opens type
// libraries and makes every call into oleaut32 for it, so that a library that crashes or
// hangs the loader takes down only the helper. The two talk over a pipe, one frame (a
// 32-bit length and that many bytes) a request and one an answer.
#include <windows.h>

#include <memory>
#include <string>

#include "platform/remote_type_library.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {

inline constexpr wchar_t helper_switch[] = L"--type-library-helper";

// The command line that starts this program as its helper.
Text own_helper_command();

// A helper process as started: in a job that ends it when this side's last handle to the
// job is closed, even when this process dies, and with this side's end of a pipe
// (overlapped) whose other end is the helper's standard input and output.
struct StartedHelper {
    UniqueHandle job;
    ChildProcess process;
    UniqueFile pipe;
};
// Starts the command so; fails as ComponentFailure when it cannot.
StartedHelper start_helper_process(const Text& command);

// A channel to a helper process, started at the first round trip and kept. A helper that
// dies (as it does above its memory limit, platform/win32/memory_limit.h), or does not answer
// within call_limit, is ended; that round trip fails as
// ComponentFailure, and the next one starts a new helper. The helper's start-up has a
// limit of its own, start_limit.
class HelperChannel final : public Channel {
public:
    explicit HelperChannel(Text command, DWORD call_limit_ms = 5000, DWORD start_limit_ms = 30000);
    ~HelperChannel() override;
    HelperChannel(const HelperChannel&) = delete;
    HelperChannel& operator=(const HelperChannel&) = delete;

    std::string round_trip(const std::string& request) override;

    int starts() const { return starts_; }      // helpers started so far
    int failures() const { return failures_; }  // round trips that found the helper dead or stuck

private:
    struct Running;
    void start();

    Text command_;
    DWORD call_limit_ms_, start_limit_ms_;
    std::unique_ptr<Running> running_;
    int starts_ = 0, failures_ = 0;
};

// A crash in a helper ends it at once, quietly: no error box, no debugger waits for a
// click while its parent waits for an answer; and it ends itself above its memory limit
// (memory_limit.h). Set first thing in a helper.
void guard_helper_process();

// The pipe to the parent, which a helper (or the indexer) is started with as its standard
// input and output.
struct ParentPipe {
    HANDLE input = nullptr;
    HANDLE output = nullptr;
};
// Takes the parent's pipe from the standard handles, which are left null: nothing else in
// this process (a library that prints, the C runtime) may write into the frames.
ParentPipe take_parent_pipe();

// The helper's side of that pipe, which blocks: its parent ends it when it takes too long.
// Writes every byte; false when the pipe broke.
bool write_all(HANDLE pipe, const std::string& bytes);
// Reads one frame; false when the pipe broke or the frame is garbled, longer than
// largest_frame or followed by more bytes (the two sides take turns).
bool read_frame(HANDLE pipe, std::string& message);

// The helper's side: answers requests from its standard input on its standard output
// through the component (the programs give oleaut32's) until the input ends. Returns the
// program's status.
int serve_helper_requests(TypeLibReader& reader);

}  // namespace tessaline::platform::win32
