#include "tests/win32/typelib_fixtures.h"

#include <windows.h>
#include <oleauto.h>

#include <stdexcept>

#include "platform/win32/com_ptr.h"

namespace tessaline::typelib_test {
namespace {

using platform::win32::ComPtr;

void must(HRESULT hr, const char* what) {
    if (FAILED(hr)) throw std::runtime_error(std::string(what) + " failed");
}

void add_constant(ICreateTypeInfo& type, UINT index, const wchar_t* name, VARIANT value,
                  WORD flags) {
    VARDESC desc{};
    desc.memid = static_cast<MEMBERID>(0x400 + index);
    desc.varkind = VAR_CONST;
    desc.lpvarValue = &value;
    desc.elemdescVar.tdesc.vt = V_VT(&value);
    desc.wVarFlags = flags;
    must(type.AddVarDesc(index, &desc), "AddVarDesc");
    must(type.SetVarName(index, const_cast<LPOLESTR>(name)), "SetVarName");
    VariantClear(&value);
}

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

VARIANT short_value(SHORT n) {
    VARIANT v;
    V_VT(&v) = VT_I2;
    V_I2(&v) = n;
    return v;
}

}  // namespace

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
    add_constant(*texts.get(), 0, L"Greeting", string_value(L"Hello"), 0);
    add_constant(*texts.get(), 1, L"Nothing", string_value(L""), 0);
    add_constant(*texts.get(), 2, L"Quoted", string_value(L"say \"hi\""), 0);
    add_constant(*texts.get(), 3, L"Answer", long_value(42), 0);
    add_constant(*texts.get(), 4, L"Internal", long_value(7), VARFLAG_FRESTRICTED);
    add_constant(*texts.get(), 5, L"Minus", short_value(-2), 0);
    texts->SetVarDocString(3, const_cast<LPOLESTR>(L"The answer"));
    must(texts->LayOut(), "LayOut");

    must(library->SaveAllChanges(), "SaveAllChanges");
    return path;
}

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

SearchRows list_search(platform::TypeLibrary& library, const Text& type_name, std::int32_t kind) {
    platform::win32::OleVariants variants;
    library.set_type_filter(512, 0, -1);
    library.set_member_filter(1025, 1152);
    SearchRows rows;
    typeinfo::list_members(library, library.make_search(type_name, kind), variants,
                           {rows.constants, rows.properties, rows.methods, rows.events});
    return rows;
}

}  // namespace tessaline::typelib_test
