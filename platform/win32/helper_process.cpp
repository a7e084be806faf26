#include "platform/win32/helper_process.h"

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/frames.h"
#include "platform/win32/com_failure.h"
#include "platform/win32/memory_limit.h"
#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {
namespace {

// One read or write through an overlapped pipe, of at most `size` bytes, by `deadline` (a
// GetTickCount64 value): the bytes moved, 0 when the pipe breaks or the time is up. An
// unfinished transfer is cancelled before this returns, so that no buffer is written after
// it. A read returns what has come so far, as a byte-mode pipe gives it.
std::size_t move_some(HANDLE pipe, HANDLE event, bool writing, char* data, std::size_t size,
                      ULONGLONG deadline) {
    OVERLAPPED pending{};
    pending.hEvent = event;
    const auto chunk = static_cast<DWORD>(size < (1u << 20) ? size : (1u << 20));
    const BOOL done = writing ? WriteFile(pipe, data, chunk, nullptr, &pending)
                              : ReadFile(pipe, data, chunk, nullptr, &pending);
    if (!done && GetLastError() != ERROR_IO_PENDING) return 0;
    const ULONGLONG now = GetTickCount64();
    const DWORD wait = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
    DWORD moved = 0;
    if (WaitForSingleObject(event, wait) != WAIT_OBJECT_0) {
        CancelIoEx(pipe, &pending);
        GetOverlappedResult(pipe, &pending, &moved, TRUE);
        return 0;
    }
    return GetOverlappedResult(pipe, &pending, &moved, FALSE) ? moved : 0;
}

// The helper's side reads and writes its standard handles as they come, without limits:
// its parent ends it when it takes too long.
std::size_t blocking_move_some(HANDLE pipe, bool writing, char* data, std::size_t size) {
    DWORD moved = 0;
    const auto chunk = static_cast<DWORD>(size < (1u << 20) ? size : (1u << 20));
    const BOOL done = writing ? WriteFile(pipe, data, chunk, &moved, nullptr)
                              : ReadFile(pipe, data, chunk, &moved, nullptr);
    return done ? moved : 0;
}

auto blocking(HANDLE pipe) {
    return [pipe](bool w, char* d, std::size_t n) { return blocking_move_some(pipe, w, d, n); };
}

// MoveSome(writing, data, size) moves at most size bytes, and gives how many (0: failed).
template <typename MoveSome>
bool send_all(const std::string& bytes, MoveSome&& move_some) {
    for (std::size_t sent = 0; sent < bytes.size();) {
        // Written from, never into.
        const std::size_t n = move_some(true, const_cast<char*>(bytes.data()) + sent, bytes.size() - sent);
        if (n == 0) return false;
        sent += n;
    }
    return true;
}

// Reads as much as has come at each read, so that a frame that comes whole (most do) takes
// one read, length and all: each read is a wait on the other process. The two sides take
// turns, so nothing may come after the frame; what does is a garbled frame.
template <typename MoveSome>
bool receive_frame(std::string& payload, MoveSome&& move_some) {
    constexpr std::size_t head = sizeof(std::uint32_t);
    std::string got(std::size_t{1} << 16, '\0');
    std::size_t have = 0, whole = 0;  // whole: the frame's size, once its length has come
    while (whole == 0 || have < whole) {
        const std::size_t n = move_some(false, got.data() + have, got.size() - have);
        if (n == 0) return false;
        have += n;
        if (whole == 0 && have >= head) {
            std::uint32_t length = 0;
            std::memcpy(&length, got.data(), head);
            if (length > largest_frame) return false;
            whole = head + length;
            if (got.size() < whole) got.resize(whole);
        }
    }
    if (have != whole) return false;
    payload.assign(got, head, whole - head);
    return true;
}

// The helper is ended the moment its last parent's handle to this job is closed, even if
// the parent itself dies: no helper outlives the program that started it. On Windows the
// job also holds the helper to its memory limit.
UniqueHandle kill_on_close_job() {
    UniqueHandle job(CreateJobObjectW(nullptr, nullptr));
    if (!job) return job;
    JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
    limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_KILL_ON_JOB_CLOSE;
    limit_job_memory(limits);
    if (!SetInformationJobObject(job.get(), JobObjectExtendedLimitInformation, &limits, sizeof limits))
        job.reset();
    return job;
}

Text unique_pipe_name() {
    static std::atomic<unsigned> made{0};
    return L"\\\\.\\pipe\\tessaline-helper-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
           std::to_wstring(made++) + L"-" + std::to_wstring(GetTickCount64());
}

LONG WINAPI end_quietly(EXCEPTION_POINTERS*) {
    TerminateProcess(GetCurrentProcess(), 3);
    return EXCEPTION_EXECUTE_HANDLER;
}

// Why a round trip found no answer, in the user's words. A pipe broken by a helper that
// is ending comes a moment before its process is signalled: it is given a second.
std::string why_unanswered(HANDLE process, ULONGLONG deadline, DWORD call_limit_ms) {
    DWORD code = STILL_ACTIVE;
    if (WaitForSingleObject(process, GetTickCount64() < deadline ? 1000 : 0) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process, &code)) {
        if (code == over_memory_limit_status)
            return "the reader needed more than " + std::to_string(helper_memory_limit >> 20) + " MB";
        // end_quietly's status and abort()'s, or the exception's code when no filter ran.
        if (code == 3 || code >= 0xC0000000) return "the reader crashed";
        return "the reader ended (status " + std::to_string(code) + ")";
    }
    if (GetTickCount64() < deadline) return "the reader answered garbled bytes";
    char limit[32];
    std::snprintf(limit, sizeof limit, "%g", call_limit_ms / 1000.0);
    return std::string("no answer in ") + limit + " s";
}

}  // namespace

