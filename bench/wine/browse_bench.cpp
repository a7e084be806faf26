// Browsing one large library: 50 consecutive inspections of different classes, as arrowing
// through the tree makes them, next to a bare walk over ITypeInfo of the same 50 classes
// with the library loaded once, in the same run: in this process, and through the
// type-library helper as the window makes them. Also the inspections with a reader made
// afresh for each, which keeps nothing from one to the next (the program before it kept
// its recent libraries open).
//   browse_bench [rounds]
#include <windows.h>
#include <oleauto.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench/wine/bench_support.h"
#include "platform/controls.h"
#include "platform/remote_type_library.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/registry_win32.h"
#include "platform/win32/type_descs.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/unique_resource.h"
#include "platform/win32/variant_win32.h"
#include "tests/win32/file_touch.h"
#include "typeinfo/class_inspection.h"

namespace {

using namespace tessaline;
using platform::win32::Bstr;
using platform::win32::ComPtr;
using bench::median;
using bench::must;
using bench::ole;
using bench::seconds_of;
using bench::helper_command;

constexpr int class_count = 200;
constexpr int members_per_class = 40;
constexpr int inspected = 50;
constexpr int enum_count = 100;
constexpr int constants_per_enum = 100;


GUID class_guid(int k) { return GUID{0x6A1E0003, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 1, BYTE(k >> 8), BYTE(k)}}; }
GUID interface_guid(int k) { return GUID{0x6A1E0003, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 2, BYTE(k >> 8), BYTE(k)}}; }

Text guid_text(const GUID& guid) {
    wchar_t text[40];
    StringFromGUID2(guid, text, 40);
    return text;
}

// class_count classes, each with an interface of members_per_class methods and
// properties with help strings, and enum_count enums of constants_per_enum constants.
void generate(const std::wstring& path) {
    ComPtr<ICreateTypeLib2> library;
    must(CreateTypeLib2(SYS_WIN32, path.c_str(), library.put()), "CreateTypeLib2");
    std::wstring name = L"Browse";
    library->SetName(ole(name));
    library->SetGuid(GUID{0x6A1E0003, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 0, 0, 1}});
    for (int k = 0; k < class_count; ++k) {
        ComPtr<ICreateTypeInfo> face;
        name = L"IClass" + std::to_wstring(k);
        must(library->CreateTypeInfo(ole(name), TKIND_INTERFACE, face.put()), "CreateTypeInfo");
        face->SetGuid(interface_guid(k));
        for (int i = 0; i < members_per_class; ++i) {
            ELEMDESC params[2]{};
            FUNCDESC desc{};
            TYPEDESC pointed{};
            desc.memid = 0x100 + i;
            desc.funckind = FUNC_PUREVIRTUAL;
            desc.callconv = CC_STDCALL;
            desc.elemdescFunc.tdesc.vt = VT_HRESULT;
            desc.lprgelemdescParam = params;
            std::vector<std::wstring> names = {L"Member" + std::to_wstring(i)};
            if (i % 2 == 0) {  // Function MemberN (Count As Long) As String
                desc.invkind = INVOKE_FUNC;
                params[0].tdesc.vt = VT_I4;
                pointed.vt = VT_BSTR;
                names.insert(names.end(), {L"Count", L"Result"});
            } else {  // Property MemberN As Long, read-only
                desc.invkind = INVOKE_PROPERTYGET;
                pointed.vt = VT_I4;
                names.push_back(L"Result");
            }
            ELEMDESC& result = params[i % 2 == 0 ? 1 : 0];
            result.tdesc.vt = VT_PTR;
            result.tdesc.lptdesc = &pointed;
            result.paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
            desc.cParams = i % 2 == 0 ? 2 : 1;
            bench::add_function(*face.get(), static_cast<UINT>(i), desc, std::move(names),
                                L"Help of member " + std::to_wstring(i) + L" of class " + std::to_wstring(k));
        }
        must(face->LayOut(), "LayOut");
        bench::add_coclass(*library.get(), L"Class" + std::to_wstring(k), class_guid(k), *face.get());
    }
    bench::add_enums(*library.get(), enum_count, constants_per_enum, 0, false);
    must(library->SaveAllChanges(), "SaveAllChanges");
}

