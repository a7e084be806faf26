#pragma once
// Shared by the tests of the type-information component: fixture paths, the rows one search
// gives through the member catalogue, and libraries written at test time.
#include <string>

#include "platform/controls.h"
#include "platform/type_library.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/variant_win32.h"
#include "tests/win32/build_paths.h"
#include "typeinfo/member_catalogue.h"

namespace tessaline::typelib_test {

// A library compiled from fixtures/NAME.idl.
inline Text fixture_library(const Text& name) {
    return test::fixtures_folder() + L"\\" + name + L".tlb";
}

// A fresh folder under the temporary folder, for files made by a test.
Text scratch_folder(const Text& name);

// Writes a library that widl cannot: the module Texts of constants, strings among them,
// one of them restricted. Returns its path.
Text write_generated_library(const Text& folder);

// How IOrphan stands to its base IGone, whose library is deleted.
enum class OrphanKind { plain, dual };

// Writes a library whose types refer to a library that is deleted afterwards and stays
// registered (in a volatile key) at the path it had: the coclass Orphan with the interface
// IOrphan, derived from IGone, whose method Take takes an IGone, whose method Count returns
// a Long and whose property Size is a Long. Returns its path.
Text write_orphan_library(const Text& folder, OrphanKind kind = OrphanKind::plain);

struct SearchRows {
    platform::ListModel constants, properties, methods, events;
};

// One line a row, columns joined by " | ", each list headed by its name.
Text rows_text(const SearchRows& rows);

// The rows of one search of the named type, with the filters class inspection sets.
SearchRows list_search(platform::TypeLibrary& library, const Text& type_name,
                       platform::SearchKind kind);

}  // namespace tessaline::typelib_test