struct HelperChannel::Running {
    StartedHelper helper;
    UniqueHandle event;

    std::size_t move_some(bool writing, char* data, std::size_t size, ULONGLONG deadline) {
        return win32::move_some(helper.pipe.get(), event.get(), writing, data, size, deadline);
    }
};

Text own_helper_command() {
    Text path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (n == 0) return Text();
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    return L"\"" + path + L"\" " + helper_switch;
}

HelperChannel::HelperChannel(Text command, DWORD call_limit_ms, DWORD start_limit_ms)
    : command_(std::move(command)), call_limit_ms_(call_limit_ms), start_limit_ms_(start_limit_ms) {}

HelperChannel::~HelperChannel() = default;

StartedHelper start_helper_process(const Text& command) {
    StartedHelper started;
    const Text name = unique_pipe_name();
    started.pipe = UniqueFile(CreateNamedPipeW(
        name.c_str(), PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
        PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 1 << 16,
        1 << 16, 0, nullptr));
    if (!started.pipe) fail("CreateNamedPipe", HRESULT_FROM_WIN32(GetLastError()));
    SECURITY_ATTRIBUTES inherited{sizeof inherited, nullptr, TRUE};
    const UniqueFile theirs(CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0, &inherited,
                                        OPEN_EXISTING, 0, nullptr));
    if (!theirs) fail("CreateFile of the helper's pipe", HRESULT_FROM_WIN32(GetLastError()));

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = theirs.get();
    startup.hStdOutput = theirs.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION process{};
    Text line = command;
    if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE,
                        CREATE_SUSPENDED | CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process))
        fail("CreateProcess of the helper", HRESULT_FROM_WIN32(GetLastError()));
    started.process = ChildProcess(process.hProcess);
    const UniqueHandle thread(process.hThread);
    started.job = kill_on_close_job();
    if (started.job) AssignProcessToJobObject(started.job.get(), started.process.get());
    ResumeThread(thread.get());
    return started;
}

void HelperChannel::start() {
    auto running = std::make_unique<Running>();
    running->event = UniqueHandle(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    if (!running->event) fail("CreateEvent", HRESULT_FROM_WIN32(GetLastError()));
    running->helper = start_helper_process(command_);
    ++starts_;
    // The helper says it is ready with an empty frame.
    std::string ready;
    const ULONGLONG deadline = GetTickCount64() + start_limit_ms_;
    if (!receive_frame(ready, [&](bool w, char* d, std::size_t n) { return running->move_some(w, d, n, deadline); }) ||
        !ready.empty())
        fail("the helper did not start");
    running_ = std::move(running);
}

std::string HelperChannel::round_trip(const std::string& request) {
    try {
        if (!running_) start();
    } catch (const ComponentFailure&) {
        ++failures_;
        throw;
    }
    const ULONGLONG deadline = GetTickCount64() + call_limit_ms_;
    const auto move = [&](bool w, char* d, std::size_t n) { return running_->move_some(w, d, n, deadline); };
    std::string answer;
    if (send_all(frame(request), move) && receive_frame(answer, move)) return answer;
    // Crashed, stuck, too large or garbled: this helper is done with, and the failure says
    // which.
    const std::string why = why_unanswered(running_->helper.process.get(), deadline, call_limit_ms_);
    running_.reset();
    ++failures_;
    fail(why.c_str());
}

void guard_helper_process() {
    SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOGPFAULTERRORBOX | SEM_NOOPENFILEERRORBOX);
    SetUnhandledExceptionFilter(end_quietly);
    end_above_memory_limit();
}

ParentPipe take_parent_pipe() {
    const ParentPipe pipe{GetStdHandle(STD_INPUT_HANDLE), GetStdHandle(STD_OUTPUT_HANDLE)};
    SetStdHandle(STD_OUTPUT_HANDLE, nullptr);
    SetStdHandle(STD_INPUT_HANDLE, nullptr);
    return pipe;
}

bool write_all(HANDLE pipe, const std::string& bytes) { return send_all(bytes, blocking(pipe)); }

bool read_frame(HANDLE pipe, std::string& message) { return receive_frame(message, blocking(pipe)); }

int serve_helper_requests(TypeLibReader& reader) {
    guard_helper_process();
    const auto [input, output] = take_parent_pipe();
    TypeLibraryServer server(reader);
    if (!write_all(output, frame(std::string()))) return 1;
    std::string request;
    while (read_frame(input, request))
        if (!write_all(output, frame(server.answer(request)))) return 1;
    return 0;
}

}  // namespace tessaline::platform::win32
