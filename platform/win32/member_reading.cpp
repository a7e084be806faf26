/*
 * Turns the type descriptions of a member into the core's terms. read_function first sorts the
 * parameters into shown, hidden and value-giving ones, then passes the value's type and each shown
 * parameter's to read_type. That strips pointers and one array level, and asks the owning type
 * info for the name of a user-defined type. References are numbered per type info, so the owner
 * must be the one the description came from.
 */
#include "platform/win32/member_reading.h"

#include <vector>

#include "platform/win32/bstr.h"
#include "platform/win32/com_failure.h"
#include "platform/win32/ole_variant.h"

namespace tessaline::platform::win32 {
namespace {

std::optional<Text> referenced_name(ITypeInfo& owner, HREFTYPE reference) {
    ComPtr<ITypeInfo> referenced;
    if (FAILED(owner.GetRefTypeInfo(reference, referenced.put()))) return std::nullopt;
    Bstr name;
    if (FAILED(referenced->GetDocumentation(MEMBERID_NIL, name.put(), nullptr, nullptr, nullptr)))
        return std::nullopt;
    return name.text();
}

const TYPEDESC* through_pointers(const TYPEDESC* desc, bool& pointer) {
    // lptdesc shares a union with lpadesc and hreftype, so vt is tested before it is read.
    while (desc->vt == VT_PTR && desc->lptdesc) {
        pointer = true;
        desc = desc->lptdesc;
    }
    return desc;
}

}  // namespace

TypeDetail read_type(ITypeInfo& owner, const TYPEDESC& desc) {
    bool pointer = false;
    bool array = false;
    const TYPEDESC* t = through_pointers(&desc, pointer);
    if (t->vt == VT_SAFEARRAY && t->lptdesc) {
        array = true;
        t = t->lptdesc;
    } else if (t->vt == VT_CARRAY && t->lpadesc) {
        array = true;
        t = &t->lpadesc->tdescElem;
    }
    // Pointers to the element are followed but not recorded.
    if (array) {
        bool element_pointer = false;
        t = through_pointers(t, element_pointer);
    }
    TypeDetail detail;
    if (t->vt == VT_USERDEFINED) {
        detail.type_code = array ? vt_array : 0;
        detail.named_type = referenced_name(owner, t->hreftype);
        return detail;
    }
    const std::uint16_t base = t->vt & VT_TYPEMASK;
    detail.sample_value.type = static_cast<std::uint16_t>(array ? base | vt_array : base);
    detail.type_code = detail.sample_value.type;
    // A BSTR* gives VT_BSTR with vt_byref, but a pointer to a SAFEARRAY of BSTR gives 0x2008,
    // array and BSTR alone. The sample value's type never carries vt_byref.
    if (pointer && !array) detail.type_code |= vt_byref;
    return detail;
}

// For HRESULT f([in] long, [out, retval] BSTR*), shown holds only position 0 and the value type is
// VT_BSTR.
FunctionView read_function(ITypeInfo& owner, const FUNCDESC& desc, bool assigning) {
    const UINT count = desc.cParams > 0 ? static_cast<UINT>(desc.cParams) : 0;
    std::vector<BSTR> raw(count + 1, nullptr);
    UINT named = 0;
    check(owner.GetNames(desc.memid, raw.data(), count + 1, &named), "GetNames");
    std::vector<Bstr> names(count + 1);  // the member's name, then its parameters'
    // Each BSTR from GetNames is the caller's to free, so the Bstr takes it over. Fewer than count
    // + 1 may come, as when a property put's value has no name; the rest stay empty.
    for (UINT i = 0; i < named && i <= count; ++i) *names[i].put() = raw[i];

    FunctionView view;
    view.parameters.optional_count = desc.cParamsOpt;
    const TYPEDESC* value = nullptr;  // the type of the member's value; none: a Sub
    std::vector<UINT> shown;
    for (UINT i = 0; i < count; ++i) {
        const ELEMDESC& param = desc.lprgelemdescParam[i];
        const USHORT flags = param.paramdesc.wParamFlags;
        if (flags & PARAMFLAG_FLCID) continue;
        if (flags & PARAMFLAG_FRETVAL) {
            // An [out, retval] parameter points at the value.
            value = param.tdesc.vt == VT_PTR && param.tdesc.lptdesc ? param.tdesc.lptdesc : &param.tdesc;
            continue;
        }
        shown.push_back(i);
    }
    // With an index and a new value, shown goes from {0, 1} to {0} and parameter 1 gives the type,
    // replacing that of any retval.
    if (assigning && !shown.empty()) {
        value = &desc.lprgelemdescParam[shown.back()].tdesc;
        shown.pop_back();
    }
    // An HRESULT is only the call's status. A VT_VOID return goes through read_type and still
    // comes out as VT_VOID.
    if (!value && desc.elemdescFunc.tdesc.vt != VT_HRESULT) value = &desc.elemdescFunc.tdesc;
    if (value) {
        view.value_type = read_type(owner, *value);
    } else {
        view.value_type.type_code = vt_void;
        view.value_type.sample_value.type = vt_void;
    }

    for (const UINT i : shown) {
        const ELEMDESC& param = desc.lprgelemdescParam[i];
        const USHORT flags = param.paramdesc.wParamFlags;
        ParamDetail detail;
        // i is the position in the full list, so a hidden parameter before this one does not shift
        // its name.
        detail.name = names[i + 1].text();
        detail.optional_flag = (flags & PARAMFLAG_FOPT) ? 1 : 0;
        // pparamdescex has meaning only when the flag is set.
        if ((flags & PARAMFLAG_FHASDEFAULT) && param.paramdesc.pparamdescex) {
            detail.has_default = 1;
            detail.default_value = from_ole(param.paramdesc.pparamdescex->varDefaultValue);
        }
        detail.value_type = read_type(owner, param.tdesc);
        view.parameters.parameters.push_back(std::move(detail));
    }
    // The parameter array of a vararg function (cParamsOpt -1) may be left out by a Basic
    // caller, as an optional one may; type libraries do not flag it so.
    // https://learn.microsoft.com/windows/win32/api/oaidl/ns-oaidl-funcdesc
    if (desc.cParamsOpt == -1 && !view.parameters.parameters.empty())
        view.parameters.parameters.back().optional_flag = 1;
    return view;
}

}  // namespace tessaline::platform::win32
