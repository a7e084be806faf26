#pragma once
// A window over an in-memory registry and the fake type-information component. The
// standard world holds:
//   Aardvark          a top-level node of its own (no "."), library C:\aardvark.dll
//                     with the class Animal: members, events, one constant group
//   Beta.One, Beta.Two  the group node Beta and its children, in C:\beta.dll
//   Beta.One.1        a secondary ProgID of Beta.One's class
#include <string>
#include <vector>

#include "platform/clipboard.h"
#include "platform/memory/memory_registry.h"
#include "platform/memory/portable_variant.h"
#include "tests/support/fake_type_library.h"
#include "ui/main_window.h"

namespace tessaline::test {

// Records every copy; `available` false makes it fail as a clipboard held elsewhere.
struct RecordingClipboard : platform::Clipboard {
    std::vector<Text> copies;
    bool available = true;
    bool replace_text(const Text& text) override {
        if (!available) return false;
        copies.push_back(text);
        return true;
    }
};

inline const Text aardvark_clsid = L"{0000000A-0000-0000-0000-000000000000}";
inline const Text beta_one_clsid = L"{000000B1-0000-0000-0000-000000000000}";
inline const Text beta_two_clsid = L"{000000B2-0000-0000-0000-000000000000}";

// A creatable class with an InprocServer32 entry and no type library entry.
inline void add_class(platform::MemoryRegistry& registry, const Text& progid, const Text& clsid,
                      const std::string& description, const std::string& server) {
    registry.set(progid + L"\\CLSID", to_utf8(clsid));
    registry.set(L"CLSID\\" + clsid, description);
    registry.set(L"CLSID\\" + clsid + L"\\InprocServer32", server);
}

struct WindowFixture {
    platform::MemoryRegistry registry;
    FakeReader reader;
    platform::PortableVariants variants;
    RecordingClipboard clipboard;
    ui::MainWindow window{{registry, reader, variants, clipboard}};

    void add_aardvark() {
        using enum platform::InvokeKind;
        add_class(registry, L"Aardvark", aardvark_clsid, "Aardvark animal", "C:\\aardvark.dll");
        auto& library = reader.files[L"C:\\aardvark.dll"];
        library.help_text = L"Aardvark library";
        library.coclasses = {{L"Animal", aardvark_clsid}};
        library.constant_groups = {{L"Colours", 0}};
        auto& animal = library.types[L"Animal"];
        animal.members = {
            method(L"Refresh", INVOKE_FUNC, {}, scalar(platform::vt_void), L"Redraws it", 1),
            method(L"Item", INVOKE_FUNC, {param(L"Index", scalar(platform::vt_i4))},
                   named(L"Object"), L"", 2),
            method(L"Count", INVOKE_PROPERTYGET, {}, scalar(platform::vt_i4),
                   L"Number of items", 3),
        };
        animal.events = {
            method(L"Click", INVOKE_EVENT, {}, scalar(platform::vt_void),
                   L"Fired on click", 1),
        };
        library.types[L"Colours"].constants = {
            constant(L"Red", integer(platform::vt_i4, 1), L"", 1),
            constant(L"Blue", integer(platform::vt_i4, 16), L"The sky", 2),
        };
        // A second class of the library, for the class box and the jump.
        library.types[L"Object"].members = {
            method(L"Name", INVOKE_PROPERTYGET, {}, scalar(platform::vt_bstr), L"", 1),
        };
    }

    void add_beta() {
        using enum platform::InvokeKind;
        add_class(registry, L"Beta.One", beta_one_clsid, "First beta", "C:\\beta.dll");
        add_class(registry, L"Beta.One.1", beta_one_clsid, "First beta", "C:\\beta.dll");
        add_class(registry, L"Beta.Two", beta_two_clsid, "Second beta", "C:\\beta.dll");
        auto& library = reader.files[L"C:\\beta.dll"];
        library.coclasses = {{L"One", beta_one_clsid}, {L"Two", beta_two_clsid}};
        library.types[L"One"].members = {
            method(L"Start", INVOKE_FUNC, {}, scalar(platform::vt_void), L"", 1),
        };
        library.types[L"Two"].members = {
            method(L"Stop", INVOKE_FUNC, {}, scalar(platform::vt_void), L"", 1),
        };
    }

    void add_world() {
        add_aardvark();
        add_beta();
    }

    // The id of the tree node with that key (a label or a record key).
    platform::NodeId node(const Text& key) const {
        const auto id = platform::find_node(window.TreeView, key);
        return id ? *id : window.TreeView.nodes.size();
    }
};

}  // namespace tessaline::test
