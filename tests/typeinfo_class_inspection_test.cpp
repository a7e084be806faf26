/*
 * Exercises show_class against an in-memory type library reader and registry, then compares what
 * it leaves in the lists, labels and override text. World fills two library files that hold the
 * same class under different member names, so the listed names reveal which library was read. The
 * table test flattens each finished World into one line with outcome() and compares it with the
 * expected text. Other tests check the exact sequence of reader calls, a layout callback that
 * throws, and constant rows carried from one inspection to the next. Apart from the kept rows
 * test, each inspection gets a World of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "platform/memory/memory_registry.h"
#include "platform/memory/portable_variant.h"
#include "tests/support/fake_type_library.h"
#include "typeinfo/class_inspection.h"

namespace tessaline::test {
namespace {

using namespace platform;
using enum InvokeKind;
using Texts = std::vector<Text>;

// The letters in these GUIDs matter: the table test writes widget_clsid in lower case to check
// that case is ignored in matching.
const Text widget_clsid = L"{0000000A-AAAA-4AAA-8AAA-00000000000A}";
const Text gadget_clsid = L"{000000B0-BBBB-4BBB-8BBB-0000000000B0}";
const Text doodad_clsid = L"{00000C00-CCCC-4CCC-8CCC-000000000C00}";
// The cases append a version directly to the closing brace, as in library_id followed by 1.0, to
// form the TypeLib text given to show_class.
const Text library_id = L"{11111111-2222-3333-4444-555555555555}";
const Text server = L"C:\\server.dll";
const Text registered = L"C:\\registered.tlb";

// Builds a member without parameters, result or help text, for tests that care only about its
// name, kind and id.
FakeMember sub(const Text& name, InvokeKind kind, std::int32_t id) {
    return method(name, kind, {}, scalar(vt_void), L"", id);
}

// A server file whose library holds Widget (twice under its CLSID: the first is taken),
// Gadget and three constant groups, one of them not to be listed; and a registered library
// of the same class with other members.
struct World {
    MemoryRegistry registry;
    FakeReader reader;
    PortableVariants variants;
    ListModel constants, properties, methods, events;
    Label label_file, label_subclass;
    CheckState box = CheckState::unticked;
    Text class_override;
    // Counts the layout callbacks, so a test can tell a skipped layout from a repeated one.
    int arranged = 0;
    // A copy of class_override taken inside the layout callback; compared with the value
    // afterwards, it shows that the override is still set during layout and cleared later.
    Text override_when_arranged;
    // Runs last in the layout callback, after the count and the copy are taken, so a function that
    // throws here still leaves both recorded.
    std::function<void()> arrange_extra;
    // Null unless a test supplies its own object; with null, each inspection of a ticked World has
    // to read the constant groups itself.
    typeinfo::ConstantRowsKept* constants_kept = nullptr;

    World() {
        auto& own = reader.files[server];
        own.help_text = L"Server library";
        // Gadget stands before Widget, so taking the first entry instead of comparing CLSIDs would
        // list Spin. Widget2 shares Widget's CLSID, so taking the last match would list Walk
        // instead of Run.
        own.coclasses = {
            {L"Gadget", gadget_clsid}, {L"Widget", widget_clsid}, {L"Widget2", widget_clsid}};
        // The number is the group's attribute. Groups with 0 are listed when the box is ticked;
        // Hidden has 1, so neither a search of it nor its constant Secret may turn up in an
        // expected result.
        own.constant_groups = {{L"Colours", 0}, {L"Hidden", 1}, {L"Sizes", 0}};
        own.types[L"Widget"].members = {sub(L"Run", INVOKE_FUNC, 1)};
        own.types[L"Widget"].events = {sub(L"Clicked", INVOKE_EVENT, 1)};
        own.types[L"Widget2"].members = {sub(L"Walk", INVOKE_FUNC, 1)};
        own.types[L"Gadget"].members = {sub(L"Spin", INVOKE_FUNC, 1)};
        own.types[L"Gadget"].events = {sub(L"Spun", INVOKE_EVENT, 1)};
        own.types[L"Colours"].constants = {constant(L"Red", integer(vt_i4, 0), L"", 1),
                                           constant(L"Green", integer(vt_i4, 1), L"", 2)};
        own.types[L"Hidden"].constants = {constant(L"Secret", integer(vt_i4, 0), L"", 1)};
        own.types[L"Sizes"].constants = {constant(L"Large", integer(vt_i4, 16), L"", 1)};

        // The CLSID is the same as in the server file but the names differ: Run and Clicked mean
        // the server's library was read, Go and Pressed the registered one.
        auto& other = reader.files[registered];
        other.help_text = L"Registered library";
        other.coclasses = {{L"Widget", widget_clsid}};
        other.types[L"Widget"].members = {sub(L"Go", INVOKE_FUNC, 1)};
        other.types[L"Widget"].events = {sub(L"Pressed", INVOKE_EVENT, 1)};

        // The key joins library id, version 1.0, 0 and win32, and its value is the file's path in
        // UTF-8. Both the id with 1.0 appended and the bare id are expected to lead to this entry.
        registry.set(L"TypeLib\\" + library_id + L"\\1.0\\0\\win32", to_utf8(registered));
        // Starts hidden, so a visible label after an inspection means that show_class showed it.
        label_subclass.visible = false;
        // A recognisable starting text: if it survives, as in the case where the help text cannot
        // be had, the tooltip was never written.
        label_file.tooltip = L"earlier tooltip";
    }

    FakeLibraryContent& server_library() { return reader.files[server]; }

    void show(const Text& file, const Text& clsid, const Text& typelib) {
        // Because the caption starts as the file asked for, a different caption in an outcome,
        // such as one ending in \2, was written by show_class.
        label_file.caption = file;  // as the selection handler leaves it
        typeinfo::show_class({reader, registry, variants, constants_kept},
                             {{constants, properties, methods, events},
                              label_file,
                              label_subclass,
                              box,
                              class_override,
                              [this] {
                                  // The count and the copy come before arrange_extra, which may
                                  // throw; in the other order a failing layout would look as if it
                                  // had never been called.
                                  ++arranged;
                                  override_when_arranged = class_override;
                                  if (arrange_extra) arrange_extra();
                              }},
                             file, clsid, typelib);
    }
};

// Collects the first cell of every row in list order, which is the item's name, or for a property
// with parameters the name and its parameter list.
Texts items(const ListModel& list) {
    Texts texts;
    for (const auto& row : list.rows) texts.push_back(cell(row, 0));
    return texts;
}

// Pins the whole sequence of reader calls for a plain successful inspection, so an extra, missing
// or reordered call fails here even when the lists come out right.
TEST(ShowClass, CallsInOrderWithConstants) {
    World world;
    // The constant groups are read only with the box ticked; without this the sequence would go
    // from the members straight to the events.
    world.box = CheckState::ticked;
    world.show(server, widget_clsid, L"");
    // The class is found in the first library, yet its version is read and the file's \2 is tried
    // before anything is listed, since a later library might hold a higher version. The searches
    // then run with 1 for members, 4 for each constant group and 2 for events. Hidden gets no
    // search at all.
    EXPECT_EQ(world.reader.calls, (Texts{
                                      L"library_from_file C:\\server.dll",
                                      L"file_path",
                                      L"coclass_entries",
                                      L"version",
                                      L"library_from_file C:\\server.dll\\2",
                                      L"help_text 0",
                                      L"set_type_filter 512 0 -1",
                                      L"set_member_filter 1025 1152",
                                      L"make_search Widget 1",
                                      L"find_members Widget 1 -1",
                                      L"member_detail Widget 1 1 1 0",
                                      L"constant_groups",
                                      L"make_search Colours 4",
                                      L"find_members Colours 4 -1",
                                      L"member_detail Colours 4 0 1 0",
                                      L"member_detail Colours 4 0 2 0",
                                      L"make_search Sizes 4",
                                      L"find_members Sizes 4 -1",
                                      L"member_detail Sizes 4 0 1 0",
                                      L"make_search Widget 2",
                                      L"find_members Widget 2 -1",
                                      L"member_detail Widget 2 16 1 0",
                                  }));
    // The rows of both groups run on in one list, Colours before Sizes, with nothing between them
    // to mark the group. Large is 16 and so carries the hexadecimal form; 0 and 1 do not.
    EXPECT_EQ(world.constants.rows,
              (std::vector<ListRow>{
                  {L"Red", L"0", L"", L"0", L"", L"0"},
                  {L"Green", L"1", L"", L"1", L"", L"0"},
                  {L"Large", L"16 (&H10)", L"", L"16", L"", L"0"}}));
    EXPECT_EQ(world.label_file.tooltip, L"Server library");
    EXPECT_EQ(world.arranged, 1);
}

// What an inspection left, as one line: label_file's caption and tooltip, the shown
// label_subclass, the searches made, and the item texts of the lists that got rows.
Text outcome(const World& world) {
    Text line = L"file " + world.label_file.caption + L"; tip " + world.label_file.tooltip;
    // The override label enters the line only while visible, so an expected text without "sub"
    // also asserts that it stayed hidden.
    if (world.label_subclass.visible) line += L"; sub " + world.label_subclass.caption;
    // Appends one named group of texts, or nothing when there are none. Methods with Run and Walk
    // would give "; methods Run, Walk"; an empty list leaves no trace, so a row that should not be
    // there changes the line.
    auto add = [&line](const Text& caption, const Texts& texts) {
        if (texts.empty()) return;
        line += L"; " + caption;
        for (std::size_t i = 0; i < texts.size(); ++i) line += (i ? L", " : L" ") + texts[i];
    };
    Texts searches;
    // The prefix "make_search " is 12 characters long, so cutting it turns "make_search Widget 1"
    // into "Widget 1", the type name and the search kind.
    for (const auto& call : calls_of(world.reader, L"make_search"))
        searches.push_back(call.substr(12));
    // The searches keep the order in which they were made. The lists below follow in a fixed
    // order, so the line does not tell which list was filled first.
    add(L"searched", searches);
    add(L"methods", items(world.methods));
    add(L"properties", items(world.properties));
    add(L"constants", items(world.constants));
    add(L"events", items(world.events));
    return line;
}

// Each case changes a fresh World through its setup, runs one inspection and states the whole
// outcome as a single line, so unexpected side effects show up as well as missing results.
TEST(ShowClass, SourcesClassesSearchesAndFailures) {
    struct Case {
        const char* note;
        std::function<void(World&)> setup;
        Text file, clsid, typelib;
        Text expected;
    };
    // The reader holds no file under this path, so opening it fails with "no such file".
    const Text none = L"C:\\none.dll";
    const Text versioned = library_id + L"1.0";
    // Has the same form as versioned, but no registry entry belongs to it, so the lookup runs and
    // finds nothing.
    const Text unregistered = L"{99999999-0000-0000-0000-000000000000}1.0";
    const Text lower_clsid = L"{0000000a-aaaa-4aaa-8aaa-00000000000a}";
    const Text own = L"file C:\\server.dll; tip Server library";
    // The usual result from the server file with the box unticked: the members search, then the
    // events search, and no constants.
    const Text own_listed = own + L"; searched Widget 1, Widget 2; methods Run; events Clicked";
    const Text registered_listed =
        L"file C:\\registered.tlb; tip Registered library; "
        L"searched Widget 1, Widget 2; methods Go; events Pressed";
    const Text untouched = L"file C:\\server.dll; tip earlier tooltip";
    auto nothing = [](World&) {};
    // Makes a setup that switches on one failure of the server's library, chosen by a pointer to a
    // member of its failure flags. The box is ticked too, so each such case also shows whether the
    // constant groups are still reached. The flag is captured by value because the setup runs
    // after this call has returned.
    auto fail = [](auto flag) {
        return [flag](World& w) {
            w.box = CheckState::ticked;
            w.server_library().fail.*flag = true;
        };
    };
    // Fails one pair of type name and search kind only. With Widget's members search failing, its
    // events search still works, which lets a case show that the later steps go on.
    auto fail_search = [](const Text& name, SearchKind kind) {
        return [name, kind](World& w) {
            w.box = CheckState::ticked;
            w.server_library().fail.make_search.insert({name, kind});
        };
    };
    // The order with the box ticked: members, the groups with attribute 0, then events.
    const Text all_searches = L"; searched Widget 1, Colours 4, Sizes 4, Widget 2";
    // The server file's second library declares Gadget again, its third Doodad.
    auto further = [](World& w) {
        // Holds only a class that the first library has already, so a search for Doodad must pass
        // over it and go on to \3.
        w.reader.files[server + L"\\2"].coclasses = {{L"Gadget", gadget_clsid}};
        auto& third = w.reader.files[server + L"\\3"];
        third.help_text = L"Third library";
        third.coclasses = {{L"Doodad", doodad_clsid}};
        third.types[L"Doodad"].members = {sub(L"Draw", INVOKE_FUNC, 1)};
        third.types[L"Doodad"].events = {sub(L"Drawn", INVOKE_EVENT, 1)};
    };
    // The caption ends in \3 because the library inside the file is part of the path shown, not
    // just the file's own name.
    const Text third_listed = L"file C:\\server.dll\\3; tip Third library; "
                              L"searched Doodad 1, Doodad 2; methods Draw; events Drawn";
    // There is no "searched" part: when the class is not found, the inspection stops before any
    // search is made.
    const Text not_declared = L"file C:\\server.dll; tip C:\\server.dll: the class is not in the library";
    // Widget in the server file's 1.0 library, its 2.1 (\2), its 1.5 (\3) and a second 2.1
    // (\4); a fifth library declares other classes only.
    auto versions = [](World& w) {
        w.server_library().version = {1, 0};
        // Pairs a version with the name of Widget's method in that library; a null name marks a
        // library that does not declare Widget. That library has 9.0, the highest version of all,
        // and must still not be chosen.
        const std::pair<LibraryVersion, const wchar_t*> further[] = {
            {{2, 1}, L"Jump"}, {{1, 5}, L"Hop"}, {{2, 1}, L"Skip"}, {{9, 0}, nullptr}};
        // Numbering starts at 2 because the plain path stands for the file's first library; the
        // four entries become \2 to \5.
        int resource = 2;
        for (const auto& [version, member] : further) {
            auto& lib = w.reader.files[server + L"\\" + std::to_wstring(resource++)];
            lib.version = version;
            // The counter was already raised above, so 4 here means the library under \3. It gets
            // a help text of its own, which the expected line of the interface case relies on.
            lib.help_text = resource == 4 ? L"Third library" : L"Further library";
            if (!member) {
                lib.coclasses = {{L"Gadget", gadget_clsid}};
                continue;
            }
            lib.coclasses = {{L"Widget", widget_clsid}};
            lib.types[L"Widget"].members = {sub(member, INVOKE_FUNC, 1)};
            // Appending "ped" ties the event to its method: Hop gives Hopped and Jump gives
            // Jumpped.
            lib.types[L"Widget"].events = {sub(Text(member) + L"ped", INVOKE_EVENT, 1)};
        }
    };
    // Version 2.1 under \2 beats 1.0 and 1.5. The library under \4 has 2.1 as well, but an equal
    // version does not replace the one found earlier, so Jump is listed and not Skip.
    const Text second_listed = L"file C:\\server.dll\\2; tip Further library; "
                               L"searched Widget 1, Widget 2; methods Jump; events Jumpped";

    // After the note and the setup come the file, CLSID and TypeLib text passed to show_class,
    // then the expected line. The notes state the rule under test and are printed when a case
    // fails.
    const Case cases[] = {
        {"no } in the TypeLib text: the server's library", nothing, server, widget_clsid, L"",
         own_listed},
        {"the registered library is preferred", nothing, server, widget_clsid, versioned,
         registered_listed},
        {"a TypeLib text ending in }: the highest version", nothing, server, widget_clsid,
         library_id, registered_listed},
        {"an unregistered library: the server's stays", nothing, server, widget_clsid, unregistered,
         own_listed},
        {"the server holds no library: the registered one", nothing, none, widget_clsid, versioned,
         registered_listed},
        {"no library at all: label_file shows the server file tried, override not shown",
         [](World& w) { w.class_override = L"Gadget"; }, none, widget_clsid, unregistered,
         L"file C:\\none.dll; tip C:\\none.dll: no such file"},
        {"no library and no }: label_file keeps the server file", nothing, none, widget_clsid, L"",
         L"file C:\\none.dll; tip C:\\none.dll: no such file"},
        {"the registered file is missing: label_file and the tooltip name it",
         [&](World& w) {
             // The registry now names a file the reader does not have. The failure reported must
             // be that of this path, not that of the server file tried earlier, and the caption
             // moves with it.
             w.registry.set(L"TypeLib\\" + library_id + L"\\1.0\\0\\win32", "C:\\lost.tlb");
         },
         none, widget_clsid, versioned, L"file C:\\lost.tlb; tip C:\\lost.tlb: no such file"},
        {"the registered file cannot be read: the tooltip says why",
         [](World& w) { w.reader.files[registered].fail.set_file_path = true; }, none,
         widget_clsid, versioned, L"file C:\\registered.tlb; tip C:\\registered.tlb: set_file_path"},
        {"a lower-case CLSID matches", nothing, server, lower_clsid, L"", own_listed},
        {"an upper-case CLSID matches a lower-case GUID text",
         [&](World& w) {
             // The reverse of the case before: here the library holds the lower-case text and the
             // caller asks in upper case.
             w.server_library().coclasses = {{L"Widget", lower_clsid}};
         },
         server, widget_clsid, L"", own_listed},
        {"no coclass matches: nothing listed, the tooltip says so", nothing, server,
         L"{DDDDDDDD-0000-0000-0000-000000000000}", L"", not_declared},
        {"the first further library of the server file that declares the class", further, server,
         doodad_clsid, L"", third_listed},
        {"the lookup finds no file: further libraries are tried", further, server, doodad_clsid,
         unregistered, third_listed},
        {"no further library declares the class", further, server,
         L"{DDDDDDDD-0000-0000-0000-000000000000}", L"", not_declared},
        {"a missing library ends the tries",
         [&](World& w) {
             // With \2 removed, \3 still declares Doodad but is not reached. The numbering is
             // taken to end at the first library that cannot be opened.
             further(w);
             w.reader.files.erase(server + L"\\2");
         },
         server, doodad_clsid, L"", not_declared},
        {"a registered library taken: no further libraries", further, server, doodad_clsid,
         versioned, L"file C:\\registered.tlb; tip C:\\registered.tlb: the class is not in the library"},
        {"of several libraries that declare the class, the highest version", versions, server,
         widget_clsid, L"", second_listed},
        {"an interface does not outrank a coclass of a lower version",
         [&](World& w) {
             versions(w);
             auto& second = w.reader.files[server + L"\\2"];
             // The library under \2 keeps its version 2.1 but now has Widget as an interface only,
             // so by version alone it would win over the coclass of 1.5 under \3.
             second.interfaces = {{L"Widget", widget_clsid}};
             second.coclasses.clear();
             // The library under \4 is also 2.1 and has Widget as a coclass, so it would be chosen
             // and hide the comparison that this case is about.
             w.reader.files.erase(server + L"\\4");
         },
         server, widget_clsid, L"", L"file C:\\server.dll\\3; tip Third library; "
         L"searched Widget 1, Widget 2; methods Hop; events Hopped"},
        {"no coclass: an interface whose GUID is the CLSID is the class",
         [](World& w) {
             w.server_library().coclasses.clear();
             // IGadget comes first, so the interface has to be picked by its GUID. IWidget has no
             // events; the events search is made all the same and adds no row.
             w.server_library().interfaces = {{L"IGadget", doodad_clsid}, {L"IWidget", widget_clsid}};
             w.server_library().types[L"IWidget"].members = {sub(L"Turn", INVOKE_FUNC, 1)};
         },
         server, widget_clsid, L"", own + L"; searched IWidget 1, IWidget 2; methods Turn"},
        {"no coclass: the registered library's interface is the class",
         [](World& w) {
             w.reader.files[registered].coclasses.clear();
             // Only the kind of entry changes. The type's members and events stay, so the expected
             // line is the same as for the coclass.
             w.reader.files[registered].interfaces = {{L"Widget", widget_clsid}};
         },
         server, widget_clsid, versioned, registered_listed},
        {"an override: no further libraries",
         [&](World& w) {
             further(w);
             // Doodad is declared under \3, but a class named by the override is searched for in
             // the server's first library only. Both searches fail there, and the tooltip names
             // that library.
             w.class_override = L"Doodad";
         },
         server, doodad_clsid, L"",
         L"file C:\\server.dll; tip C:\\server.dll: make_search; sub Class: Doodad; "
         L"searched Doodad 1, Doodad 2"},
        {"an override names the class", [](World& w) { w.class_override = L"Gadget"; }, server,
         widget_clsid, L"",
         own + L"; sub Class: Gadget; searched Gadget 1, Gadget 2; methods Spin; events Spun"},
        {"an override the library lacks: the search's failure says why",
         [](World& w) { w.class_override = L"Nobody"; }, server, widget_clsid, L"",
         L"file C:\\server.dll; tip C:\\server.dll: make_search; sub Class: Nobody; "
         L"searched Nobody 1, Nobody 2"},
        {"the class declares nothing to list",
         [](World& w) { w.server_library().types[L"Widget"] = {}; }, server, widget_clsid, L"",
         L"file C:\\server.dll; tip C:\\server.dll: the class has no members to list; "
         L"searched Widget 1, Widget 2"},
        {"box ticked: each group of attribute 0, between members and events",
         [](World& w) { w.box = CheckState::ticked; }, server, widget_clsid, L"",
         own + all_searches + L"; methods Run; constants Red, Green, Large; events Clicked"},
        {"box grayed counts as not ticked", [](World& w) { w.box = CheckState::grayed; }, server,
         widget_clsid, L"", own_listed},
        {"the registered file fails to load: the server's library stays",
         [](World& w) { w.reader.files[registered].fail.set_file_path = true; }, server,
         widget_clsid, versioned, own_listed},
        {"file path not to be had: stops", fail(&FakeFailures::file_path), server, widget_clsid,
         L"", L"file C:\\server.dll; tip C:\\server.dll: the library could not be read"},
        {"coclasses not to be had: stops", fail(&FakeFailures::coclass_entries), server,
         widget_clsid, L"", not_declared},
        {"help text not to be had: tooltip kept, searches go on", fail(&FakeFailures::help_text),
         server, widget_clsid, L"",
         L"file C:\\server.dll; tip earlier tooltip" + all_searches +
             L"; methods Run; constants Red, Green, Large; events Clicked"},
        {"type filter fails: searches go on", fail(&FakeFailures::type_filter), server,
         widget_clsid, L"",
         own + all_searches + L"; methods Run; constants Red, Green, Large; events Clicked"},
        {"member filter fails: searches go on", fail(&FakeFailures::member_filter), server,
         widget_clsid, L"",
         own + all_searches + L"; methods Run; constants Red, Green, Large; events Clicked"},
        {"members search fails: constants and events go on", fail_search(L"Widget", search_members),
         server, widget_clsid, L"",
         own + all_searches + L"; constants Red, Green, Large; events Clicked"},
        {"members listing fails: constants and events go on",
         [](World& w) {
             w.box = CheckState::ticked;
             // Here the search itself is made and only fetching its hits fails. The outcome equals
             // that of the failed search above it: no methods, and the later steps go on.
             w.server_library().fail.find_members.insert({L"Widget", search_members});
         },
         server, widget_clsid, L"",
         own + all_searches + L"; constants Red, Green, Large; events Clicked"},
        {"constant groups not to be had: events go on", fail(&FakeFailures::constant_groups),
         server, widget_clsid, L"", own_listed},
        {"one group's search fails: the next group is listed",
         fail_search(L"Colours", search_constants), server, widget_clsid, L"",
         own + all_searches + L"; methods Run; constants Large; events Clicked"},
        {"a group's listing ends midway: its first row stays, the next group is listed",
         [](World& w) {
             w.box = CheckState::ticked;
             // Index 1 is Green. Red has been added by then and stays, Green gets no row, and
             // Sizes is still listed.
             w.server_library().types[L"Colours"].constants[1].detail_fails = true;
         },
         server, widget_clsid, L"",
         own + all_searches + L"; methods Run; constants Red, Large; events Clicked"},
        {"events search fails", fail_search(L"Widget", search_events), server, widget_clsid, L"",
         own + all_searches + L"; methods Run; constants Red, Green, Large"},
        {"nothing listed: the members search's failure says why, not the events search's",
         [](World& w) {
             // Replaces the whole set, so the events search succeeds. As the events are cleared as
             // well, it finds nothing, and the earlier failure has to be remembered for the
             // tooltip.
             w.server_library().fail.make_search = {{L"Widget", search_members}};
             w.server_library().types[L"Widget"].events.clear();
         },
         server, widget_clsid, L"",
         L"file C:\\server.dll; tip C:\\server.dll: make_search; searched Widget 1, Widget 2"},
    };
    for (const auto& c : cases) {
        // A new World for every case keeps the calls, rows and labels of one from leaking into the
        // next.
        World world;
        c.setup(world);
        // Taken before the inspection, because show_class empties class_override through the
        // reference it was given.
        const Text given_override = world.class_override;
        world.show(c.file, c.clsid, c.typelib);
        EXPECT_EQ(outcome(world), c.expected) << c.note;
        // The layout runs exactly once however the inspection ends, also when no library could be
        // opened.
        EXPECT_EQ(world.arranged, 1) << c.note;
        EXPECT_EQ(world.override_when_arranged, given_override) << c.note;  // cleared after it
        EXPECT_EQ(world.class_override, L"") << c.note;
        // The label is visible only for an override. The class name is then given, so the list of
        // coclasses must not have been read.
        if (world.label_subclass.visible) {
            EXPECT_TRUE(calls_of(world.reader, L"coclass_entries").empty()) << c.note;
        }
    }
}

// A failing layout is skipped when the inspection stopped early; after the searches it
// passes on and the override keeps its value.
TEST(ShowClass, FailingLayout) {
    World early;
    early.class_override = L"Gadget";
    early.arrange_extra = [] { throw ComponentFailure("layout"); };
    // The file does not exist, so the inspection stops before any search. A failure of the layout
    // is swallowed on this path and the override is cleared as usual.
    EXPECT_NO_THROW(early.show(L"C:\\none.dll", widget_clsid, L""));
    EXPECT_EQ(early.class_override, L"");

    World late;
    // The server file can be read, so here the searches are done before the layout fails.
    late.class_override = L"Gadget";
    late.arrange_extra = [] { throw ComponentFailure("layout"); };
    EXPECT_THROW(late.show(server, widget_clsid, L""), ComponentFailure);
    // Clearing the override comes after the layout, so an exception leaving the layout skips it.
    EXPECT_EQ(late.class_override, L"Gadget");
    // The count is raised before the throw, so 1 also means that the failed layout was not tried a
    // second time.
    EXPECT_EQ(late.arranged, 1);
}

// Kept constant rows stand for the groups' listing only while the library read is the same
// unchanged file: each class lists exactly what it lists without them.
TEST(ShowClass, KeptConstantRows) {
    std::uint64_t server_time = 1;
    // Nothing is kept at the start. The function supplies a file's stamp: the middle value follows
    // server_time for the server file and stays 7 for others, so raising server_time makes only
    // the server file look changed.
    typeinfo::ConstantRowsKept kept{[&](const Text& path) {
                                        return std::optional<FileStamp>(
                                            {path, path == server ? server_time : 7, 10});
                                    },
                                    std::nullopt,
                                    {}};
    World world;
    world.box = CheckState::ticked;
    // The same object serves all steps, so rows kept by one inspection are there for the next.
    world.constants_kept = &kept;
    const auto show = [&](const Text& clsid, const Text& typelib) {
        // Empties the lists first, so the items returned belong to this inspection alone and not
        // to an earlier step.
        for (auto* list : {&world.constants, &world.properties, &world.methods, &world.events})
            clear_rows(*list);
        // Without this, a Colours search made in an earlier step would be found again and reported
        // for the present one.
        world.reader.calls.clear();
        world.show(server, clsid, typelib);
        // A search of Colours serves as the sign that the groups were read from the library; when
        // the rows come from those kept, it is absent.
        const bool searched = std::find(world.reader.calls.begin(), world.reader.calls.end(),
                                        L"make_search Colours 4") != world.reader.calls.end();
        return std::pair(items(world.constants), searched);
    };
    const Texts own{L"Red", L"Green", L"Large"};
    struct Step {
        const char* note;
        Text clsid, typelib;
        std::function<void()> before;
        Texts constants;
        bool searched;
    };
    // The steps share one World and build on each other, so their order matters. The second reuses
    // what the first kept. The registered library has no constant groups, so it lists none, but
    // reading it displaces the server's rows, and the step back to the server has to search again.
    const Step steps[] = {
        {"first class of the library", widget_clsid, L"", [] {}, own, true},
        {"next class of it", gadget_clsid, L"", [] {}, own, false},
        {"another library", widget_clsid, library_id + L"1.0", [] {}, {}, false},
        {"back to the first", gadget_clsid, L"", [] {}, own, true},
        {"the file changed", gadget_clsid, L"",
         [&] {
             // The stamp and the content change together. Had the kept rows been used in spite of
             // the new stamp, Large would still be listed.
             ++server_time;
             world.server_library().types[L"Sizes"].constants = {};
         },
         {L"Red", L"Green"}, true},
    };
    for (const auto& step : steps) {
        // Has to run before the inspection, since it changes the file that the inspection is about
        // to read.
        step.before();
        const auto [constants, searched] = show(step.clsid, step.typelib);
        EXPECT_EQ(constants, step.constants) << step.note;
        EXPECT_EQ(searched, step.searched) << step.note;
    }
}

}  // namespace
}  // namespace tessaline::test
