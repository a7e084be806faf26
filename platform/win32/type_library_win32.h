#pragma once
// The type-information component over oleaut32 (LoadTypeLibEx with REGKIND_NONE, ITypeLib,
// ITypeInfo). It only reads files: no server code runs and no object is created.
//
// The values that the interface leaves to the component:
// - set_type_filter(excluded, 0, -1): types whose TYPEFLAGS meet `excluded` cannot be
//   searched; the other two values are reserved.
// - set_member_filter(functions, variables): functions whose FUNCFLAGS and variables whose
//   VARFLAGS meet those masks are no hits. Both filters start empty.
// - find_members(search, -1) and member_detail(..., 0), help_text(0): reserved values.
// - constant_groups: the enums and modules; group_attribute is the type's TYPEFLAGS masked by
//   TYPEFLAG_FRESTRICTED | TYPEFLAG_FHIDDEN, so 0 for a group meant to be shown.
// - A constant's hit has invoke kind 0.
#include "platform/type_library.h"
#include "platform/library_cache.h"
#include "platform/win32/typelib_file_check.h"

namespace tessaline::platform::win32 {

struct LoadedLibrary;

// Keeps the libraries it read lately open (LibraryCache), so that the next class of the
// same library is found without reading the file again, and what the file check found in
// each file (CheckedFiles), so that a library imported by many is checked once.
class OleTypeLibReader final : public TypeLibReader {
public:
    OleTypeLibReader();
    ~OleTypeLibReader() override;
    std::unique_ptr<TypeLibrary> library_from_file(const Text& path) override;
    std::unique_ptr<TypeLibrary> new_library() override;
    // What its file check keeps, for a thread that checks ahead of its reading.
    CheckedFiles& checked_files() { return checked_; }

private:
    LibraryCache<LoadedLibrary> cache_;
    CheckedFiles checked_;
};

}  // namespace tessaline::platform::win32
