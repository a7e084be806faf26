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
// is ticked, its events. The registered library is preferred to the server file's; a
// server file whose first library does not declare the class is searched for a further
// one ("file\2", "file\3", ...). Failures skip the step concerned and go on.
void show_class(InspectionServices services, InspectionView view, const Text& server_file,
                const Text& clsid, const Text& typelib);

}  // namespace tessaline::typeinfo
