#include "platform/variant.h"

namespace tessaline::platform {

const wchar_t* basic_type_name(std::uint16_t base_type) {
    switch (base_type) {
        case vt_empty: return L"Empty";
        case vt_null: return L"Null";
        case vt_i2: return L"Integer";
        case vt_i4: case vt_int: case vt_hresult: return L"Long";
        case vt_r4: return L"Single";
        case vt_r8: return L"Double";
        case vt_cy: return L"Currency";
        case vt_date: return L"Date";
        case vt_bstr: case vt_lpstr: case vt_lpwstr: return L"String";
        case vt_dispatch: return L"Object";
        case vt_error: return L"Error";
        case vt_bool: return L"Boolean";
        case vt_variant: return L"Variant";
        case vt_unknown: return L"IUnknown";
        case vt_decimal: return L"Decimal";
        case vt_i1: return L"SByte";
        case vt_ui1: return L"Byte";
        case vt_ui2: return L"UInteger";
        case vt_ui4: case vt_uint: return L"ULong";
        case vt_i8: return L"LongLong";
        case vt_ui8: return L"ULongLong";
        case vt_void: return L"Void";
        default: return L"Any";  // pointers, records and the like have no name of their own
    }
}

}  // namespace tessaline::platform
