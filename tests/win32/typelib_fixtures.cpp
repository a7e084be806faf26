/*
 * Builds type libraries on disk with OLE Automation's creation interfaces, and turns the result of
 * a member search into text that a test can compare. Each writer follows one order: create the
 * library, add types and their members, lay each type out, save, and return the path. The orphan
 * writer does this twice, since the second library must refer to a type read from the first, whose
 * file it then deletes while putting its path in the registry. On the reading side, list_search
 * sets the filters and fills four lists, and rows_text flattens them.
 */
#include "tests/win32/typelib_fixtures.h"

#include <windows.h>
#include <oleauto.h>

#include <stdexcept>
#include <vector>

#include "platform/win32/com_ptr.h"

namespace tessaline::typelib_test {
namespace {

using platform::win32::ComPtr;

// Only failure codes throw, so a success code other than S_OK passes. The exception names the call
// but not the HRESULT.
void must(HRESULT hr, const char* what) {
    if (FAILED(hr)) throw std::runtime_error(std::string(what) + " failed");
}

// Takes over the value: the VARIANT is cleared at the end, so a caller passes a newly made one and
// does not use its string again.
void add_constant(ICreateTypeInfo& type, UINT index, const wchar_t* name, VARIANT value,
                  WORD flags) {
    VARDESC desc{};
    // The index is both the position in the module and the offset of the member id: index 3 gives
    // 0x403.
    desc.memid = static_cast<MEMBERID>(0x400 + index);
    desc.varkind = VAR_CONST;
    // The description only points at the parameter, so the value must stay intact until AddVarDesc
    // has returned.
    desc.lpvarValue = &value;
    // The declared type is taken from the value, so the two cannot disagree: short_value(-2)
    // declares a VT_I2 constant.
    desc.elemdescVar.tdesc.vt = V_VT(&value);
    desc.wVarFlags = flags;
    must(type.AddVarDesc(index, &desc), "AddVarDesc");
    must(type.SetVarName(index, const_cast<LPOLESTR>(name)), "SetVarName");
    VariantClear(&value);
}

// The BSTR belongs to whoever receives the VARIANT; here add_constant frees it.
VARIANT string_value(const wchar_t* text) {
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocString(text);
    return v;
}

VARIANT long_value(LONG n) {
    VARIANT v;
    V_VT(&v) = VT_I4;
    V_I4(&v) = n;
    return v;
}

// A separate 16-bit type matters for the hexadecimal form: -2 is FFFE as a SHORT but FFFFFFFE as a
// LONG.
VARIANT short_value(SHORT n) {
    VARIANT v;
    V_VT(&v) = VT_I2;
    V_I2(&v) = n;
    return v;
}

}  // namespace

// GetTempPathW ends its result with a backslash, so none is added. The process id keeps test
// programs that run at the same time apart; within one process the same name gives the same path.
Text scratch_folder(const Text& name) {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    Text folder = Text(temp) + L"tessaline-" + name + L"-" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    return folder;
}

Text write_generated_library(const Text& folder) {
    const Text path = folder + L"\\generated.tlb";
    ComPtr<ICreateTypeLib2> library;
    must(CreateTypeLib2(SYS_WIN32, path.c_str(), library.put()), "CreateTypeLib2");
    library->SetName(const_cast<LPOLESTR>(L"Generated"));
    library->SetDocString(const_cast<LPOLESTR>(L"Written at test time"));
    GUID library_guid{0x6A1E0001, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 0, 0, 1}};
    library->SetGuid(library_guid);

