/*
 * Runs the OLE type library reader against real libraries: the widgets fixture, ADO and scrrun.
 * Most tests get a filtered library from widgets(), make a search on one type name, and use the
 * handle to list hits and read member details, so a handle has meaning only together with the
 * library that made it. Failures are expected as ComponentFailure, which fails() turns into a
 * bool. The later tests change or resolve the file behind a library, and the last one converts
 * VARIANT values directly without any library.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/win32/ole_variant.h"
#include "tests/win32/typelib_fixtures.h"

namespace tessaline::typelib_test {
namespace {

using namespace platform;

// Only ComponentFailure counts as the expected failure. Another exception type passes through and
// fails the test, so a wrong kind of error is not mistaken for a refusal.
bool fails(auto&& operation) {
    try {
        operation();
        return false;
    } catch (const ComponentFailure&) {
        return true;
    }
}

// The reader is a local and is gone when this returns, so the tests built on this helper also rely
// on a library outliving its reader. Both filters are set before the library is handed out, and
// the searches in those tests run under them.
std::unique_ptr<TypeLibrary> widgets() {
    win32::OleTypeLibReader reader;
    auto library = reader.library_from_file(fixture_library(L"widgets"));
    library->set_type_filter(excluded_types, 0, -1);
    library->set_member_filter(excluded_functions, excluded_variables);
    return library;
}

// Each list is joined into one string, so order and completeness are checked along with the names
// and GUIDs. IHidden and Internals appear here although the next test shows that a search on them
// is refused: being listed does not mean being searchable.
TEST(TypeLibraryComponent, LibraryListsItsClassesInterfacesGroupsVersionAndHelp) {
    auto library = widgets();
    EXPECT_EQ(library->file_path(), fixture_library(L"widgets"));
    EXPECT_EQ(library->help_text(0), L"Tessaline fixture widgets");
    EXPECT_EQ(library->version(), (LibraryVersion{1, 2}));
    Text interfaces;
    for (const auto& entry : library->interface_entries()) interfaces += entry.name + L" " + entry.guid_text + L"\n";
    EXPECT_EQ(interfaces,
              L"IWidget {6A1E0000-7E55-4A11-9E00-000000000020}\n"
              L"DWidgetEvents {6A1E0000-7E55-4A11-9E00-000000000030}\n"
              L"DPanel {6A1E0000-7E55-4A11-9E00-000000000040}\n"
              L"IPlain {6A1E0000-7E55-4A11-9E00-000000000050}\n"
              L"IHidden {6A1E0000-7E55-4A11-9E00-000000000060}\n");
    Text classes;
    for (const auto& entry : library->coclass_entries()) classes += entry.name + L" " + entry.guid_text + L"\n";
    EXPECT_EQ(classes,
              L"Widget {6A1E0000-7E55-4A11-9E00-0000000000A1}\n"
              L"Panel {6A1E0000-7E55-4A11-9E00-0000000000A2}\n"
              L"Plain {6A1E0000-7E55-4A11-9E00-0000000000A3}\n");
    Text groups;
    for (const auto& group : library->constant_groups())
        groups += group.name + L" " + std::to_wstring(group.group_attribute) + L"\n";
    // The number after each name is the group's type flags: 16 is TYPEFLAG_FHIDDEN and 512 is
    // TYPEFLAG_FRESTRICTED. A hidden enum can still be searched for its constants, a restricted
    // one cannot.
    EXPECT_EQ(groups, L"Level 0\nSecrets 16\nInternals 512\n");
}

// A search is made only if the name exists, is not restricted and suits the kind. The same name
// can therefore pass and fail: Level is accepted for constants but refused for members, and Widget
// the other way round.
TEST(TypeLibraryComponent, SearchesNeedATypeFitForTheirKind) {
    struct Case {
        const char* note;
        Text type_name;
        SearchKind kind;
        bool made;
    };
    const Case cases[] = {
        {"a coclass's members", L"Widget", search_members, true},
        {"an interface's members", L"IWidget", search_members, true},
        {"a dispinterface's members", L"DPanel", search_members, true},
        {"a name in other letter case", L"wIDGET", search_members, true},
        {"a coclass's events", L"Widget", search_events, true},
        {"an enum's constants", L"Level", search_constants, true},
        {"a hidden enum's constants", L"Secrets", search_constants, true},
        {"a name the library does not hold", L"Nowhere", search_members, false},
        {"a restricted interface", L"IHidden", search_members, false},
        {"a restricted enum", L"Internals", search_constants, false},
        {"an enum's members", L"Level", search_members, false},
        {"a coclass's constants", L"Widget", search_constants, false},
        {"a class without events", L"Panel", search_events, false},
        {"an interface's events", L"IWidget", search_events, false},
        {"an unknown kind", L"Widget", SearchKind{3}, false},
    };
    auto library = widgets();
    for (const auto& c : cases) {
        SearchHandle handle = 0;
        // The handle is assigned inside the lambda, so it keeps its 0 when make_search throws.
        // That is why the bit below is looked at only for a search that was made.
        const bool made = !fails([&] { handle = library->make_search(c.type_name, c.kind); });
        EXPECT_EQ(made, c.made) << c.note;
        // The handle itself records whether it belongs to a constants search, and the bit must be
        // clear for members and events as well as set for constants.
        if (made)
            EXPECT_EQ((handle & constants_search_bit) != 0, c.kind == search_constants) << c.note;
    }
}

// The parts of a TypeDetail that the type test compares. An absent named_type means a base type,
// which is different from a name that is empty.
struct TypeView {
    std::uint32_t type_code;
    std::uint16_t sample_type;
    std::optional<Text> named_type;
    bool operator==(const TypeView&) const = default;
};

TypeView view_of(const TypeDetail& type) {
    return {type.type_code, type.sample_value.type, type.named_type};
}

// GoogleTest finds this operator through the type's namespace and uses it when a comparison fails;
// without it the message would show raw bytes.
std::ostream& operator<<(std::ostream& out, const TypeView& v) {
    return out << "code " << v.type_code << " sample " << v.sample_type << " named "
               << (v.named_type ? to_utf8(*v.named_type) : "(nothing)");
}

// Returns the detail of the first hit with this name, so where several hits share a name the order
// of find_members decides. A missing name throws runtime_error rather than ComponentFailure, so
// fails() would not swallow a misspelt name in a test.
MemberDetail detail_named(TypeLibrary& library, SearchHandle search, const Text& name) {
    for (const auto& hit : library.find_members(search, -1))
        if (hit.name == name) return library.member_detail(search, hit.invoke_kind, hit.member_id, 0);
    throw std::runtime_error("no such hit: " + to_utf8(name));
}

TEST(TypeLibraryComponent, TypesAreTheBaseTypeWithByRefAndArrayBitsOrANamedType) {
    struct Case {
        const char* note;
        Text member;
        int parameter;  // -1: the value type
        TypeView type;
    };
    // A base type puts its VARTYPE in the code, with the by-reference or array bit added: Swap's
    // first parameter is 3 | 0x4000 = 16387. The sample drops the by-reference bit but keeps the
    // array bit. A named type has code 0 and an empty sample, and an array of one keeps just the
    // array bit in its code.
    const Case cases[] = {
        {"a [retval] value", L"Count", -1, {vt_i4, vt_i4, {}}},
        {"a parameter by reference", L"Swap", 0, {vt_i4 | vt_byref, vt_i4, {}}},
        {"a Variant by reference", L"Swap", 1, {vt_variant | vt_byref, vt_variant, {}}},
        {"an array result", L"Names", -1, {vt_bstr | vt_array, vt_bstr | vt_array, {}}},
        {"an array parameter", L"Fill", 0, {vt_i4 | vt_array, vt_i4 | vt_array, {}}},
        {"an array of an enum", L"Fill", 1, {vt_array, vt_empty, L"Level"}},
        {"an alias", L"Attach", 0, {0, vt_empty, L"Handle"}},
        {"an enum", L"Attach", 1, {0, vt_empty, L"Level"}},
        {"an interface pointer", L"Attach", 2, {0, vt_empty, L"IWidget"}},
        {"an interface of stdole", L"Font", -1, {0, vt_empty, L"IFontDisp"}},
        {"a put accessor's assigned value", L"Secret", -1, {vt_i4, vt_i4, {}}},
        {"an HRESULT without [retval]", L"Refresh", -1, {vt_void, vt_void, {}}},
    };
    auto library = widgets();
    const SearchHandle search = library->make_search(L"Widget", search_members);
    for (const auto& c : cases) {
        const MemberDetail detail = detail_named(*library, search, c.member);
        // A parameter of -1 selects the member's value type; 0 and up index its parameter list.
        const TypeDetail& type = c.parameter < 0
                                     ? detail.value_type.get()
                                     : detail.parameters.get().parameters.at(c.parameter).value_type;
        EXPECT_EQ(view_of(type), c.type) << c.note;
    }
}

TEST(TypeLibraryComponent, ParametersCarryFlagsDefaultsAndTheOptionalCount) {
    auto library = widgets();
    const SearchHandle search = library->make_search(L"Widget", search_members);
    const ParamSet find = detail_named(*library, search, L"Find").parameters.get();
    Text flags;
    // Each row reads: name, optional flag and has-default flag as two digits, then the default's
    // type, integer and text. "Start 11 3:1:" is thus an optional parameter whose default is a
    // vt_i4 of 1, and "MatchCase 11 11:-1:" has a Boolean default of True, which OLE stores as -1.
    for (const auto& p : find.parameters)
        flags += p.name + L" " + std::to_wstring(p.optional_flag) + std::to_wstring(p.has_default) +
                 L" " + std::to_wstring(p.default_value.type) + L":" +
                 std::to_wstring(p.default_value.integer) + L":" + p.default_value.text + L"\n";
    EXPECT_EQ(flags,
              L"Text 00 0:0:\n"
              L"Start 11 3:1:\n"
              L"Zero 11 3:0:\n"
              L"Empty 11 8:0:\n"
              L"Quote 11 8:0:say \"hi\"\n"
              L"MatchCase 11 11:-1:\n"
              L"WholeWord 11 11:0:\n");
    // The -1 is a marker and not a count; OLE's FUNCDESC uses the same value for a function that
    // takes a variable number of arguments.
    EXPECT_EQ(detail_named(*library, search, L"Sum").parameters.get().optional_count, -1);
    EXPECT_EQ(detail_named(*library, search, L"Move").parameters.get().optional_count, 2);
    EXPECT_EQ(detail_named(*library, search, L"Refresh").help_text.get(), L"Draws it again");
    // A method has no constant value. That shows as a failed field inside a detail that was
    // otherwise read, so one field can fail without member_detail throwing.
    EXPECT_FALSE(detail_named(*library, search, L"Refresh").constant_value.ok());
}

// Three ways to miss: a member id the search did not find, a handle that was never given out, and
// a valid member handle with the constants bit added. The last shows that the bit is part of the
// handle's identity and cannot be ignored on lookup.
TEST(TypeLibraryComponent, MemberDetailFailsForAHitTheSearchDoesNotHold) {
    auto library = widgets();
    const SearchHandle search = library->make_search(L"Widget", search_members);
    EXPECT_TRUE(fails([&] { library->member_detail(search, InvokeKind::INVOKE_FUNC, 12345, 0); }));
    EXPECT_TRUE(fails([&] { library->find_members(search + 100, -1); }));
    EXPECT_TRUE(fails([&] { library->find_members(search | constants_search_bit, -1); }));
}

// ADO's Command inherits CreateParameter, which has no dispatch form: Wine's GetFuncDesc
// fails on it in the dispatch view, and used to crash the process on its way out. The
// other members are listed all the same.
TEST(TypeLibraryComponent, AMemberWithoutADescriptionIsLeftOutAndTheRestListed) {
    win32::OleTypeLibReader reader;
    auto library = reader.library_from_file(
        L"C:\\Program Files\\Common Files\\System\\ADO\\msado15.dll");
    const auto rows = list_search(*library, L"Command", search_members);
    const Text listed = rows_text(rows);
    // The rows are searched as one text, so a name is also found inside a longer one.
    for (const wchar_t* member : {L"Execute", L"CommandText", L"Cancel", L"NamedParameters"})
        EXPECT_NE(listed.find(member), Text::npos) << to_utf8(member) << "\n" << to_utf8(listed);
    EXPECT_EQ(listed.find(L"CreateParameter"), Text::npos) << to_utf8(listed);
}

// A library without a file has an empty path and lists no classes, yet help_text and make_search
// throw.
TEST(TypeLibraryComponent, SetFilePathLoadsAnotherLibraryOrLeavesItAsItWas) {
    win32::OleTypeLibReader reader;
    auto library = reader.new_library();
    EXPECT_EQ(library->file_path(), L"");
    EXPECT_TRUE(library->coclass_entries().empty());
    EXPECT_TRUE(fails([&] { library->help_text(0); }));
    EXPECT_TRUE(fails([&] { library->make_search(L"Widget", search_members); }));

    library->set_file_path(fixture_library(L"widgets"));
    EXPECT_EQ(library->file_path(), fixture_library(L"widgets"));
    // Made before the failing loads on purpose: a refused path must leave the old path in place
    // and also keep earlier handles usable.
    const SearchHandle search = library->make_search(L"Widget", search_members);
    for (const Text& bad : {Text(), Text(L"Z:\\no\\such\\file.tlb"), Text(L"C:\\windows\\system32\\kernel32.dll")}) {
        EXPECT_TRUE(fails([&] { library->set_file_path(bad); })) << to_utf8(bad);
        EXPECT_EQ(library->file_path(), fixture_library(L"widgets")) << to_utf8(bad);
        EXPECT_FALSE(library->find_members(search, -1).empty()) << to_utf8(bad);
    }
}

TEST(TypeLibraryComponent, ServerEntriesNameTheirFileAsWindowsFindsIt) {
    // The blank in the folder name makes the unquoted command line ambiguous, since cutting it at
    // the first blank would give a path that does not exist.
    const Text folder = scratch_folder(L"server path") + L"\\with blank";
    CreateDirectoryW(folder.c_str(), nullptr);
    const Text file = folder + L"\\widgets.tlb";
    // FALSE lets the copy overwrite a file left by an earlier run.
    ASSERT_TRUE(CopyFileW(fixture_library(L"widgets").c_str(), file.c_str(), FALSE));
    SetEnvironmentVariableW(L"TESSALINE_WIDGETS", folder.c_str());
    const Text scrrun = L"C:\\windows\\system32\\scrrun.dll";
    struct Case {
        const char* note;
        Text entry;
        Text file_path;
    };
    // Quotes, arguments, outer blanks and environment references are gone from the resulting
    // file_path, but a resource number stays, as in scrrun.dll\1.
    const Case cases[] = {
        {"a path with blanks", file, file},
        {"an unquoted command line", file + L" /automation -Embedding", file},
        {"a quoted command line", L"\"" + file + L"\" /automation", file},
        {"an environment reference", L"%TESSALINE_WIDGETS%\\widgets.tlb", file},
        {"surrounding blanks", L"  " + file + L" ", file},
        {"a bare file name on the search path", L"scrrun.dll", scrrun},
        {"a resource number", scrrun + L"\\1", scrrun + L"\\1"},
    };
    win32::OleTypeLibReader reader;
    for (const auto& c : cases) {
        std::unique_ptr<TypeLibrary> library;
        EXPECT_FALSE(fails([&] { library = reader.library_from_file(c.entry); })) << c.note;
        if (!library) continue;
        // Windows paths ignore letter case, and the search path may give the folder back in other
        // case than written here.
        EXPECT_TRUE(equal_ignoring_case(library->file_path(), c.file_path))
            << c.note << ": " << to_utf8(library->file_path());
        EXPECT_FALSE(library->coclass_entries().empty()) << c.note;
    }
}

// Sets the value (high * 2^64 + low) / 10^scale: 12345 with scale 3 and negative gives -12.345.
// With all bits of low and high set and scale 0 it is 2^96 - 1, the largest decimal.
void decimal(VARIANT& v, std::uint64_t low, BYTE scale, bool negative, std::uint32_t high = 0) {
    DECIMAL& d = V_DECIMAL(&v);
    d = DECIMAL{};
    d.Lo64 = low;
    d.Hi32 = high;
    d.scale = scale;
    d.sign = negative ? 0x80 : 0;
}

// Default values and constants as oleaut32 holds them, the kinds widl cannot write among them.
TEST(TypeLibraryComponent, OleValuesBecomeCoreVariants) {
    // The setter fills in only the payload; the loop below sets the type. Being a plain function
    // pointer, it takes only lambdas that capture nothing.
    struct Case {
        const char* note;
        VARTYPE type;
        void (*set)(VARIANT&);
        Variant expected;
    };
    // Expected values are type, integer, real and text. Currency stays in its ten-thousandths, so
    // 15000 stands for 1.5. A decimal gives its nearest Double, and text only when that Double is
    // inexact: 625 / 10^4 = 0.0625 is a sixteenth and needs none, while 2^53 + 1 rounds to
    // 9007199254740992 and keeps its digits.
    const Case cases[] = {
        {"a date", VT_DATE, [](VARIANT& v) { V_DATE(&v) = 36526.5; }, {vt_date, 0, 36526.5, L""}},
        {"the zero date", VT_DATE, [](VARIANT& v) { V_DATE(&v) = 0; }, {vt_date, 0, 0, L""}},
        {"True", VT_BOOL, [](VARIANT& v) { V_BOOL(&v) = VARIANT_TRUE; }, {vt_bool, -1, 0, L""}},
        {"currency, scaled", VT_CY, [](VARIANT& v) { V_CY(&v).int64 = 15000; }, {vt_cy, 15000, 0, L""}},
        {"a real", VT_R8, [](VARIANT& v) { V_R8(&v) = 2.5; }, {vt_r8, 0, 2.5, L""}},
        {"a single", VT_R4, [](VARIANT& v) { V_R4(&v) = 0.5f; }, {vt_r4, 0, 0.5, L""}},
        {"a signed byte", VT_I1, [](VARIANT& v) { V_I1(&v) = -3; }, {vt_i1, -3, 0, L""}},
        {"an unsigned word", VT_UI2, [](VARIANT& v) { V_UI2(&v) = 65535; }, {vt_ui2, 65535, 0, L""}},
        {"an error", VT_ERROR, [](VARIANT& v) { V_ERROR(&v) = DISP_E_PARAMNOTFOUND; },
         {vt_error, static_cast<std::int32_t>(DISP_E_PARAMNOTFOUND), 0, L""}},
        {"a decimal", VT_DECIMAL, [](VARIANT& v) { VarDecFromR8(1.5, &V_DECIMAL(&v)); }, {vt_decimal, 0, 1.5, L""}},
        // A decimal that no Double holds keeps its exact digits too.
        {"a decimal tenth", VT_DECIMAL, [](VARIANT& v) { decimal(v, 1, 1, false); },
         {vt_decimal, 0, 0.1, L"0.1"}},
        {"a negative decimal", VT_DECIMAL, [](VARIANT& v) { decimal(v, 12345, 3, true); },
         {vt_decimal, 0, -12.345, L"-12.345"}},
        {"a decimal of sixteenths", VT_DECIMAL, [](VARIANT& v) { decimal(v, 625, 4, false); },
         {vt_decimal, 0, 0.0625, L""}},
        {"a decimal 2^53 + 1", VT_DECIMAL, [](VARIANT& v) { decimal(v, 9007199254740993, 0, false); },
         {vt_decimal, 0, 9007199254740992.0, L"9007199254740993"}},
        {"the largest decimal", VT_DECIMAL, [](VARIANT& v) { decimal(v, ~0ull, 0, false, ~0u); },
         {vt_decimal, 0, 79228162514264337593543950335.0, L"79228162514264337593543950335"}},
        {"an empty value", VT_EMPTY, [](VARIANT&) {}, {vt_empty, 0, 0, L""}},
        {"a null object", VT_DISPATCH, [](VARIANT& v) { V_DISPATCH(&v) = nullptr; }, {vt_dispatch, 0, 0, L""}},
    };
    for (const auto& c : cases) {
        // No case holds a string or a live object, so nothing has to be released with
        // VariantClear. A case that did would need it.
        VARIANT v;
        VariantInit(&v);
        c.set(v);
        // The type must be set after the payload. A DECIMAL covers the whole VARIANT and its
        // reserved first word is the type field, so the clearing in decimal() would wipe a type
        // set earlier.
        V_VT(&v) = c.type;
        const Variant actual = win32::from_ole(v);
        EXPECT_EQ(actual.type, c.expected.type) << c.note;
        EXPECT_EQ(actual.integer, c.expected.integer) << c.note;
        // Compared exactly, without tolerance, so the conversion must land on the same Double as
        // the literal in the table.
        EXPECT_EQ(actual.real, c.expected.real) << c.note;
        EXPECT_EQ(actual.text, c.expected.text) << c.note;
    }
}

}  // namespace
}  // namespace tessaline::typelib_test
