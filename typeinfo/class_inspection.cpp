#include "typeinfo/class_inspection.h"

#include <optional>
#include <string>
#include <utility>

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

// The name of the first entry whose GUID is the CLSID, ignoring case; empty when none is or
// the entries cannot be had.
template <typename Entries>
Text named_by_guid(Entries&& entries, const Text& clsid) {
    Text name;
    guarded([&] {
        for (const auto& entry : entries()) {
            if (!equal_ignoring_case(entry.guid_text, clsid)) continue;
            name = entry.name;
            break;
        }
    });
    return name;
}

// How a library declares the class: the type's name, and its standing against another
// library's: a coclass before an interface, then the higher version.
struct Declared {
    Text name;
    bool by_coclass = false;
    platform::LibraryVersion version;
    bool outranks(const Declared& other) const {
        return std::pair(by_coclass, version) > std::pair(other.by_coclass, other.version);
    }
};

// Nothing when the library does not declare the class. A version that cannot be had
// counts as 0.0.
std::optional<Declared> declared_in(platform::TypeLibrary& library, const Text& clsid) {
    Declared declared{named_by_guid([&] { return library.coclass_entries(); }, clsid), true, {}};
    // A server may describe its class by an interface whose GUID is the CLSID, and declare
    // no coclass for it (msi.dll's Installer).
    if (declared.name.empty())
        declared = {named_by_guid([&] { return library.interface_entries(); }, clsid), false, {}};
    if (declared.name.empty()) return std::nullopt;
    guarded([&] { declared.version = library.version(); });
    return declared;
}

// A server file may hold several libraries as TYPELIB resources, and more than one may
// declare the class (vbscript.dll declares VBScript.RegExp in its 1.0 and its 5.5 library,
// and the class names no TypeLib): the one that declares it best of the file's first and
// "file\2", "file\3", ... takes the library's place, and label_file shows its path. The
// first number that yields no library ends the walk; the earlier of two equals is kept.
// `file` becomes the path of the library taken.
std::optional<Declared> best_of_server_file(InspectionServices& services, InspectionView& view,
                                            std::unique_ptr<platform::TypeLibrary>& library,
                                            Text& file, const Text& clsid) {
    const Text first = file;
    auto best = declared_in(*library, clsid);
    bool further_taken = false;
    for (int resource = 2;; ++resource) {
        std::unique_ptr<platform::TypeLibrary> further;
        guarded([&] {
            further = services.reader.library_from_file(first + L"\\" + std::to_wstring(resource));
        });
        if (!further) break;
        auto declared = declared_in(*further, clsid);
        if (!declared || (best && !declared->outranks(*best))) continue;
        best = std::move(declared);
        library = std::move(further);
        further_taken = true;
    }
    if (further_taken) guarded([&] { view.label_file.caption = file = library->file_path(); });
    return best;
}

// The file an inspection tried last and why nothing came of it: what label_file's tooltip
// says when nothing is listed.
struct Attempt {
    Text path;
    Text why;
    void failed(const Text& tried, const platform::ComponentFailure& failure) {
        path = tried;
        why = from_utf8(failure.what());
    }
};

// Steps up to and including the searches; false when the inspection stops before them.
bool inspect(InspectionServices& services, InspectionView& view, const Text& server_file,
             const Text& clsid, const Text& typelib, Attempt& attempt) {
    std::unique_ptr<platform::TypeLibrary> library;
    bool from_server_file = false;
    try {
        library = services.reader.library_from_file(server_file);
        from_server_file = true;
    } catch (const platform::ComponentFailure& failure) {
        attempt.failed(server_file, failure);  // and a fresh library takes its place
    }
    if (!library) guarded([&] { library = services.reader.new_library(); });
    if (!library) return false;

    // The registered library is preferred to the one inside the server file. The scan wrote
    // the TypeLib text as "{library GUID}version"; without a "}" (the filler) there is none.
    if (const auto brace = typelib.find(L'}'); brace != Text::npos) {
        const auto version = catalogue::parse_version(typelib.substr(brace + 1));
        Text registered;
        try {
            registered = catalogue::find_typelib_file(services.registry,
                                                      typelib.substr(0, brace + 1), version);
            library->set_file_path(registered);
            from_server_file = false;
        } catch (const platform::ComponentFailure& failure) {
            // An unregistered library names no file: the server file stays the one tried.
            if (!registered.empty()) attempt.failed(registered, failure);
        }
        guarded([&] { view.label_file.caption = library->file_path(); });
        // A library that holds no file shows the file that was tried, not an empty field.
        if (view.label_file.caption.empty()) view.label_file.caption = attempt.path;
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
        const auto declared = from_server_file
                                  ? best_of_server_file(services, view, library, file, clsid)
                                  : declared_in(*library, clsid);
        if (declared) class_name = declared->name;
    }
    if (class_name.empty()) {
        attempt = {file, L"the class is not in the library"};
        return false;
    }

    guarded([&] { view.label_file.tooltip = library->help_text(0); });
    guarded([&] { library->set_type_filter(platform::excluded_types, 0, -1); });
    guarded([&] {
        library->set_member_filter(platform::excluded_functions, platform::excluded_variables);
    });

    // Why nothing may be listed in the end: the members search's failure, if it fails (the
    // events search fails for every class that is an interface).
    attempt = {file, L"the class has no members to list"};
    const auto list = [&](const Text& type_name, platform::SearchKind kind) {
        try {
            list_members(*library, library->make_search(type_name, kind), services.variants,
                         view.lists);
        } catch (const platform::ComponentFailure& failure) {
            if (kind == platform::search_members) attempt.why = from_utf8(failure.what());
        }
    };
    list(class_name, platform::search_members);
    if (view.constants_box == platform::CheckState::ticked) {
        auto& constants = view.lists.constants;
        auto* kept = services.constants_kept;
        Text read;  // the library's own path: the server file's walk may have taken another
        if (kept) guarded([&] { read = library->file_path(); });
        const auto stamp = kept && !read.empty() ? kept->stamp_of(read) : std::nullopt;
        if (stamp && kept->stamp && platform::same_file(*stamp, *kept->stamp)) {
            constants.rows.insert(constants.rows.end(), kept->rows.begin(), kept->rows.end());
            ++constants.generation;
        } else {
            const std::size_t before = constants.rows.size();
            guarded([&] {
                for (const auto& group : library->constant_groups())
                    if (group.group_attribute == 0) list(group.name, platform::search_constants);
            });
            if (kept) {
                kept->stamp = stamp;
                kept->rows.assign(constants.rows.begin() + static_cast<std::ptrdiff_t>(before),
                                  constants.rows.end());
            }
        }
    }
    list(class_name, platform::search_events);
    return true;
}

bool nothing_listed(const MemberLists& lists) {
    return lists.constants.rows.empty() && lists.properties.rows.empty() &&
           lists.methods.rows.empty() && lists.events.rows.empty();
}

}  // namespace

void show_class(InspectionServices services, InspectionView view, const Text& server_file,
                const Text& clsid, const Text& typelib) {
    Attempt attempt{server_file, L"the library could not be read"};
    const bool searched = inspect(services, view, server_file, clsid, typelib, attempt);
    if (nothing_listed(view.lists)) view.label_file.tooltip = attempt.path + L": " + attempt.why;
    // After the searches a failing layout passes on and the override stays, as the
    // selection handler expects; an inspection that stopped early skips it.
    if (searched)
        view.arrange();
    else
        guarded([&] { view.arrange(); });
    view.class_override.clear();
}

}  // namespace tessaline::typeinfo
