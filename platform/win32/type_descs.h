#pragma once
// Move-only guards for the descriptions an ITypeInfo lends out (TYPEATTR, FUNCDESC, VARDESC):
// each is given back to the type info that lent it, once. Each guard holds its own
// reference to that type info, so the description outlives any other owner of it.
#include <oaidl.h>

#include <utility>

#include "platform/win32/com_failure.h"
#include "platform/win32/com_ptr.h"

namespace tessaline::platform::win32 {

template <typename Desc, typename Giver>
class LentDesc {
public:
    LentDesc() = default;
    LentDesc(ComPtr<ITypeInfo> owner, Desc* desc) : owner_(std::move(owner)), desc_(desc) {}
    LentDesc(LentDesc&& other) noexcept
        : owner_(std::move(other.owner_)), desc_(std::exchange(other.desc_, nullptr)) {}
    LentDesc& operator=(LentDesc&& other) noexcept {
        if (this != &other) {
            reset();
            owner_ = std::move(other.owner_);
            desc_ = std::exchange(other.desc_, nullptr);
        }
        return *this;
    }
    LentDesc(const LentDesc&) = delete;
    LentDesc& operator=(const LentDesc&) = delete;
    ~LentDesc() { reset(); }

    const Desc* operator->() const { return desc_; }
    const Desc& operator*() const { return *desc_; }
    explicit operator bool() const { return desc_ != nullptr; }
    // The type info that lent the description.
    ITypeInfo& owner() const { return *owner_.get(); }

private:
    void reset() {
        if (desc_) Giver{}(owner_.get(), std::exchange(desc_, nullptr));
        owner_.reset();
    }
    ComPtr<ITypeInfo> owner_;
    Desc* desc_ = nullptr;
};

struct GiveTypeAttr {
    void operator()(ITypeInfo* info, TYPEATTR* attr) const { info->ReleaseTypeAttr(attr); }
};
struct GiveFuncDesc {
    void operator()(ITypeInfo* info, FUNCDESC* desc) const { info->ReleaseFuncDesc(desc); }
};
struct GiveVarDesc {
    void operator()(ITypeInfo* info, VARDESC* desc) const { info->ReleaseVarDesc(desc); }
};

using TypeAttr = LentDesc<TYPEATTR, GiveTypeAttr>;
using FuncDesc = LentDesc<FUNCDESC, GiveFuncDesc>;
using VarDesc = LentDesc<VARDESC, GiveVarDesc>;

inline TypeAttr type_attr(const ComPtr<ITypeInfo>& info) {
    TYPEATTR* attr = nullptr;
    check(info->GetTypeAttr(&attr), "GetTypeAttr");
    return TypeAttr(info.share(), attr);
}

inline FuncDesc func_desc(const ComPtr<ITypeInfo>& info, UINT index) {
    // Wine 8's GetFuncDesc on a dual interface's dispatch view adds the view's reference
    // offset to *ppFuncDesc even when it could not make the description (an inherited
    // function that has no dispatch form, such as ADO's Command.CreateParameter): given a
    // null pointer it crashes. It is given a description with nothing to offset instead.
    // https://gitlab.winehq.org/wine/wine/-/blob/wine-8.0/dlls/oleaut32/typelib.c (ITypeInfo_fnGetFuncDesc)
    FUNCDESC nothing_to_offset{};
    nothing_to_offset.elemdescFunc.tdesc.vt = VT_EMPTY;
    FUNCDESC* desc = &nothing_to_offset;
    const HRESULT hr = info->GetFuncDesc(index, &desc);
    if (FAILED(hr) || desc == &nothing_to_offset) fail("GetFuncDesc", FAILED(hr) ? hr : E_FAIL);
    return FuncDesc(info.share(), desc);
}

inline VarDesc var_desc(const ComPtr<ITypeInfo>& info, UINT index) {
    VARDESC* desc = nullptr;
    check(info->GetVarDesc(index, &desc), "GetVarDesc");
    return VarDesc(info.share(), desc);
}

}  // namespace tessaline::platform::win32
