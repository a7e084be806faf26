// Inspection of a large generated library, constants on, in this process and through the
// type-library helper, next to a bare walk over ITypeInfo that reads the same names, types
// and help strings, in the same run; and the helper's start-up.
//   typeinfo_bench [rounds]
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
#include "platform/win32/bstr.h"
#include "platform/remote_type_library.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/file_stamp.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/type_descs.h"
#include "platform/win32/type_library_win32.h"
#include "platform/win32/variant_win32.h"
#include "typeinfo/member_catalogue.h"

namespace {

using namespace tessaline;
using platform::win32::Bstr;
using platform::win32::ComPtr;
using bench::median;
using bench::must;
using bench::ole;
using bench::read_type;
using bench::seconds_of;
using bench::helper_command;

constexpr int member_count = 5000;
constexpr int enum_count = 200;
constexpr int constants_per_enum = 100;


// One class of member_count members (methods with and without a value, properties) and
// enum_count enums of constants_per_enum constants, each with a help string.
void generate(const std::wstring& path) {
    ComPtr<ICreateTypeLib2> library;
    must(CreateTypeLib2(SYS_WIN32, path.c_str(), library.put()), "CreateTypeLib2");
    std::wstring name = L"Bench";
    library->SetName(ole(name));
    GUID guid{0x6A1E0002, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 0, 0, 1}};
    library->SetGuid(guid);

    ComPtr<ICreateTypeInfo> big;
    name = L"IBig";
    must(library->CreateTypeInfo(ole(name), TKIND_INTERFACE, big.put()), "CreateTypeInfo");
    guid.Data4[7] = 2;
    big->SetGuid(guid);
    for (int i = 0; i < member_count; ++i) {
        ELEMDESC params[3]{};
        FUNCDESC desc{};
        desc.memid = 0x100 + i;
        desc.funckind = FUNC_PUREVIRTUAL;
        desc.callconv = CC_STDCALL;
        desc.elemdescFunc.tdesc.vt = VT_HRESULT;
        desc.lprgelemdescParam = params;
        TYPEDESC long_pointer{}, text_pointer{};
        long_pointer.vt = VT_I4;
        text_pointer.vt = VT_BSTR;
        std::vector<std::wstring> names = {L"Member" + std::to_wstring(i)};
        switch (i % 3) {
            case 0:  // Function MemberN (Count As Long, Text As String) As Long
                desc.invkind = INVOKE_FUNC;
                params[0].tdesc.vt = VT_I4;
                params[1].tdesc.vt = VT_BSTR;
                params[2].tdesc.vt = VT_PTR;
                params[2].tdesc.lptdesc = &long_pointer;
                params[2].paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
                desc.cParams = 3;
                names.insert(names.end(), {L"Count", L"Text", L"Result"});
                break;
            case 1:  // Sub MemberN (Value As Variant)
                desc.invkind = INVOKE_FUNC;
                params[0].tdesc.vt = VT_VARIANT;
                desc.cParams = 1;
                names.push_back(L"Value");
                break;
            default:  // Property MemberN As String, read-only
                desc.invkind = INVOKE_PROPERTYGET;
                params[0].tdesc.vt = VT_PTR;
                params[0].tdesc.lptdesc = &text_pointer;
                params[0].paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
                desc.cParams = 1;
                names.push_back(L"Result");
        }
        bench::add_function(*big.get(), static_cast<UINT>(i), desc, std::move(names),
                            L"Help of member " + std::to_wstring(i));
    }
    must(big->LayOut(), "LayOut");
    guid.Data4[7] = 3;
    bench::add_coclass(*library.get(), L"Big", guid, *big.get());
    bench::add_enums(*library.get(), enum_count, constants_per_enum, -50, true);
    must(library->SaveAllChanges(), "SaveAllChanges");
}

// What class inspection does with constants on: open, find the class, filter, and list
// the class's members, every constant group and the events.
std::size_t inspect(platform::TypeLibReader& reader, const std::wstring& path) {
    platform::win32::OleVariants variants;
    platform::ListModel constants, properties, methods, events;
    auto library = reader.library_from_file(path);
    Text class_name;
    for (const auto& entry : library->coclass_entries())
        if (entry.name == L"Big") class_name = entry.name;
    library->help_text(0);
    library->set_type_filter(platform::excluded_types, 0, -1);
    library->set_member_filter(platform::excluded_functions, platform::excluded_variables);
    const typeinfo::MemberLists lists{constants, properties, methods, events};
    typeinfo::list_members(*library, library->make_search(class_name, platform::search_members),
                           variants, lists);
    for (const auto& group : library->constant_groups())
        if (group.group_attribute == 0)
            typeinfo::list_members(*library, library->make_search(group.name, platform::search_constants),
                                   variants, lists);
    try {
        typeinfo::list_members(*library, library->make_search(class_name, platform::search_events),
                               variants, lists);
    } catch (const platform::ComponentFailure&) {
        // The class has no events.
    }
    return constants.rows.size() + properties.rows.size() + methods.rows.size();
}

