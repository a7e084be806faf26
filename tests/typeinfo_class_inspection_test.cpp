#include <gtest/gtest.h>

#include <functional>

#include "platform/memory/memory_registry.h"
#include "platform/memory/portable_variant.h"
#include "tests/support/fake_type_library.h"
#include "typeinfo/class_inspection.h"

namespace tessaline::test {
namespace {

using namespace platform;
using Texts = std::vector<Text>;

const Text widget_clsid = L"{0000000A-AAAA-4AAA-8AAA-00000000000A}";
const Text gadget_clsid = L"{000000B0-BBBB-4BBB-8BBB-0000000000B0}";
const Text library_id = L"{11111111-2222-3333-4444-555555555555}";
const Text server = L"C:\\server.dll";
const Text registered = L"C:\\registered.tlb";

FakeMember sub(const Text& name, std::int32_t kind, std::int32_t id) {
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
    int box = 0;
    Text class_override;
    int arranged = 0;
    Text override_when_arranged;
    std::function<void()> arrange_extra;

    World() {
        auto& own = reader.files[server];
        own.help_text = L"Server library";
        own.coclasses = {{L"Gadget", gadget_clsid}, {L"Widget", widget_clsid}, {L"Widget2", widget_clsid}};
        own.constant_groups = {{L"Colours", 0}, {L"Hidden", 1}, {L"Sizes", 0}};
        own.types[L"Widget"].members = {sub(L"Run", invoke_func, 1)};
        own.types[L"Widget"].events = {sub(L"Clicked", invoke_event, 1)};
        own.types[L"Widget2"].members = {sub(L"Walk", invoke_func, 1)};
        own.types[L"Gadget"].members = {sub(L"Spin", invoke_func, 1)};
        own.types[L"Gadget"].events = {sub(L"Spun", invoke_event, 1)};
        own.types[L"Colours"].constants = {constant(L"Red", integer(vt_i4, 0), L"", 1),
                                           constant(L"Green", integer(vt_i4, 1), L"", 2)};
        own.types[L"Hidden"].constants = {constant(L"Secret", integer(vt_i4, 0), L"", 1)};
        own.types[L"Sizes"].constants = {constant(L"Large", integer(vt_i4, 16), L"", 1)};

        auto& other = reader.files[registered];
        other.help_text = L"Registered library";
        other.coclasses = {{L"Widget", widget_clsid}};
        other.types[L"Widget"].members = {sub(L"Go", invoke_func, 1)};
        other.types[L"Widget"].events = {sub(L"Pressed", invoke_event, 1)};

        registry.set(L"TypeLib\\" + library_id + L"\\1.0\\0\\win32", to_utf8(registered));
        label_subclass.visible = false;
        label_file.tooltip = L"earlier tooltip";
    }

    FakeLibraryContent& server_library() { return reader.files[server]; }

    void show(const Text& file, const Text& clsid, const Text& typelib) {
        label_file.caption = file;  // as the selection handler leaves it
        typeinfo::show_class({reader, registry, variants},
                             {{constants, properties, methods, events},
                              label_file,
                              label_subclass,
                              box,
                              class_override,
                              [this] {
                                  ++arranged;
                                  override_when_arranged = class_override;
                                  if (arrange_extra) arrange_extra();
                              }},
                             file, clsid, typelib);
    }
};

Texts items(const ListModel& list) {
    Texts texts;
    for (const auto& row : list.rows) texts.push_back(cell(row, 0));
    return texts;
}

TEST(ShowClass, CallsInOrderWithConstants) {
    World world;
    world.box = 1;
    world.show(server, widget_clsid, L"");
    EXPECT_EQ(world.reader.calls, (Texts{
                                      L"library_from_file C:\\server.dll",
                                      L"file_path",
                                      L"coclass_entries",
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
    EXPECT_EQ(world.constants.rows, (std::vector<ListRow>{{L"Red", L"0", L""},
                                                          {L"Green", L"1", L""},
                                                          {L"Large", L"16 (&H10)", L""}}));
    EXPECT_EQ(world.label_file.tooltip, L"Server library");
    EXPECT_EQ(world.arranged, 1);
}

TEST(ShowClass, SourcesClassesSearchesAndFailures) {
    struct Case {
        const char* note;
        std::function<void(World&)> setup;
        Text file, clsid, typelib;
        Text label_file, tooltip;
        Text subclass;  // the caption of a shown label_subclass; empty when hidden
        Texts searches, methods, constants, events;
    };
    const Text earlier = L"earlier tooltip";
    const Texts widget_searches = {L"make_search Widget 1", L"make_search Widget 2"};
    const Texts with_constants = {L"make_search Widget 1", L"make_search Colours 4", L"make_search Sizes 4",
                                  L"make_search Widget 2"};
    const Texts colours_and_sizes = {L"Red", L"Green", L"Large"};
    const Texts registered_searches = widget_searches;
    auto nothing = [](World&) {};
    auto ticked = [](World& w) { w.box = 1; };
    const Text versioned = library_id + L"1.0";

    const Case cases[] = {
        {"no } in the TypeLib text: the server's library", nothing, server, widget_clsid, L"",
         server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"the registered library is preferred", nothing, server, widget_clsid, versioned,
         registered, L"Registered library", L"", registered_searches, {L"Go"}, {}, {L"Pressed"}},
        {"a TypeLib text ending in }: the highest version", nothing, server, widget_clsid, library_id,
         registered, L"Registered library", L"", registered_searches, {L"Go"}, {}, {L"Pressed"}},
        {"an unregistered library: the server's stays", nothing, server, widget_clsid, L"{99999999-0000-0000-0000-000000000000}1.0",
         server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"the server holds no library: the registered one", nothing, L"C:\\none.dll", widget_clsid, versioned,
         registered, L"Registered library", L"", registered_searches, {L"Go"}, {}, {L"Pressed"}},
        {"no library at all: label_file emptied, nothing listed",
         [](World& w) { w.class_override = L"Gadget"; }, L"C:\\none.dll", widget_clsid,
         L"{99999999-0000-0000-0000-000000000000}1.0", L"", earlier, L"", {}, {}, {}, {}},
        {"no library and no }: label_file keeps the server", nothing, L"C:\\none.dll", widget_clsid, L"",
         L"C:\\none.dll", earlier, L"", {}, {}, {}, {}},
        {"lower-case CLSID matches", nothing, server, L"{0000000a-aaaa-4aaa-8aaa-00000000000a}", L"",
         server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"upper-case CLSID matches a lower-case GUID text",
         [](World& w) { w.server_library().coclasses = {{L"Widget", L"{0000000a-aaaa-4aaa-8aaa-00000000000a}"}}; },
         server, widget_clsid, L"", server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"no coclass matches: nothing listed, tooltip kept", nothing, server,
         L"{DDDDDDDD-0000-0000-0000-000000000000}", L"", server, earlier, L"", {}, {}, {}, {}},
        {"an override names the class", [](World& w) { w.class_override = L"Gadget"; }, server, widget_clsid, L"",
         server, L"Server library", L"Class: Gadget", {L"make_search Gadget 1", L"make_search Gadget 2"},
         {L"Spin"}, {}, {L"Spun"}},
        {"an override the library lacks", [](World& w) { w.class_override = L"Nobody"; }, server, widget_clsid, L"",
         server, L"Server library", L"Class: Nobody", {L"make_search Nobody 1", L"make_search Nobody 2"}, {}, {}, {}},
        {"box ticked: groups of attribute 0, between members and events", ticked, server, widget_clsid, L"",
         server, L"Server library", L"", with_constants, {L"Run"}, colours_and_sizes, {L"Clicked"}},
        {"box grayed counts as not ticked", [](World& w) { w.box = 2; }, server, widget_clsid, L"",
         server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"registered library fails to load: the server's stays",
         [](World& w) { w.reader.files[registered].fail.set_file_path = true; }, server, widget_clsid, versioned,
         server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"file path not to be had: stops", [](World& w) { w.server_library().fail.file_path = true; }, server,
         widget_clsid, L"", server, earlier, L"", {}, {}, {}, {}},
        {"coclasses not to be had: stops", [](World& w) { w.server_library().fail.coclass_entries = true; }, server,
         widget_clsid, L"", server, earlier, L"", {}, {}, {}, {}},
        {"help text fails: tooltip kept, searches go on", [](World& w) { w.server_library().fail.help_text = true; },
         server, widget_clsid, L"", server, earlier, L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"filters fail: searches go on",
         [](World& w) {
             w.server_library().fail.type_filter = true;
             w.server_library().fail.member_filter = true;
         },
         server, widget_clsid, L"", server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"members search fails: constants and events go on",
         [](World& w) {
             w.box = 1;
             w.server_library().fail.make_search.insert({L"Widget", search_members});
         },
         server, widget_clsid, L"", server, L"Server library", L"", with_constants, {}, colours_and_sizes,
         {L"Clicked"}},
        {"members listing fails: constants and events go on",
         [](World& w) {
             w.box = 1;
             w.server_library().fail.find_members.insert({L"Widget", search_members});
         },
         server, widget_clsid, L"", server, L"Server library", L"", with_constants, {}, colours_and_sizes,
         {L"Clicked"}},
        {"constant groups not to be had: events go on",
         [](World& w) {
             w.box = 1;
             w.server_library().fail.constant_groups = true;
         },
         server, widget_clsid, L"", server, L"Server library", L"", widget_searches, {L"Run"}, {}, {L"Clicked"}},
        {"one group's search fails: the next group is listed",
         [](World& w) {
             w.box = 1;
             w.server_library().fail.make_search.insert({L"Colours", search_constants});
         },
         server, widget_clsid, L"", server, L"Server library", L"", with_constants, {L"Run"}, {L"Large"},
         {L"Clicked"}},
        {"a group's listing ends midway: its first row stays, the next group is listed",
         [](World& w) {
             w.box = 1;
             w.server_library().types[L"Colours"].constants[1].detail_fails = true;
         },
         server, widget_clsid, L"", server, L"Server library", L"", with_constants, {L"Run"}, {L"Red", L"Large"},
         {L"Clicked"}},
        {"events search fails", [](World& w) { w.server_library().fail.make_search.insert({L"Widget", search_events}); },
         server, widget_clsid, L"", server, L"Server library", L"", widget_searches, {L"Run"}, {}, {}},
    };
    for (const auto& c : cases) {
        World world;
        c.setup(world);
        const Text given_override = world.class_override;
        world.show(c.file, c.clsid, c.typelib);
        EXPECT_EQ(world.label_file.caption, c.label_file) << c.note;
        EXPECT_EQ(world.label_file.tooltip, c.tooltip) << c.note;
        EXPECT_EQ(world.label_subclass.visible ? world.label_subclass.caption : Text(), c.subclass) << c.note;
        EXPECT_EQ(calls_of(world.reader, L"make_search"), c.searches) << c.note;
        EXPECT_EQ(items(world.methods), c.methods) << c.note;
        EXPECT_EQ(items(world.constants), c.constants) << c.note;
        EXPECT_EQ(items(world.events), c.events) << c.note;
        EXPECT_TRUE(world.properties.rows.empty()) << c.note;
        EXPECT_EQ(world.arranged, 1) << c.note;
        EXPECT_EQ(world.override_when_arranged, given_override) << c.note;  // cleared after the layout
        EXPECT_EQ(world.class_override, L"") << c.note;
        if (!c.subclass.empty()) {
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
    EXPECT_NO_THROW(early.show(L"C:\\none.dll", widget_clsid, L""));
    EXPECT_EQ(early.class_override, L"");

    World late;
    late.class_override = L"Gadget";
    late.arrange_extra = [] { throw ComponentFailure("layout"); };
    EXPECT_THROW(late.show(server, widget_clsid, L""), ComponentFailure);
    EXPECT_EQ(late.class_override, L"Gadget");
    EXPECT_EQ(late.arranged, 1);
}

}  // namespace
}  // namespace tessaline::test