    ComPtr<ICreateTypeInfo> texts;
    must(library->CreateTypeInfo(const_cast<LPOLESTR>(L"Texts"), TKIND_MODULE, texts.put()),
         "CreateTypeInfo");
    // Indices run from 0 without gaps, and the rows a search gives are expected in this order.
    add_constant(*texts.get(), 0, L"Greeting", string_value(L"Hello"), 0);
    add_constant(*texts.get(), 1, L"Nothing", string_value(L""), 0);
    add_constant(*texts.get(), 2, L"Quoted", string_value(L"say \"hi\""), 0);
    add_constant(*texts.get(), 3, L"Answer", long_value(42), 0);
    // The restricted flag is the point of this constant: the module is read with filters that
    // should leave it out, so the expected rows go from Answer to Minus.
    add_constant(*texts.get(), 4, L"Internal", long_value(7), VARFLAG_FRESTRICTED);
    add_constant(*texts.get(), 5, L"Minus", short_value(-2), 0);
    // Both calls address Answer by its index, 3, and must change with it if constants are inserted
    // before it.
    texts->SetVarDocString(3, const_cast<LPOLESTR>(L"The answer"));
    texts->SetVarHelpContext(3, 420);
    must(texts->LayOut(), "LayOut");

    must(library->SaveAllChanges(), "SaveAllChanges");
    return path;
}

namespace {

// The tag becomes the last byte of the GUID and must differ from the others used here: 1 and 3 are
// the two libraries, 2 and 4 their interfaces, 5 the coclass. The type comes back not yet laid
// out, so the caller can add its base and methods first.
ComPtr<ICreateTypeInfo> new_interface(ICreateTypeLib2& library, const wchar_t* name, BYTE tag) {
    ComPtr<ICreateTypeInfo> type;
    must(library.CreateTypeInfo(const_cast<LPOLESTR>(name), TKIND_INTERFACE, type.put()),
         "CreateTypeInfo");
    GUID guid{0x6A1E0003, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 0, 0, tag}};
    type->SetGuid(guid);
    return type;
}

// The first name is the method's own and the rest name its parameters in order. A property put
// passes just its own name, because the parameter holding the new value is left unnamed. The count
// must match the array behind params, which is null for a method without parameters.
void add_method(ICreateTypeInfo& type, UINT index, MEMBERID id, std::vector<const wchar_t*> names,
                ELEMDESC* params, SHORT count, INVOKEKIND invoke_kind = INVOKE_FUNC) {
    FUNCDESC desc{};
    desc.memid = id;
    desc.funckind = FUNC_PUREVIRTUAL;
    desc.invkind = invoke_kind;
    desc.callconv = CC_STDCALL;
    desc.cParams = count;
    desc.lprgelemdescParam = params;
    // Every method returns an HRESULT in the library; a value such as Count's Long is instead a
    // last parameter marked as the return value.
    desc.elemdescFunc.tdesc.vt = VT_HRESULT;
    must(type.AddFuncDesc(index, &desc), "AddFuncDesc");
    must(type.SetFuncAndParamNames(index, const_cast<LPOLESTR*>(names.data()),
                                   static_cast<UINT>(names.size())),
         "SetFuncAndParamNames");
}

}  // namespace