struct Window {
    platform::ListModel constants, properties, methods, events;
    platform::Label label_file, label_subclass;
    Text class_override;
};

// One inspection as the selection makes it: the lists emptied, then show_class with the
// class's server file and CLSID (no registered library). Returns the rows listed.
std::size_t inspect(platform::TypeLibReader& reader, const std::wstring& path, int k) {
    platform::win32::Win32Registry registry;
    platform::win32::OleVariants variants;
    Window w;
    typeinfo::show_class({reader, registry, variants},
                         {{w.constants, w.properties, w.methods, w.events}, w.label_file,
                          w.label_subclass, platform::CheckState::unticked, w.class_override,
                          [] {}},
                         path, guid_text(class_guid(k)), L"");
    return w.properties.rows.size() + w.methods.rows.size();
}

// The names, types and help strings of one class's interface, straight from ITypeInfo.
// Returns the members walked.
std::size_t bare_class(ITypeLib& library, int k) {
    ComPtr<ITypeInfo> coclass;
    must(library.GetTypeInfoOfGuid(class_guid(k), coclass.put()), "GetTypeInfoOfGuid");
    HREFTYPE reference = 0;
    must(coclass->GetRefTypeOfImplType(0, &reference), "GetRefTypeOfImplType");
    ComPtr<ITypeInfo> info;
    must(coclass->GetRefTypeInfo(reference, info.put()), "GetRefTypeInfo");
    const auto attr = platform::win32::type_attr(info);
    std::size_t read = 0;  // what was read, so that nothing is left out as unused
    for (UINT f = 0; f < attr->cFuncs; ++f) bench::read_function(info, f, read);
    return read > 0 ? attr->cFuncs : 0;
}

// The classes visited: 50 different ones, spread over the library.
int visited(int step) { return (step * 7) % class_count; }

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"tessaline-browse-" +
                              std::to_wstring(GetCurrentProcessId()) + L".tlb";
    const double made = seconds_of([&] { generate(path); });
    std::printf("generated %d classes of %d members and %d constants in %.0f ms\n", class_count,
                members_per_class, enum_count * constants_per_enum, made * 1000);
    std::size_t rows = 0, walked = 0;
    std::vector<double> kept, helped, afresh, bare;
    // One helper for the run, as the window keeps it; started before the clock.
    platform::win32::HelperChannel helper(helper_command());
    platform::RemoteTypeLibReader remote(helper, platform::win32::library_file_stamp);
    for (int r = 0; r < rounds; ++r) {
        kept.push_back(seconds_of([&] {
            platform::win32::OleTypeLibReader reader;  // the program's one reader
            rows = 0;
            for (int step = 0; step < inspected; ++step) rows += inspect(reader, path, visited(step));
        }));
        // The helper keeps its libraries from round to round: the next reads the file afresh.
        tessaline::test::touch(path);
        helped.push_back(seconds_of([&] {
            for (int step = 0; step < inspected; ++step) inspect(remote, path, visited(step));
        }));
        afresh.push_back(seconds_of([&] {
            for (int step = 0; step < inspected; ++step) {
                platform::win32::OleTypeLibReader reader;
                inspect(reader, path, visited(step));
            }
        }));
        bare.push_back(seconds_of([&] {
            ComPtr<ITypeLib> library;
            must(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()), "LoadTypeLibEx");
            walked = 0;
            for (int step = 0; step < inspected; ++step) walked += bare_class(*library.get(), visited(step));
        }));
    }
    DeleteFileW(path.c_str());
    const double a = median(kept), h = median(helped), f = median(afresh), b = median(bare);
    std::printf("rows listed: %zu (members walked: %zu)\n", rows, walked);
    std::printf("%d inspections, one reader    (median of %d): %.1f ms\n", inspected, rounds, a * 1000);
    std::printf("%d inspections, through the helper (median of %d): %.1f ms\n", inspected, rounds, h * 1000);
    std::printf("%d inspections, reader afresh (median of %d): %.1f ms\n", inspected, rounds, f * 1000);
    std::printf("bare walk, library loaded once (median of %d): %.1f ms\n", rounds, b * 1000);
    std::printf("ratio: %.2f (goal: within 1.3); through the helper: %.2f; reader afresh: %.2f\n",
                a / b, h / b, f / b);
    return 0;
}
