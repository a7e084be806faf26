#pragma once
// Members of a type info as Basic sees them: an HRESULT function's [retval] parameter is
// its value and leaves the list, [lcid] parameters are hidden, an HRESULT function without
// [retval] is a Sub (VT_VOID).
#include <oaidl.h>

#include "platform/type_library.h"
#include "platform/win32/com_ptr.h"

namespace tessaline::platform::win32 {

// A type description in the core's terms: the base VARTYPE, with vt_byref for a pointer to
// a base type and vt_array for a SAFEARRAY or C array; 0 (with vt_array for an array) and
// the type's name for anything that ends in a user-defined type, through any number of
// pointers. The name is nothing when its type cannot be had (a missing imported library).
TypeDetail read_type(ITypeInfo& owner, const TYPEDESC& desc);

// The parameters and the value type of a function. As an assigning accessor (a property
// without get), the last parameter is the assigned value: its type is the value type and it
// leaves the list.
struct FunctionView {
    ParamSet parameters;
    TypeDetail value_type;
};
FunctionView read_function(ITypeInfo& owner, const FUNCDESC& desc, bool assigning);

}  // namespace tessaline::platform::win32