// Works in two scopes, so that the writer of the first library is released before its file is
// loaded, and the loaded copy before the file is deleted. Both kinds share their GUIDs and the
// registry key, so a later call replaces the path an earlier one registered.
Text write_orphan_library(const Text& folder, OrphanKind kind) {
    const bool dual = kind == OrphanKind::dual;
    // The kind is part of both file names, so both kinds can be written to one folder.
    const Text name = dual ? L"dual" : L"orphan";
    const Text gone_path = folder + L"\\" + name + L"-gone.tlb", path = folder + L"\\" + name + L".tlb";
    // Does nothing for the plain kind. For the dual kind it sets the flags and, when a base is
    // given, derives from it: IGone gets IDispatch this way, while IOrphan passes null because its
    // base, IGone, is added further down for both kinds.
    const auto make_dual = [&](ICreateTypeInfo& type, ITypeInfo* base) {
        if (!dual) return;
        must(type.SetTypeFlags(TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION), "SetTypeFlags");
        if (!base) return;
        HREFTYPE reference = 0;
        must(type.AddRefTypeInfo(base, &reference), "AddRefTypeInfo");
        must(type.AddImplType(0, reference), "AddImplType");
    };
    {
        ComPtr<ITypeLib> stdole;
        must(LoadTypeLibEx(L"stdole2.tlb", REGKIND_NONE, stdole.put()), "LoadTypeLibEx");
        ComPtr<ITypeInfo> dispatch;
        must(stdole->GetTypeInfoOfGuid(IID_IDispatch, dispatch.put()), "GetTypeInfoOfGuid");
        ComPtr<ICreateTypeLib2> gone;
        must(CreateTypeLib2(SYS_WIN32, gone_path.c_str(), gone.put()), "CreateTypeLib2");
        gone->SetName(const_cast<LPOLESTR>(L"Gone"));
        // This GUID and version 1.0 must stay equal to those spelled out in the registry key
        // below, or the loader would not find the registration.
        GUID guid{0x6A1E0003, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 0, 0, 1}};
        gone->SetGuid(guid);
        gone->SetVersion(1, 0);
        auto type = new_interface(*gone.get(), L"IGone", 2);
        make_dual(*type.get(), dispatch.get());
        add_method(*type.get(), 0, 1, {L"Vanish"}, nullptr, 0);
        must(type->LayOut(), "LayOut");
        must(gone->SaveAllChanges(), "SaveAllChanges");
    }
    {
        ComPtr<ITypeLib> gone;
        must(LoadTypeLibEx(gone_path.c_str(), REGKIND_NONE, gone.put()), "LoadTypeLibEx");
        ComPtr<ITypeInfo> gone_type;
        must(gone->GetTypeInfo(0, gone_type.put()), "GetTypeInfo");

        ComPtr<ICreateTypeLib2> library;
        must(CreateTypeLib2(SYS_WIN32, path.c_str(), library.put()), "CreateTypeLib2");
        library->SetName(const_cast<LPOLESTR>(L"Orphans"));
        GUID guid{0x6A1E0003, 0x7E55, 0x4A11, {0x9E, 0, 0, 0, 0, 0, 0, 3}};
        library->SetGuid(guid);
        auto type = new_interface(*library.get(), L"IOrphan", 4);
        make_dual(*type.get(), nullptr);
        HREFTYPE missing = 0;
        // One reference serves twice, as the base interface and as the type of Take's parameter.
        // It has meaning only within the type that created it.
        must(type->AddRefTypeInfo(gone_type.get(), &missing), "AddRefTypeInfo");
        must(type->AddImplType(0, missing), "AddImplType");
        TYPEDESC gone_desc{};
        gone_desc.vt = VT_USERDEFINED;
        gone_desc.hreftype = missing;
        ELEMDESC take[1]{};
        take[0].tdesc.vt = VT_PTR;
        // Describes a pointer to IGone: the parameter points to gone_desc, which holds the
        // reference. These are plain addresses of locals, so they must live until add_method
        // returns.
        take[0].tdesc.lptdesc = &gone_desc;
        take[0].paramdesc.wParamFlags = PARAMFLAG_FIN;
        add_method(*type.get(), 0, 2, {L"Take", L"Item"}, take, 1);
        TYPEDESC long_desc{};
        long_desc.vt = VT_I4;
        ELEMDESC count[1]{};
        count[0].tdesc.vt = VT_PTR;
        count[0].tdesc.lptdesc = &long_desc;
        // These flags let an HRESULT method with a Long pointer be shown as "Function Count () As
        // Long".
        count[0].paramdesc.wParamFlags = PARAMFLAG_FOUT | PARAMFLAG_FRETVAL;
        add_method(*type.get(), 1, 3, {L"Count", L"Result"}, count, 1);
        // The getter and the putter below share member id 4, which is why they can appear as one
        // row, "Size | Long | Get, Let".
        add_method(*type.get(), 2, 4, {L"Size", L"Result"}, count, 1, INVOKE_PROPERTYGET);
        ELEMDESC size[1]{};
        size[0].tdesc.vt = VT_I4;
        size[0].paramdesc.wParamFlags = PARAMFLAG_FIN;
        add_method(*type.get(), 3, 4, {L"Size"}, size, 1, INVOKE_PROPERTYPUT);
        must(type->LayOut(), "LayOut");

        ComPtr<ITypeInfo> orphan_type;
        // AddRefTypeInfo takes the reading interface, so the type being created is asked for its
        // ITypeInfo.
        must(type->QueryInterface(IID_ITypeInfo, reinterpret_cast<void**>(orphan_type.put())),
             "QueryInterface");
        ComPtr<ICreateTypeInfo> coclass;
        must(library->CreateTypeInfo(const_cast<LPOLESTR>(L"Orphan"), TKIND_COCLASS, coclass.put()),
             "CreateTypeInfo");
        guid.Data4[7] = 5;
        coclass->SetGuid(guid);
        HREFTYPE reference = 0;
        must(coclass->AddRefTypeInfo(orphan_type.get(), &reference), "AddRefTypeInfo");
        must(coclass->AddImplType(0, reference), "AddImplType");
        // Marks IOrphan as the default interface, the one whose members a search of the coclass
        // Orphan is expected to list.
        must(coclass->SetImplTypeFlags(0, IMPLTYPEFLAG_FDEFAULT), "SetImplTypeFlags");
        must(coclass->LayOut(), "LayOut");
        must(library->SaveAllChanges(), "SaveAllChanges");
    }
    DeleteFileW(gone_path.c_str());
    // Registered where it was, as an uninstalled library may stay: the loader finds its
    // registration and no file. Volatile, so that the prefix's registry files keep nothing.
    HKEY key = nullptr;
    must(HRESULT_FROM_WIN32(RegCreateKeyExW(HKEY_CLASSES_ROOT,
                                            L"TypeLib\\{6A1E0003-7E55-4A11-9E00-000000000001}\\1.0\\0\\win32", 0,
                                            nullptr, REG_OPTION_VOLATILE, KEY_WRITE, nullptr, &key, nullptr)),
         "RegCreateKeyExW");
    // REG_SZ data is measured in bytes and includes the terminating null: a path of 30 characters
    // gives 62.
    const auto bytes = static_cast<DWORD>((gone_path.size() + 1) * sizeof(wchar_t));
    const LONG set = RegSetValueExW(key, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(gone_path.c_str()), bytes);
    // Closed before the result is checked, so a failed write does not leave the key open.
    RegCloseKey(key);
    must(HRESULT_FROM_WIN32(set), "RegSetValueExW");
    return path;
}

