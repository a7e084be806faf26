#include <gtest/gtest.h>
#include <windows.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/win32/unique_resource.h"
#include "tests/win32/typelib_fixtures.h"

namespace tessaline::typelib_test {
namespace {

using namespace platform;

bool write_file(const Text& path, const std::vector<char>& bytes) {
    const win32::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    if (!file) return false;
    DWORD written = 0;
    return bytes.empty() ||
           WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::vector<char> read_fixture(const Text& name) {
    const win32::UniqueFile file(CreateFileW(fixture_library(name).c_str(), GENERIC_READ, FILE_SHARE_READ,
                                             nullptr, OPEN_EXISTING, 0, nullptr));
    std::vector<char> bytes(GetFileSize(file.get(), nullptr));
    DWORD read = 0;
    ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr);
    return bytes;
}

// The type library that a DLL holds as its resource 1.
std::vector<char> library_resource(const Text& dll) {
    const win32::UniqueModule module(
        LoadLibraryExW(dll.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
    std::vector<char> bytes;
    if (const HRSRC found = module ? FindResourceW(module.get(), MAKEINTRESOURCEW(1), L"TYPELIB") : nullptr) {
        const auto* data = static_cast<const char*>(LockResource(LoadResource(module.get(), found)));
        bytes.assign(data, data + SizeofResource(module.get(), found));
    }
    return bytes;
}

// Everything a class inspection would ask of the library.
void inspect_everything(TypeLibrary& library) {
    library.set_type_filter(excluded_types, 0, -1);
    library.set_member_filter(excluded_functions, excluded_variables);
    SearchRows rows;
    std::vector<std::pair<Text, platform::SearchKind>> searches;
    for (const auto& entry : library.coclass_entries()) {
        searches.push_back({entry.name, search_members});
        searches.push_back({entry.name, search_events});
    }
    for (const auto& group : library.constant_groups()) searches.push_back({group.name, search_constants});
    win32::OleVariants variants;
    for (const auto& [name, kind] : searches) {
        try {
            typeinfo::list_members(library, library.make_search(name, kind), variants,
                                   {rows.constants, rows.properties, rows.methods, rows.events});
        } catch (const ComponentFailure&) {
        }
    }
}

TEST(TypeLibraryDamage, FilesWithoutALibraryFailCleanly) {
    const Text folder = scratch_folder(L"damage");
    const Text empty = folder + L"\\empty.tlb", text = folder + L"\\notes.txt",
               magic = folder + L"\\magic.tlb", pe_stub = folder + L"\\stub.dll";
    ASSERT_TRUE(write_file(empty, {}));
    ASSERT_TRUE(write_file(text, {'n', 'o', ' ', 'l', 'i', 'b', 'r', 'a', 'r', 'y', '\n'}));
    ASSERT_TRUE(write_file(magic, {'M', 'S', 'F', 'T', 2, 0, 1, 0}));
    ASSERT_TRUE(write_file(pe_stub, {'M', 'Z', 0, 0}));
    struct Case {
        const char* note;
        Text path;
    };
    const Case cases[] = {
        {"an empty file", empty},
        {"a text file", text},
        {"a library's magic alone", magic},
        {"an executable's magic alone", pe_stub},
        {"a folder", folder},
        {"a path that does not exist", folder + L"\\missing.tlb"},
        {"an empty path", L""},
        {"a DLL without a library", L"C:\\windows\\system32\\kernel32.dll"},
        {"a resource number the DLL does not hold", L"C:\\windows\\system32\\scrrun.dll\\7"},
    };
    win32::OleTypeLibReader reader;
    for (const auto& c : cases) {
        EXPECT_THROW(reader.library_from_file(c.path), ComponentFailure) << c.note;
        auto library = reader.library_from_file(fixture_library(L"widgets"));
        EXPECT_THROW(library->set_file_path(c.path), ComponentFailure) << c.note;
        EXPECT_EQ(library->file_path(), fixture_library(L"widgets")) << c.note;
    }
}

// Damaged copies of good libraries, cut short and with single bits flipped. The cheap check
// turns away every cut one; a flipped one may still load and must then be read safely.
// Without the check, 134 of the 340 copies of the fixture crash the process under Wine.
TEST(TypeLibraryDamage, CutAndFlippedLibrariesNeverCrash) {
    struct Source {
        const char* note;
        std::vector<char> bytes;
    };
    const Source sources[] = {
        {"the widgets fixture", read_fixture(L"widgets")},
        {"scrrun's library", library_resource(L"C:\\windows\\system32\\scrrun.dll")},
    };
    const Text path = scratch_folder(L"damage") + L"\\damaged.tlb";
    win32::OleTypeLibReader reader;
    for (const auto& source : sources) {
        const auto& good = source.bytes;
        ASSERT_GT(good.size(), 1000u) << source.note;
        for (std::size_t cut = 0; cut < good.size(); cut += 64) {
            ASSERT_TRUE(write_file(path, std::vector<char>(good.begin(), good.begin() + cut)));
            EXPECT_THROW(reader.library_from_file(path), ComponentFailure)
                << source.note << ", cut at " << cut;
        }
        for (std::size_t at = 0; at < good.size(); at += 37) {
            auto flipped = good;
            flipped[at] = static_cast<char>(flipped[at] ^ (1 << (at % 8)));
            ASSERT_TRUE(write_file(path, flipped));
            try {
                inspect_everything(*reader.library_from_file(path));
            } catch (const ComponentFailure&) {
            }
        }
    }
}

// Places in an MSFT image, as the loader reads them.
struct Image {
    std::vector<char> bytes;

    std::int32_t at(std::size_t offset) const {
        std::int32_t v;
        std::memcpy(&v, bytes.data() + offset, sizeof v);
        return v;
    }
    void put(std::size_t offset, std::int32_t v) { std::memcpy(bytes.data() + offset, &v, sizeof v); }
    void put(std::size_t offset, const GUID& guid) { std::memcpy(bytes.data() + offset, &guid, sizeof guid); }
    // A segment's entry in the directory: its offset, then its length.
    std::size_t directory_entry(int s) const {
        const std::size_t directory = 0x54 + ((at(0x14) & 0x100) ? 4 : 0) + 4 * static_cast<std::size_t>(at(0x20));
        return directory + 16 * static_cast<std::size_t>(s);
    }
    std::size_t segment(int s) const { return static_cast<std::size_t>(at(directory_entry(s))); }
    std::size_t segment_length(int s) const { return static_cast<std::size_t>(at(directory_entry(s) + 4)); }
    void mark_absent_with_length(int s, std::int32_t length) {
        put(directory_entry(s), -1);
        put(directory_entry(s) + 4, length);
    }
    // The first import: its GUID, and its version (major, minor) set to 1.0.
    void import_as(const GUID& guid) {
        put(segment(5) + static_cast<std::size_t>(at(segment(2))), guid);
        put(segment(2) + 8, 1);
    }
    // Interfaces that derive from the imported IDispatch derive from the import's type of
    // the first interface's GUID instead.
    void bases_from_import_of_first_interface() {
        for (std::size_t t = segment(0); t < segment(0) + segment_length(0); t += 0x64) {
            const std::int32_t link = at(t + 0x54);
            if (link < 0 || !(link & 1)) continue;
            const std::size_t entry = segment(1) + static_cast<std::size_t>(link & ~3);
            std::memcpy(bytes.data() + segment(5) + static_cast<std::size_t>(at(entry + 8)),
                        bytes.data() + segment(5) + static_cast<std::size_t>(at(t + 0x2C)), sizeof(GUID));
            return;
        }
    }
};

// A library registered where a test put it, in a volatile key (never written out), for both
// system kinds; the registration goes when the test ends.
class Registered {
public:
    Registered(const GUID& guid, const Text& path) {
        wchar_t text[40];
        StringFromGUID2(guid, text, 40);
        key_ = Text(L"TypeLib\\") + text;
        for (const wchar_t* system : {L"win32", L"win64"}) {
            HKEY key = nullptr;
            const Text name = key_ + L"\\1.0\\0\\" + system;
            if (RegCreateKeyExW(HKEY_CLASSES_ROOT, name.c_str(), 0, nullptr, REG_OPTION_VOLATILE, KEY_WRITE,
                                nullptr, &key, nullptr) != ERROR_SUCCESS)
                continue;
            RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(path.c_str()),
                           static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
            RegCloseKey(key);
        }
    }
    ~Registered() { RegDeleteTreeW(HKEY_CLASSES_ROOT, key_.c_str()); }
    Registered(const Registered&) = delete;
    Registered& operator=(const Registered&) = delete;

private:
    Text key_;
};

GUID test_guid(unsigned char n) { return {0x7E55C0DE, 0x2000, 0x4000, {0x80, 0, 0, 0, 0, 0, 0, n}}; }

// What the check refuses before the loader sees it, and why. Each library that the loader
// would fail on, or that would make it write the registry, is a copy of a fixture with one
// thing changed.
TEST(TypeLibraryDamage, TheCheckRefusesWithItsReason) {
    const Text folder = scratch_folder(L"refused");
    const Image widgets{read_fixture(L"widgets")}, custom{read_fixture(L"custom_data")};
    struct Case {
        const char* note;
        Image image;
        const char* reason;
    };
    std::vector<Case> cases;
    {
        Image loop = custom;  // the first custom-data entry is its own next
        loop.put(loop.segment(12) + 8, 0);
        cases.push_back({"a custom-data chain that loops", loop, "not a type library"});
    }
    {
        Image past = custom;  // the function Go's first parameter's custom data
        const std::size_t block = static_cast<std::size_t>(past.at(past.segment(0) + 4));
        past.put(block + 4 + 52, static_cast<std::int32_t>(past.segment_length(12)));
        cases.push_back({"a parameter's custom data past its segment", past, "not a type library"});
    }
    // The loader reads these tables by their length, from wherever its last read ended.
    {
        Image strings = custom;  // it has no strings
        strings.mark_absent_with_length(8, 0x7FFFFFFF);
        cases.push_back({"an absent string table 2^31 - 1 bytes long", strings,
                         "gives a size to a table that it marks as absent"});
        Image types = custom;
        types.mark_absent_with_length(9, 8);
        cases.push_back({"an absent type table one entry long", types,
                         "gives a size to a table that it marks as absent"});
    }
    {
        Image stdole = widgets;
        stdole.import_as(test_guid(1));
        cases.push_back({"stdole2.tlb imported under a GUID nothing registers", stdole,
                         "imports a library that is not registered: stdole2.tlb"});
    }
    // Registered imports: a file that fails the check, and two that derive from each other.
    Image many = widgets;
    const std::size_t block = static_cast<std::size_t>(many.at(many.segment(0) + 4));
    many.bytes[block + 4 + 0x14] = static_cast<char>(1001 & 0xFF);
    many.bytes[block + 4 + 0x15] = static_cast<char>(1001 >> 8);
    ASSERT_TRUE(write_file(folder + L"\\many.tlb", many.bytes));
    const Registered many_registered(test_guid(2), folder + L"\\many.tlb");
    {
        Image importer = widgets;
        importer.import_as(test_guid(2));
        cases.push_back({"a registered import that claims 1,001 parameters", importer,
                         "imports a library that fails the check: stdole2.tlb"});
    }
    Image other = widgets;
    other.put(other.segment(5) + static_cast<std::size_t>(other.at(0x08)), test_guid(4));
    other.import_as(test_guid(3));
    other.bases_from_import_of_first_interface();
    ASSERT_TRUE(write_file(folder + L"\\other.tlb", other.bytes));
    const Registered other_registered(test_guid(4), folder + L"\\other.tlb");
    const Registered loop_registered(test_guid(3), folder + L"\\case.tlb");
    {
        Image loop = widgets;
        loop.import_as(test_guid(4));
        loop.bases_from_import_of_first_interface();
        cases.push_back({"an interface that derives from itself across two libraries", loop,
                         "an interface derives from itself across libraries"});
    }
    win32::OleTypeLibReader reader;
    const Text path = folder + L"\\case.tlb";
    for (const auto& c : cases) {
        ASSERT_TRUE(write_file(path, c.image.bytes)) << c.note;
        try {
            reader.library_from_file(path);
            ADD_FAILURE() << c.note << ": the library was read";
        } catch (const ComponentFailure& failure) {
            EXPECT_STREQ(failure.what(), c.reason) << c.note;
        }
    }
    // 4 GB and more: the loader would read the file as only its size's low 32 bits.
    for (const LONGLONG size : {LONGLONG{1} << 32, (LONGLONG{1} << 32) + 8}) {
        ASSERT_TRUE(write_file(path, widgets.bytes));
        {
            const win32::UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr));
            LARGE_INTEGER end;
            end.QuadPart = size;
            ASSERT_TRUE(SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) && SetEndOfFile(file.get()));
        }
        try {
            reader.library_from_file(path);
            ADD_FAILURE() << size << " bytes: the library was read";
        } catch (const ComponentFailure& failure) {
            EXPECT_STREQ(failure.what(), "too large to be a type library") << size << " bytes";
        }
    }
    DeleteFileW(path.c_str());
}

}  // namespace
}  // namespace tessaline::typelib_test
