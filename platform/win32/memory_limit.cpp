#include "platform/win32/memory_limit.h"

#include <psapi.h>

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {
namespace {

// The fastest a runaway loader takes memory, a few GB a second, sets how long the watch may
// sleep with so much left below the limit: long while the process is small, so that an idle
// helper is hardly woken; every 5 ms near the limit, so that even at that speed the process
// passes it by 20 MB at most.
constexpr SIZE_T fastest_bytes_per_ms = SIZE_T{4} << 20;
constexpr DWORD shortest_sleep_ms = 5, longest_sleep_ms = 250;

DWORD WINAPI watch_memory(void*) {
    for (;;) {
        PROCESS_MEMORY_COUNTERS counters{};
        if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return 0;
        if (counters.PagefileUsage > helper_memory_limit) TerminateProcess(GetCurrentProcess(), over_memory_limit_status);
        const SIZE_T left = helper_memory_limit - counters.PagefileUsage;
        const SIZE_T sleep = left / fastest_bytes_per_ms;
        Sleep(sleep < shortest_sleep_ms  ? shortest_sleep_ms
              : sleep > longest_sleep_ms ? longest_sleep_ms
                                         : static_cast<DWORD>(sleep));
    }
}

}  // namespace

void limit_job_memory(JOBOBJECT_EXTENDED_LIMIT_INFORMATION& limits) {
    limits.BasicLimitInformation.LimitFlags |= JOB_OBJECT_LIMIT_PROCESS_MEMORY;
    limits.ProcessMemoryLimit = helper_memory_limit;
}

void end_above_memory_limit() {
    // The watch needs next to no stack.
    UniqueHandle thread(CreateThread(nullptr, 64 << 10, watch_memory, nullptr,
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr));
}

}  // namespace tessaline::platform::win32