// The same names, types and help strings read straight from ITypeInfo.
std::size_t bare_walk(const std::wstring& path) {
    ComPtr<ITypeLib> library;
    must(LoadTypeLibEx(path.c_str(), REGKIND_NONE, library.put()), "LoadTypeLibEx");
    std::size_t read = 0;
    for (UINT t = 0; t < library->GetTypeInfoCount(); ++t) {
        ComPtr<ITypeInfo> info;
        must(library->GetTypeInfo(t, info.put()), "GetTypeInfo");
        const auto attr = platform::win32::type_attr(info);
        for (UINT f = 0; f < attr->cFuncs; ++f) bench::read_function(info, f, read);
        for (UINT v = 0; v < attr->cVars; ++v) {
            const auto desc = platform::win32::var_desc(info, v);
            Bstr name, help;
            info->GetDocumentation(desc->memid, name.put(), help.put(), nullptr, nullptr);
            read_type(*info.get(), desc->elemdescVar.tdesc, read);
        }
        ++read;
    }
    return read;
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    const std::wstring path = std::wstring(temp) + L"tessaline-bench-" +
                              std::to_wstring(GetCurrentProcessId()) + L".tlb";
    const double made = seconds_of([&] { generate(path); });
    std::printf("generated %d members and %d constants in %.0f ms\n", member_count,
                enum_count * constants_per_enum, made * 1000);
    // The helper is started once and kept, as in the programs; its start-up is timed
    // apart, each time with a new helper and one call for a file that does not exist.
    // Both readers keep the libraries they read lately open, and oleaut32 hands out a
    // library again while anyone holds it: each round reads three copies of its own, one
    // for each way, so that every first reading parses the file; the second inspection of
    // the same copy is the kept library's.
    platform::win32::HelperChannel helper(helper_command());
    platform::RemoteTypeLibReader remote(helper, platform::win32::library_file_stamp);
    platform::win32::OleTypeLibReader local;
    std::size_t rows = 0, remote_rows = 0;
    std::vector<double> inspection, through_helper, bare, kept, kept_through_helper, start_up;
    std::vector<std::wstring> copies;
    for (int r = 0; r < rounds; ++r) {
        const auto copy = [&](const wchar_t* way) {
            copies.push_back(path + L"." + way + std::to_wstring(r) + L".tlb");
            CopyFileW(path.c_str(), copies.back().c_str(), FALSE);
            return copies.back();
        };
        const std::wstring in_process = copy(L"a"), in_helper = copy(L"b"), walked = copy(L"c");
        inspection.push_back(seconds_of([&] { rows = inspect(local, in_process); }));
        through_helper.push_back(seconds_of([&] { remote_rows = inspect(remote, in_helper); }));
        bare.push_back(seconds_of([&] { bare_walk(walked); }));
        kept.push_back(seconds_of([&] { inspect(local, in_process); }));
        kept_through_helper.push_back(seconds_of([&] { inspect(remote, in_helper); }));
        platform::win32::HelperChannel fresh(helper_command());
        platform::RemoteTypeLibReader first(fresh);
        start_up.push_back(seconds_of([&] {
            try {
                first.library_from_file(L"C:\\no-such-library.tlb");
            } catch (const platform::ComponentFailure&) {
            }
        }));
    }
    DeleteFileW(path.c_str());
    for (const auto& copy : copies) DeleteFileW(copy.c_str());
    const double a = median(inspection), h = median(through_helper), b = median(bare);
    std::printf("rows listed: %zu in process, %zu through the helper\n", rows, remote_rows);
    std::printf("inspection in process     (median of %d): %.1f ms\n", rounds, a * 1000);
    std::printf("inspection through helper (median of %d): %.1f ms\n", rounds, h * 1000);
    std::printf("bare walk                 (median of %d): %.1f ms\n", rounds, b * 1000);
    std::printf("again, the library kept:  in process %.1f ms, through the helper %.1f ms\n",
                median(kept) * 1000, median(kept_through_helper) * 1000);
    std::printf("helper start-up and a first call (median of %d): %.1f ms\n", rounds,
                median(start_up) * 1000);
    std::printf("ratio in process: %.2f, through the helper: %.2f (goal: under 1.5)\n", a / b, h / b);
    return helper.failures() == 0 && rows == remote_rows ? 0 : 1;
}
