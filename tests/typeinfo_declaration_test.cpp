/*
 * Checks how types, default values and whole parameter lists are written as Visual Basic
 * declaration text. The three functions build on each other: a parameter list joins each name with
 * its type suffix and, where there is a default, its default suffix. Each is tested with a table
 * of inputs and exact texts, including blanks. The last test covers input for which no text can be
 * made, where the failure must reach the caller.
 */
#include <gtest/gtest.h>

#include "platform/memory/portable_variant.h"
#include "tests/support/fake_type_library.h"
#include "typeinfo/declaration.h"

namespace tessaline::test {
namespace {

using namespace platform;
using typeinfo::default_suffix;
using typeinfo::parameter_list;
using typeinfo::type_suffix;

TEST(TypeSuffix, FormsOfScalarArrayAndNamedTypes) {
    // Works on a copy and replaces only the type code, so the other fields keep what scalar() set.
    auto with_code = [](TypeDetail type, std::uint32_t code) {
        type.type_code = code;
        return type;
    };
    struct Case {
        const char* note;
        TypeDetail type;
        Text expected;
    };
    // The array marker is followed by two blanks, one more than a plain type has before "As". A
    // code with only the array or vector bits, such as 0x3000 for both, has no base type, so the
    // name comes from the named type, or is "?" when that cannot be had.
    const Case cases[] = {
        {"scalar", scalar(vt_i4), L" As Long"},
        {"by reference: the base type's name", with_code(scalar(vt_bstr), vt_bstr | vt_byref),
         L" As String"},
        {"a bit above the array bits counts as base part", with_code(scalar(vt_i2), 0x10000),
         L" As Integer"},
        {"array: marker, two blanks, element name", array_of(vt_i4), L"()  As Long"},
        {"vector", with_code(scalar(vt_i2), vt_i2 | vt_vector), L"()  As Integer"},
        {"named type", named(L"Font"), L" As Font"},
        {"only VT_ARRAY: named path", named(L"Font", vt_array), L"()  As Font"},
        {"only VT_VECTOR: named path", named(L"Font", vt_vector), L"()  As Font"},
        {"both array bits: named path", named(L"Font", 0x3000), L"()  As Font"},
        {"named type not to be had", named(std::nullopt), L" As ?"},
        {"array of a named type not to be had", named(std::nullopt, vt_array), L"()  As ?"},
        {"a name ending in () loses it", named(L"Items()"), L" As Items"},
        {"only one () is removed", named(L"Items()()"), L" As Items()"},
        {"() inside a name stays", named(L"A()B"), L" As A()B"},
    };
    PortableVariants variants;
    for (const auto& c : cases) EXPECT_EQ(type_suffix(variants, c.type), c.expected) << c.note;
}

TEST(DefaultSuffix, LiteralFormByKind) {
    struct Case {
        const char* note;
        Variant value;
        Text expected;
    };
    // A default equal to zero or to the empty string is left out, but False is written although
    // its value is 0. Dates count days from 30 December 1899: 36526 is 1 January 2000, and the .5
    // in 36892.5 is noon. A string holding one quotation mark becomes four: two delimiters around
    // the doubled mark.
    const Case cases[] = {
        {"number", integer(vt_i2, 5), L" = 5"},
        {"negative number", integer(vt_i4, -1), L" = -1"},
        {"real", real(vt_r8, 1.5), L" = 1.5"},
        {"numeric zero", integer(vt_i4, 0), L""},
        {"real zero", real(vt_r8, 0), L""},
        {"empty equals zero", Variant{}, L""},
        {"null is never equal", integer(vt_null, 0), L""},
        {"date", real(vt_date, 36526), L" = #1/1/2000#"},
        {"date with time", real(vt_date, 36892.5), L" = #1/1/2001 12:00:00 PM#"},
        {"zero date", real(vt_date, 0), L""},
        {"string", string(L"abc"), L" = \"abc\""},
        {"inner quotation marks are doubled", string(L"say \"hi\""),
         L" = \"say \"\"hi\"\"\""},
        {"a lone quotation mark", string(L"\""), L" = \"\"\"\""},
        {"empty string", string(L""), L""},
        {"True", integer(vt_bool, -1), L" = True"},
        {"False is written too", integer(vt_bool, 0), L" = False"},
        {"object: not comparable, no suffix", integer(vt_dispatch, 0), L""},
        {"error value: not comparable, no suffix", integer(vt_error, 5), L""},
    };
    PortableVariants variants;
    for (const auto& c : cases) EXPECT_EQ(default_suffix(variants, c.value), c.expected) << c.note;
}

TEST(ParameterList, BracketsParamArrayAndSeparators) {
    // The optional count is passed separately from the parameters; -1 marks the last one as a
    // ParamArray.
    struct Case {
        const char* note;
        std::vector<ParamDetail> parameters;
        std::int16_t optional_count;
        Text expected;
    };
    // Brackets appear when a parameter is flagged optional or has a default, even if that default
    // gives no text: a Count of 0 is still "[Count As Long]". With a count of -1 the keyword goes
    // to the last parameter, and only if it is optional.
    const Case cases[] = {
        {"no parameters", {}, 0, L"()"},
        {"worked example",
         {param(L"Index", scalar(vt_i4)),
          default_param(L"Count", scalar(vt_i2), integer(vt_i2, 5))},
         1,
         L"(Index As Long, [Count As Integer = 5])"},
        {"optional without default",
         {param(L"Name", scalar(vt_bstr)), optional_param(L"Flags", scalar(vt_i4))},
         1,
         L"(Name As String, [Flags As Long])"},
        {"default without the optional flag is bracketed",
         {default_param(L"Mode", scalar(vt_i4), integer(vt_i4, 2))},
         0,
         L"([Mode As Long = 2])"},
        {"defaults that need no literal keep their brackets",
         {default_param(L"Count", scalar(vt_i4), integer(vt_i4, 0)),
          default_param(L"Name", scalar(vt_bstr), string(L"")),
          default_param(L"When", scalar(vt_date), real(vt_date, 0)),
          default_param(L"Flag", scalar(vt_bool), integer(vt_bool, 0))},
         4,
         L"([Count As Long], [Name As String], [When As Date], [Flag As Boolean = False])"},
        {"optional flag set, has-default clear: the default is not read",
         {[] {
             // Starts from a parameter that is optional but not marked as having a default.
             auto p = optional_param(L"Size", scalar(vt_i4));
             // A value is present without its flag. Were it read, the text would end in "= 9"
             // instead of "As Long".
             p.default_value = integer(vt_i4, 9);
             return p;
         }()},
         1,
         L"([Size As Long])"},
        {"object default gives no suffix and no failure",
         {default_param(L"Target", scalar(vt_dispatch), integer(vt_dispatch, 0))},
         1,
         L"([Target As Object])"},
        {"ParamArray opens the last parameter only",
         {param(L"First", scalar(vt_i4)), optional_param(L"Second", scalar(vt_variant)),
          default_param(L"Third", scalar(vt_i4), integer(vt_i4, 3)),
          optional_param(L"Rest", array_of(vt_variant))},
         -1,
         L"(First As Long, [Second As Variant], [Third As Long = 3], "
         L"[ParamArray Rest()  As Variant])"},
        {"a required parameter gets no keyword whatever the count",
         {optional_param(L"Before", scalar(vt_i4)), param(L"Only", scalar(vt_i4))},
         -1,
         L"([Before As Long], Only As Long)"},
        {"array and named types",
         {param(L"Values", array_of(vt_bstr)), param(L"Owner", named(std::nullopt))},
         0,
         L"(Values()  As String, Owner As ?)"},
    };
    PortableVariants variants;
    for (const auto& c : cases) {
        MemberDetail member;
        // The count comes straight from the case and need not match the number of optional
        // parameters, as the case with a defaulted parameter and a count of 0 shows.
        member.parameters = ParamSet{c.parameters, c.optional_count};
        EXPECT_EQ(parameter_list(variants, member), c.expected) << c.note;
    }
}

TEST(ParameterList, FailuresPassOn) {
    PortableVariants variants;
    MemberDetail no_parameters;
    // The parameters as a whole cannot be had, which differs from an empty set; the latter gives
    // "()".
    no_parameters.parameters = Fallible<ParamSet>::failed();
    EXPECT_THROW(parameter_list(variants, no_parameters), ComponentFailure);

    MemberDetail bad_date;
    // A day number of 1e12 lies far beyond the dates that can be written, so making the default's
    // text fails, and that failure leaves parameter_list too.
    bad_date.parameters =
        ParamSet{{default_param(L"When", scalar(vt_date), real(vt_date, 1e12))}, 1};
    EXPECT_THROW(parameter_list(variants, bad_date), ComponentFailure);
}

}  // namespace
}  // namespace tessaline::test
