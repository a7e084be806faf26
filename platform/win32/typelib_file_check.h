#pragma once
// A cheap check before a file reaches LoadTypeLibEx, whose reader trusts the offsets it
// finds: a file cut short or damaged can make it read past the end and crash the process.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "platform/text.h"

namespace tessaline::platform::win32 {

// True when the bytes hold a type library whose header, type-info table and segment
// directory lie within them (MSFT format: every segment and every type-info record within
// the bytes, and no segment marked absent with a length that the loader would read by), or
// an SLTG-format library whose header and block table do.
bool typelib_image_fits(const unsigned char* data, std::size_t size);

// A library's file and the number of its TYPELIB resource, from a path that names the file
// or, as LoadTypeLibEx accepts, the file followed by "\" and the resource number.
struct LibraryLocation {
    Text file;
    int resource = 1;
};
std::optional<LibraryLocation> locate_library(const Text& path);

// What the check found in each file, kept while the file is unchanged (its path, size and
// last-write time, as the library cache keys it): a library that many others import is
// read once, and the walk over a server file's TYPELIB resources opens the file once.
// Two threads may use it at once (the indexer checks ahead on one of its own).
class CheckedFiles {
public:
    CheckedFiles();
    ~CheckedFiles();
    CheckedFiles(const CheckedFiles&) = delete;
    CheckedFiles& operator=(const CheckedFiles&) = delete;

    struct Kept;
    Kept& kept() { return *kept_; }

private:
    std::unique_ptr<Kept> kept_;
};
// Why the library is not to be loaded; nothing when it may be. It must be a type library that
// passes typelib_image_fits, in a file under 4 GB or as the TYPELIB resource of that number of
// a PE file (read as data, never run). And what the loader may read for its imports must pass
// too: each import is registered with a full path or names one itself, so that the loader
// never registers what it loads; each such file that is there passes the check, and no
// interface derives from itself across them. The registry is read afresh every time, unless
// check_ahead answered for the location a moment before.
std::optional<std::string> library_refusal(const LibraryLocation& location, CheckedFiles& checked);

// Finds library_refusal's answer now, for the next library_refusal of that location to take
// (once, and only while the file is unchanged): a thread of the indexer checks the files
// that its next classes read while it inspects the ones before them.
void check_ahead(const LibraryLocation& location, CheckedFiles& checked);

}  // namespace tessaline::platform::win32
