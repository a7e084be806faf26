#pragma once
#include <functional>

#include "platform/controls.h"
#include "platform/registry_source.h"
#include "platform/type_library.h"
#include "typeinfo/member_catalogue.h"

namespace tessaline::typeinfo {

struct InspectionServices {
    platform::TypeLibReader& reader;
    platform::RegistrySource& registry;
    platform::VariantSupport& variants;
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
