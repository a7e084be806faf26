// The find box's member forms over Wine's registry and the fixture libraries: the classes the
// index finds are exactly those whose inspection lists a matching row, and tessaline-dump find
// prints them.
#include <windows.h>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "catalogue/class_table.h"
#include "platform/clipboard.h"
#include "platform/remote_type_library.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/unique_resource.h"
#include "platform/win32/variant_win32.h"
#include "tests/win32/build_paths.h"
#include "tests/win32/dump_run.h"
#include "tests/win32/typelib_fixtures.h"
#include "ui/member_find.h"
#include "ui/member_lists.h"
#include "ui/selection.h"
#include "ui/start_up.h"

namespace tessaline::test {
namespace {

using platform::win32::UniqueRegistryKey;

// The view that matches the pointer size: 8 bytes select the 64-bit view, 4 the 32-bit one.
// Creating and deleting both use it, so the cleanup reaches the same keys that were made.
constexpr REGSAM own_view = sizeof(void*) == 8 ? KEY_WOW64_64KEY : KEY_WOW64_32KEY;
const std::wstring classes_key = L"Software\\Classes";

// `path` is relative to Software\Classes, and missing parent keys are made on the way. A failed
// ASSERT leaves only this function, so SetUp goes on with the next key; googletest then skips the
// test body but still runs TearDown.
void set_default(const std::wstring& path, const std::wstring& value) {
    UniqueRegistryKey key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_LOCAL_MACHINE, (classes_key + L"\\" + path).c_str(), 0, nullptr,
                              REG_OPTION_VOLATILE, KEY_WRITE | own_view, nullptr, key.put(), nullptr),
              ERROR_SUCCESS);
    // A null value name means the key's default value. The size is in bytes and counts the
    // terminating null: a CLSID of 38 characters gives (38 + 1) * 2 = 78.
    RegSetValueExW(key.get(), nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

// Removes the subkey with everything below it. Failures are ignored, so it may also be called for
// a key that SetUp never got to make.
void delete_tree(const std::wstring& subkey) {
    UniqueRegistryKey parent;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, classes_key.c_str(), 0, KEY_ALL_ACCESS | own_view, parent.put()) ==
        ERROR_SUCCESS)
        RegDeleteTreeW(parent.get(), subkey.c_str());
}

struct FixtureClass {
    std::wstring progid, clsid, server;
};

// The fixture libraries' coclasses next to Wine's own classes, and one whose server file is
// not there; volatile keys in this build's view, deleted again.
class MemberFind : public ::testing::Test {
protected:
    void SetUp() override {
        const auto widgets = typelib_test::fixture_library(L"widgets");
        const auto orphans = typelib_test::write_orphan_library(typelib_test::scratch_folder(L"member_find"));
        // The order matters: the index test takes the class with the missing file as
        // registered_[4].
        registered_ = {
            {L"Tessaline.FindWidget", L"{6A1E0000-7E55-4A11-9E00-0000000000A1}", widgets},
            {L"Tessaline.FindPanel", L"{6A1E0000-7E55-4A11-9E00-0000000000A2}", widgets},
            {L"Tessaline.FindPlain", L"{6A1E0000-7E55-4A11-9E00-0000000000A3}", widgets},
            {L"Tessaline.FindOrphan", L"{6A1E0003-7E55-4A11-9E00-000000000005}", orphans},
            {L"Tessaline.FindMissing", L"{6A1E0000-7E55-4A11-9E00-0000000000F1}", widgets + L".absent"},
        };
        // The path that leads from a ProgID to its file: the ProgID names the CLSID, and
        // InprocServer32 under the CLSID names the server.
        for (const auto& c : registered_) {
            set_default(c.progid + L"\\CLSID", c.clsid);
            set_default(L"CLSID\\" + c.clsid, c.progid + L" fixture");
            set_default(L"CLSID\\" + c.clsid + L"\\InprocServer32", c.server);
        }
    }
    void TearDown() override {
        for (const auto& c : registered_) {
            delete_tree(c.progid);
            // InprocServer32 lies below this key and goes with it.
            delete_tree(L"CLSID\\" + c.clsid);
        }
    }
    std::vector<FixtureClass> registered_;
};

// Stands in for the clipboard the window must be given; every write is refused, so the test leaves
// the desktop's clipboard alone.
struct NoClipboard final : platform::Clipboard {
    bool replace_text(const Text&) override { return false; }
};

