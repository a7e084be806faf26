#include <gtest/gtest.h>
#include <windows.h>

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

}  // namespace
}  // namespace tessaline::typelib_test
