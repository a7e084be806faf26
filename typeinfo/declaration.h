#pragma once
// The three pieces of a Basic declaration. Their spacing is a contract: a function's
// declaration holds ") As " right before its return type.
#include "platform/type_library.h"

namespace tessaline::typeinfo {

// " As " and the type's name, with "() " in front for an array type.
Text type_suffix(platform::VariantSupport& variants, const platform::TypeDetail& type);
// "(" parameters joined by ", " ")", optional ones in brackets.
Text parameter_list(platform::VariantSupport& variants, const platform::MemberDetail& member);
// " = " and the default value in its literal form; empty for a value that needs none.
Text default_suffix(platform::VariantSupport& variants, const platform::Variant& value);

}  // namespace tessaline::typeinfo