// Answers each query in two ways, through the member index and by testing the rows gathered from
// every class's own lists, and demands the same set of ProgIDs from both.
TEST_F(MemberFind, TheIndexFindsExactlyTheClassesWhoseInspectionListsAMatch) {
    // The program path is quoted because it may hold spaces. The channel is declared before the
    // reader and the window, so it is destroyed after them.
    platform::win32::HelperChannel helper(L"\"" + programs_folder() + L"\\tessaline-dump.exe\" " +
                                          platform::win32::helper_switch);
    platform::RemoteTypeLibReader reader(helper, platform::win32::library_file_stamp);
    platform::win32::Win32Registry registry;
    platform::win32::OleVariants variants;
    NoClipboard clipboard;
    ui::MainWindow window({registry, reader, variants, clipboard});
    ui::Form_Load(window);
    ui::index_classes(window);

    // What each class's own inspection lists, Constants ticked, taken from the lists.
    struct Listed {
        // Points into window.table.records, so the table must not be refilled while `listed` is in
        // use.
        const catalogue::ClassRecord* record;
        std::vector<std::pair<ui::IndexedList, platform::ListRow>> rows;
    };
    std::vector<Listed> listed;
    for (const auto& record : window.table.records) {
        // Classes without a server are left out of `listed`, and so of both sets compared below.
        if (record.server.empty()) continue;
        // Set before the selection, because that is what fills the lists; without the constants,
        // queries such as "= 8" would have no rows to match.
        window.check_constant.value = platform::CheckState::ticked;
        ui::select_record(window, record);
        Listed one{&record, {}};
        // The position in member_lists() is cast to IndexedList, so the two must keep the same
        // order. The rows are copied, since the next selection replaces what the lists hold.
        for (std::size_t kind = 0; kind < ui::member_lists().size(); ++kind)
            for (const auto& row : (window.*ui::member_lists()[kind].list).rows)
                one.rows.push_back({static_cast<ui::IndexedList>(kind), row});
        listed.push_back(std::move(one));
    }

    struct Case {
        Text typed;
        std::wstring one_found;  // a ProgID among the found; empty: nothing is found
    };
    // "= 8" and "= &H8" write one value in two ways and expect the same class. "As Widget" must
    // find nothing although "As IWidget" and "As Widgets.Level" do, so a part of a type's name is
    // not enough.
    const Case cases[] = {
        {L".sendkeys", L"WScript.Shell"},
        {L".FORAPP", L"Scripting.FileSystemObject"},
        {L".refresh", L"Tessaline.FindWidget"},
        {L".", L"Tessaline.FindPanel"},
        {L".zzzqqq", L""},
        {L"As Folder", L"Shell.Application"},
        {L"As IWidget", L"Tessaline.FindWidget"},
        {L"As Widgets.Level", L"Tessaline.FindWidget"},
        {L"As stdole.IFontDisp", L"Tessaline.FindWidget"},
        {L"As ULong", L"Tessaline.FindWidget"},  // OLE_COLOR, as the Type column shows it
        {L"As Handle", L"Tessaline.FindWidget"},
        {L"As Long", L"Tessaline.FindOrphan"},
        {L"As Variant", L"Scripting.Dictionary"},
        {L"As Widget", L""},
        {L"As ?", L""},
        {L"= 8", L"Scripting.FileSystemObject"},
        {L"= -1", L"ADODB.Command"},
        {L"= &H8", L"Scripting.FileSystemObject"},
        {L"= 12abc", L""},
    };
    for (const auto& c : cases) {
        // One parsed query serves both sides: the matcher prepared from it asks the index, and
        // row_matches applies it directly to the listed rows.
        const auto query = ui::parse_find_query(c.typed);
        const auto matcher = ui::prepare_matcher(window.member_index, query);
        std::set<std::wstring> found, expected;
        for (const auto& one : listed) {
            if (ui::class_found(window.member_index, matcher, catalogue::record_key(*one.record)))
                found.insert(one.record->progid);
            // One matching row is enough; further ones insert the same ProgID again, which the set
            // ignores.
            for (const auto& [list, row] : one.rows)
                if (ui::row_matches(query, list, row)) expected.insert(one.record->progid);
        }
        const auto note = to_utf8(c.typed);
        EXPECT_EQ(found, expected) << note;
        // Two empty sets would also be equal, so a named class must be among those found, or none
        // at all where the case expects nothing.
        if (c.one_found.empty())
            EXPECT_TRUE(found.empty()) << note;
        else
            EXPECT_EQ(found.count(c.one_found), 1u) << note;
    }
    // The class whose file is missing is indexed without rows.
    const auto* missing = ui::indexed_class(window.member_index, registered_[4].clsid + registered_[4].progid);
    // Null would mean that the class was not indexed at all, which is different from being indexed
    // with no rows.
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(missing->rows.empty());
}

// The dump is a process of its own; it sees the fixture classes because they are in the registry
// itself, not in a mapping private to this process.
TEST_F(MemberFind, TheDumpPrintsTheMatchingRowsOrTheClassesFound) {
    // The blanks inside the quotes are part of the argument, and the row must be found in spite of
    // them.
    const auto rows = run_dump(L"find \" .Swap \"");
    EXPECT_EQ(rows.exit_code, 0u);
    EXPECT_EQ(rows.out, "Tessaline.FindWidget\tMethod\tSwap\tSub Swap (Left As Long, Right As Variant)\n");
    const auto plain = run_dump(L"find tessaline.find");
    // Text without a member form finds classes by name, whatever the case. They come out sorted,
    // not as registered: FindWidget is registered first and printed last, and FindMissing is there
    // despite its absent file.
    EXPECT_EQ(plain.out,
              "Tessaline.FindMissing\nTessaline.FindOrphan\nTessaline.FindPanel\nTessaline.FindPlain\n"
              "Tessaline.FindWidget\n");
    // A value that cannot be read is no failure by exit code; only the error output tells of it,
    // quoting the text.
    const auto bad = run_dump(L"find \"= 12abc\"");
    EXPECT_EQ(bad.exit_code, 0u);
    EXPECT_EQ(bad.out, "");
    EXPECT_NE(bad.err.find("12abc"), std::string::npos) << bad.err;
}

}  // namespace
}  // namespace tessaline::test
