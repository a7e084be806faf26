#pragma once
#include <functional>
#include <optional>
#include <vector>

#include "platform/controls.h"
#include "platform/library_cache.h"
#include "platform/registry_source.h"
#include "platform/type_library.h"
#include "typeinfo/member_catalogue.h"

namespace tessaline::typeinfo {

// The rows that the constant groups of the library read last listed, kept while its file is
// unchanged. Inspecting the classes of one library in turn (as indexing does) lists the
// same constant rows for each: they depend only on the library read, never on the class,
// its override or the member search, and the filters set before them are always the same.
struct ConstantRowsKept {
    platform::StampOf stamp_of;
    std::optional<platform::FileStamp> stamp;  // of the library file the rows are of
    std::vector<platform::ListRow> rows;
};

struct InspectionServices {
    platform::TypeLibReader& reader;
    platform::RegistrySource& registry;
    platform::VariantSupport& variants;
    ConstantRowsKept* constants_kept = nullptr;  // none: each inspection lists them anew
};

// What one inspection reads and writes of the window.
struct InspectionView {
    MemberLists lists;
    platform::Label& label_file;
    platform::Label& label_subclass;
    platform::CheckState constants_box;  // the value of the "Constants" check box
    Text& class_override;
    std::function<void()> arrange;  // the member list layout, run at the end of every path
};

// Lists what the class's type library declares: its members, the constants when the box
// is ticked, its events. The registered library is preferred to the server file's; of the
// server file's libraries ("file", "file\2", "file\3", ...) the one of the highest
// version that declares the class is taken. A library declares the class by its coclass
// whose GUID is the CLSID or, when it has none, by an interface of that GUID. Failures
// skip the step concerned and go on. When nothing is listed, label_file's tooltip names
// the file tried last and why nothing came of it, and its caption is never left empty.
void show_class(InspectionServices services, InspectionView view, const Text& server_file,
                const Text& clsid, const Text& typelib);

}  // namespace tessaline::typeinfo
