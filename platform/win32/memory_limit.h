#pragma once
// The most private memory a helper process may hold. No sound type library comes near it
// (with mshtml.tlb, 1.2 MB, open, the helper holds about 40 MB), while a damaged one can make
// the loader allocate without end: gigabytes within seconds, taken from the whole machine.
#include <windows.h>

namespace tessaline::platform::win32 {

inline constexpr SIZE_T helper_memory_limit = SIZE_T{512} << 20;
// The status of a helper that ended itself above the limit.
inline constexpr UINT over_memory_limit_status = 4;

// Stops the commits of a job's processes at helper_memory_limit, where the system enforces
// it: Windows does, Wine keeps only the job's flags (set_job_limits in
// https://gitlab.winehq.org/wine/wine/-/blob/master/server/process.c).
void limit_job_memory(JOBOBJECT_EXTENDED_LIMIT_INFORMATION& limits);

// Ends this process, from a thread of its own, soon after its private memory (the commit
// charge on Windows, the anonymous resident memory under Wine) passes helper_memory_limit:
// the limit that holds under Wine too. Without a thread it runs unwatched.
void end_above_memory_limit();

}  // namespace tessaline::platform::win32
