#pragma once
// The one window: every control model by its name, the class table and the three state
// texts. The handlers of ui/ take it by reference and change models only.
#include "catalogue/class_table.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/registry_source.h"
#include "platform/type_library.h"
#include "platform/variant.h"
#include "ui/find_query.h"
#include "ui/history.h"
#include "ui/member_index.h"

namespace tessaline::typeinfo {
struct ConstantRowsKept;
}

namespace tessaline::ui {

// Handed in once, at start-up, and the window's for its whole life: taking another
// window's state (as the shell does to undo a failed handler) keeps them as they are.
struct Services {
    Services(platform::RegistrySource& registry, platform::TypeLibReader& reader,
             platform::VariantSupport& variants, platform::Clipboard& clipboard)
        : registry(registry), reader(reader), variants(variants), clipboard(clipboard) {}
    Services(const Services&) = default;
    Services& operator=(const Services&) { return *this; }

    platform::RegistrySource& registry;
    platform::TypeLibReader& reader;
    platform::VariantSupport& variants;
    platform::Clipboard& clipboard;
    // Set by indexing only, which inspects the classes of one library in turn.
    typeinfo::ConstantRowsKept* constants_kept = nullptr;
};

// A library file the user opened that no registry entry names: its classes as records of
// its own (ProgID the coclass name, File the library's path), or, where it holds none, one
// record of the file alone.
struct OpenedFile {
    Text path;
    std::vector<catalogue::ClassRecord> classes;
};

struct MainWindow {
    explicit MainWindow(Services services);

    Services services;

    platform::Control Hauptform;  // caption; geometry: the client area (and, once placed, its position)
    platform::Label label_info;
    platform::TextBox text_find;
    // Under the find box while the member index is built: "Indexing 312 of 760 classes".
    platform::Label label_indexing;
    platform::ProgressBar progress_indexing;
    platform::OptionButton button_progid;
    platform::OptionButton button_description;
    platform::TreeModel TreeView;
    platform::Control Frame1;
    platform::Label Label1, Label2, Label3, Label4;
    platform::Label label_description, label_progid, label_classid, label_file;
    platform::CheckBox check_constant;
    platform::Picture picture_clipboard;
    platform::Label label_subclass;
    platform::Picture picture_showclass;
    platform::Label Label5;
    platform::TextBox text_class;
    platform::CommandButton command_class;
    platform::ListModel list_collect;  // columns only: the table below holds its rows
    platform::Label label_nolist;
    // Shown while start-up reads the registry: the window is up before the tree is filled.
    platform::Label label_scan;
    platform::ProgressBar progress_scan;
    platform::ListModel list_constant, list_property, list_method, list_event;

    catalogue::ClassTable table;
    // Shown at the top of the tree, newest first.
    std::vector<OpenedFile> opened_files;
    // Every class's rows, for the find box's member forms; the indexing fills it.
    MemberIndex member_index;
    // The find box's text as the last tree build read it.
    FindQuery find_query;
    // Constants ticked by the find for a constant it matched, not by the user: unticked
    // again when a class is shown without such a match.
    bool constants_ticked_by_find = false;
    // Set while the user's own click on Constants inspects again: the find leaves it alone.
    bool constants_chosen = false;

    Text clip_text;
    Text class_override;
    Text offered_class;

    // The classes shown, for back and forward, and the member row the user clicked last.
    History history;
    std::optional<MemberRow> selected_member;

    // The control that a handler asked to have the focus; the shell moves it and clears this.
    const platform::Control* focus_request = nullptr;
    // With focus_request: the text of the box that gets the focus is selected as well.
    bool select_on_focus = false;
};

}  // namespace tessaline::ui