// A list without rows adds nothing, not even its title. Empty columns keep their separators, so an
// empty cell shows as two spaces between bars.
Text rows_text(const SearchRows& rows) {
    Text text;
    const auto add = [&](const wchar_t* title, const platform::ListModel& list) {
        if (list.rows.empty()) return;
        text += Text(title) + L":\n";
        for (const auto& row : list.rows) {
            for (std::size_t c = 0; c < row.size(); ++c) text += (c ? L" | " : L"") + row[c];
            text += L"\n";
        }
    };
    add(L"constants", rows.constants);
    add(L"properties", rows.properties);
    add(L"methods", rows.methods);
    add(L"events", rows.events);
    return text;
}

// The filters are set on the caller's library and stay there after the call. They must be in place
// before the members are listed.
SearchRows list_search(platform::TypeLibrary& library, const Text& type_name,
                       platform::SearchKind kind) {
    platform::win32::OleVariants variants;
    library.set_type_filter(platform::excluded_types, 0, -1);
    library.set_member_filter(platform::excluded_functions, platform::excluded_variables);
    SearchRows rows;
    typeinfo::list_members(library, library.make_search(type_name, kind), variants,
                           {rows.constants, rows.properties, rows.methods, rows.events});
    return rows;
}

}  // namespace tessaline::typelib_test
