#include "typeinfo/class_inspection.h"

#include "catalogue/typelib_lookup.h"

namespace tessaline::typeinfo {
namespace {

// Skip and go on: a failure of the component skips the rest of the unit, and the
// inspection carries on with the next one. Nothing else is caught.
template <typename Unit>
void guarded(Unit&& unit) {
    try {
        unit();
    } catch (const platform::ComponentFailure&) {
        // skipped: what could not be read simply does not appear
    }
}

// The name of the library's first coclass whose GUID is the CLSID, ignoring case; empty
// when none is or the coclasses cannot be had.
Text coclass_named(platform::TypeLibrary& library, const Text& clsid) {
    Text name;
    guarded([&] {
        for (const auto& entry : library.coclass_entries()) {
            if (!equal_ignoring_case(entry.guid_text, clsid)) continue;
            name = entry.name;
            break;
        }
    });
    return name;
}

// A server file may hold several libraries as TYPELIB resources (vbscript.dll serves
// VBScript.RegExp from its third, and the class names no TypeLib): the first of "file\2",
// "file\3", ... that declares the class takes the library's place, and label_file shows
// its path. The first number that yields no library ends the search.
Text class_in_further_libraries(InspectionServices& services, InspectionView& view,
                                std::unique_ptr<platform::TypeLibrary>& library,
                                const Text& file, const Text& clsid) {
    for (int resource = 2;; ++resource) {
        std::unique_ptr<platform::TypeLibrary> further;
        guarded([&] {
            further = services.reader.library_from_file(file + L"\\" + std::to_wstring(resource));
        });
        if (!further) return {};
        Text name = coclass_named(*further, clsid);
        if (name.empty()) continue;
        library = std::move(further);
        guarded([&] { view.label_file.caption = library->file_path(); });
        return name;
    }
}

// Steps up to and including the searches; false when the inspection stops before them.
bool inspect(InspectionServices& services, InspectionView& view, const Text& server_file,
             const Text& clsid, const Text& typelib) {
    std::unique_ptr<platform::TypeLibrary> library;
    bool from_server_file = false;
    guarded([&] {
        library = services.reader.library_from_file(server_file);
        from_server_file = true;
    });
    if (!library) guarded([&] { library = services.reader.new_library(); });
    if (!library) return false;

    // The registered library is preferred to the one inside the server file. The scan wrote
    // the TypeLib text as "{library GUID}version"; without a "}" (the filler) there is none.
    if (const auto brace = typelib.find(L'}'); brace != Text::npos) {
        const auto version = catalogue::parse_version(typelib.substr(brace + 1));
        guarded([&] {
            library->set_file_path(catalogue::find_typelib_file(
                services.registry, typelib.substr(0, brace + 1), version));
            from_server_file = false;
        });
        guarded([&] { view.label_file.caption = library->file_path(); });
    }

    Text file;
    guarded([&] { file = library->file_path(); });
    if (file.empty()) return false;

    if (!view.class_override.empty()) {
        view.label_subclass.caption = L"Class: " + view.class_override;
        view.label_subclass.visible = true;
    }

    Text class_name = view.class_override;
    if (class_name.empty()) {
        class_name = coclass_named(*library, clsid);
        if (class_name.empty() && from_server_file)
            class_name = class_in_further_libraries(services, view, library, file, clsid);
    }
    if (class_name.empty()) return false;

    guarded([&] { view.label_file.tooltip = library->help_text(0); });
    guarded([&] { library->set_type_filter(platform::excluded_types, 0, -1); });
    guarded([&] {
        library->set_member_filter(platform::excluded_functions, platform::excluded_variables);
    });

    const auto list = [&](const Text& type_name, platform::SearchKind kind) {
        guarded([&] {
            list_members(*library, library->make_search(type_name, kind), services.variants,
                         view.lists);
        });
    };
    list(class_name, platform::search_members);
    if (view.constants_box == platform::CheckState::ticked) {
        guarded([&] {
            for (const auto& group : library->constant_groups())
                if (group.group_attribute == 0) list(group.name, platform::search_constants);
        });
    }
    list(class_name, platform::search_events);
    return true;
}

}  // namespace

void show_class(InspectionServices services, InspectionView view, const Text& server_file,
                const Text& clsid, const Text& typelib) {
    const bool searched = inspect(services, view, server_file, clsid, typelib);
    // After the searches a failing layout passes on and the override stays, as the
    // selection handler expects; an inspection that stopped early skips it.
    if (searched)
        view.arrange();
    else
        guarded([&] { view.arrange(); });
    view.class_override.clear();
}

}  // namespace tessaline::typeinfo
