#pragma once
// The three pieces of a Basic declaration. Their spacing is a contract: a function's
// declaration holds ") As " right before its return type.
#include "platform/type_library.h"

namespace tessaline::typeinfo {

// " As " and the type's name, with "() " in front for an array type (so "()  As Long");
// " As ?" for a named type whose name cannot be had. Never fails for that.
Text type_suffix(platform::VariantSupport& variants, const platform::TypeDetail& type);
// "(" parameters joined by ", " ")", optional ones in brackets, "[ParamArray " for the
// last one of a member that takes a parameter array. Read failures pass on.
Text parameter_list(platform::VariantSupport& variants, const platform::MemberDetail& member);
// " = " and the default value in its literal form (#date#, "string" with inner quotation
// marks doubled, True/False, number);
// empty for zero, the zero date, the empty string, null, and a value that cannot be
// compared with zero.
Text default_suffix(platform::VariantSupport& variants, const platform::Variant& value);

}  // namespace tessaline::typeinfo
