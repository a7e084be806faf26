#pragma once
// What the type-information benchmarks under Wine share: making a library (failing loudly),
// the bare ITypeInfo reads that are their baseline, timing, and the helper's command.
#include <windows.h>

#include <oleauto.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/win32/bstr.h"
#include "platform/win32/com_ptr.h"
#include "platform/win32/helper_process.h"
#include "platform/win32/type_descs.h"

namespace tessaline::bench {

inline void must(HRESULT hr, const char* what) {
    if (FAILED(hr)) {
        std::fprintf(stderr, "%s failed: 0x%08lX\n", what, static_cast<unsigned long>(hr));
        std::exit(1);
    }
}

inline LPOLESTR ole(std::wstring& text) { return text.data(); }

// The function `desc` as member `index` of the interface, with its names (the function's,
// then its parameters') and its help string.
inline void add_function(ICreateTypeInfo& face, UINT index, FUNCDESC& desc,
                         std::vector<std::wstring> names, std::wstring help) {
    must(face.AddFuncDesc(index, &desc), "AddFuncDesc");
    std::vector<LPOLESTR> raw;
    for (auto& n : names) raw.push_back(ole(n));
    must(face.SetFuncAndParamNames(index, raw.data(), static_cast<UINT>(raw.size())),
         "SetFuncAndParamNames");
    face.SetFuncDocString(index, ole(help));
}

// A coclass whose default interface is `face` (laid out).
inline void add_coclass(ICreateTypeLib2& library, std::wstring name, const GUID& guid,
                        ICreateTypeInfo& face) {
    platform::win32::ComPtr<ITypeInfo> face_info;
    must(face.QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(face_info.put())), "QueryInterface");
    platform::win32::ComPtr<ICreateTypeInfo> coclass;
    must(library.CreateTypeInfo(ole(name), TKIND_COCLASS, coclass.put()), "CreateTypeInfo");
    coclass->SetGuid(guid);
    HREFTYPE reference = 0;
    must(coclass->AddRefTypeInfo(face_info.get(), &reference), "AddRefTypeInfo");
    must(coclass->AddImplType(0, reference), "AddImplType");
    must(coclass->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT), "SetImplTypeFlags");
    must(coclass->LayOut(), "LayOut");
}

// `count` enums Enum0, Enum1, ... of `constants` Long constants E<e>_<c> each, valued from
// `first` on, with help strings when `with_help`.
inline void add_enums(ICreateTypeLib2& library, int count, int constants, int first, bool with_help) {
    for (int e = 0; e < count; ++e) {
        platform::win32::ComPtr<ICreateTypeInfo> group;
        std::wstring name = L"Enum" + std::to_wstring(e);
        must(library.CreateTypeInfo(ole(name), TKIND_ENUM, group.put()), "CreateTypeInfo");
        for (int c = 0; c < constants; ++c) {
            VARIANT value;
            V_VT(&value) = VT_I4;
            V_I4(&value) = first + c;
            VARDESC desc{};
            desc.memid = 0x40000000 + c;
            desc.varkind = VAR_CONST;
            desc.lpvarValue = &value;
            desc.elemdescVar.tdesc.vt = VT_I4;
            must(group->AddVarDesc(static_cast<UINT>(c), &desc), "AddVarDesc");
            std::wstring constant = L"E" + std::to_wstring(e) + L"_" + std::to_wstring(c);
            must(group->SetVarName(static_cast<UINT>(c), ole(constant)), "SetVarName");
            if (!with_help) continue;
            std::wstring help = L"Help of constant " + std::to_wstring(c);
            group->SetVarDocString(static_cast<UINT>(c), ole(help));
        }
        must(group->LayOut(), "LayOut");
    }
}

// A type as a declaration reads it: through pointers and arrays to its base type, and the
// name of a named one. What was read is added to `read`, so that nothing is left out as unused.
inline void read_type(ITypeInfo& info, const TYPEDESC& desc, std::size_t& read) {
    const TYPEDESC* t = &desc;
    while (t->vt == VT_PTR || t->vt == VT_SAFEARRAY) t = t->lptdesc;
    read += t->vt;
    if (t->vt == VT_USERDEFINED) {
        platform::win32::ComPtr<ITypeInfo> referenced;
        platform::win32::Bstr name;
        if (SUCCEEDED(info.GetRefTypeInfo(t->hreftype, referenced.put())))
            referenced->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr);
    }
}

// The names, help strings and types of one function, straight from ITypeInfo.
inline void read_function(const platform::win32::ComPtr<ITypeInfo>& info, UINT index, std::size_t& read) {
    const auto desc = platform::win32::func_desc(info, index);
    BSTR raw[8] = {};
    UINT count = 0;
    info->GetNames(desc->memid, raw, 8, &count);
    std::vector<platform::win32::Bstr> names(count);
    for (UINT n = 0; n < count; ++n) *names[n].put() = raw[n];
    platform::win32::Bstr name, help;
    info->GetDocumentation(desc->memid, name.put(), help.put(), nullptr, nullptr);
    read_type(*info.get(), desc->elemdescFunc.tdesc, read);
    for (SHORT p = 0; p < desc->cParams; ++p) read_type(*info.get(), desc->lprgelemdescParam[p].tdesc, read);
}

inline double seconds_of(auto&& run) {
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double median(std::vector<double> times) {
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// The dump, as the helper the programs start: TESSALINE_DUMP is its host path, which
// Wine puts on the drive of the current folder.
inline std::wstring helper_command() {
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(TESSALINE_DUMP, MAX_PATH * 4, full, nullptr);
    return L"\"" + std::wstring(full, n) + L"\" " + platform::win32::helper_switch;
}

}  // namespace tessaline::bench
