// A type-library helper that fails on request, for the tests of the helper channel. A
// library path that begins with "crash:" ends it with an access violation, "hang:" keeps
// it from ever answering, "quit:" ends it quietly, "grow:" makes it take memory as a
// runaway loader does, 64 KB at a time, up to 1 GB (twice its limit, and bounded so that a
// helper that is not stopped cannot take the machine's memory), and then never answer;
// every other path it serves as the programs' helper does. With the indexer's switch it is
// an indexer that fails so.
#include <windows.h>

#include <cstring>
#include <cwchar>

#include "platform/win32/helper_process.h"
#include "platform/win32/indexer_process.h"
#include "platform/win32/type_library_win32.h"

namespace {

using namespace tessaline;

struct FaultyReader final : platform::TypeLibReader {
    platform::win32::OleTypeLibReader real;

    std::unique_ptr<platform::TypeLibrary> library_from_file(const Text& path) override {
        if (path.starts_with(L"crash:")) *static_cast<volatile int*>(nullptr) = 1;
        if (path.starts_with(L"hang:")) Sleep(INFINITE);
        if (path.starts_with(L"quit:")) ExitProcess(0);
        if (path.starts_with(L"grow:")) {
            constexpr std::size_t block = 1 << 16;
            for (int i = 0; i < (1 << 30) / static_cast<int>(block); ++i) std::memset(new char[block], 1, block);
            Sleep(INFINITE);
        }
        return real.library_from_file(path);
    }
    std::unique_ptr<platform::TypeLibrary> new_library() override { return real.new_library(); }
};

}  // namespace

int main() {
    FaultyReader reader;
    if (std::wcsstr(GetCommandLineW(), platform::win32::index_helper_switch))
        return platform::win32::serve_index_requests(reader, &reader.real.checked_files());
    return platform::win32::serve_helper_requests(reader);
}
