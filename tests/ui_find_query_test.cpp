/*
 * Checks how text typed in the find box is parsed into a query and what the tooltip then says. One
 * table holds texts that ui::parse_find_query must accept with no problem set, another holds texts
 * whose problem must be set and must reappear in ui::find_tooltip. The last test looks at the
 * tooltip's own wording, with and without a count of unreadable libraries.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/find_query.h"

namespace tessaline::test {
namespace {

using ui::FindForm;

// Gives the form as a word so that a failed comparison prints it readably; only a value outside
// the four enumerators reaches the question mark.
std::string form_name(FindForm form) {
    switch (form) {
        case FindForm::plain: return "plain";
        case FindForm::name: return "name";
        case FindForm::type: return "type";
        case FindForm::value: return "value";
    }
    return "?";
}

TEST(FindQuery, ReadsTheFourFormsAndNamesWhatFindsNothing) {
    struct Case {
        Text typed;
        FindForm form;
        Text text;                          // name and type: folded, trimmed
        std::optional<std::int64_t> value;  // value: the number; nothing: a problem
    };
    // Unsuffixed hexadecimal is read as signed 16 bits if its significant digits fit, else as 32:
    // &H8000 gives -32768, while the suffix in &H8000& forces 32 bits and gives 32768. Leading
    // zeros do not widen, so &H0000FFFF is -1.
    const Case cases[] = {
        // Plain text keeps its blanks and case: the tree's find folds it itself.
        {L" Scripting ", FindForm::plain, L" Scripting ", {}},
        {L"ASP.Page", FindForm::plain, L"ASP.Page", {}},
        {L"As", FindForm::plain, L"As", {}},
        {L"", FindForm::plain, L"", {}},
        {L".sendkeys", FindForm::name, L"SENDKEYS", {}},
        {L"  . ForApp  ", FindForm::name, L"FORAPP", {}},
        {L".", FindForm::name, L"", {}},
        {L"As Recordset", FindForm::type, L"RECORDSET", {}},
        {L"  as\tADODB.Recordset ", FindForm::type, L"ADODB.RECORDSET", {}},
        {L"= 42", FindForm::value, L"", 42},
        {L"=-7", FindForm::value, L"", -7},
        {L"= &H8000", FindForm::value, L"", -32768},
        {L"= &H8000&", FindForm::value, L"", 32768},
        {L"= &h80040154", FindForm::value, L"", -2147221164},
        {L"= &H0000FFFF", FindForm::value, L"", -1},
        {L"= &H10000", FindForm::value, L"", 65536},
        {L"= &HFFFFFFFF&", FindForm::value, L"", -1},
        {L"= &H7FFF%", FindForm::value, L"", 32767},
        {L"= &HFFFFFFFFFFFFFFFF^", FindForm::value, L"", -1},
        {L"= 32768&", FindForm::value, L"", 32768},
        {L"= -9223372036854775808", FindForm::value, L"", INT64_MIN},
    };
    for (const auto& c : cases) {
        const auto query = ui::parse_find_query(c.typed);
        const auto note = to_utf8(c.typed);
        EXPECT_EQ(form_name(query.form), form_name(c.form)) << note;
        EXPECT_EQ(to_utf8(query.text), to_utf8(c.text)) << note;
        EXPECT_EQ(query.problem, L"") << note;
        if (c.value) EXPECT_EQ(query.value, *c.value) << note;
    }
}

TEST(FindQuery, ABadValueOrAnEmptyTypeFindsNothingAndSaysSoInTheTooltip) {
    // The suffix sets the limit: 32768% is one past 16 bits, 2147483648& one past 32. A blank
    // between sign and digits is refused. Blanks after As make it a type without a name, whereas a
    // bare As is plain text.
    const Text bad[] = {L"= 12abc", L"=",        L"= &H",   L"= &HG1",     L"= 1.5",      L"= &H100000000",
                        L"= 32768%", L"= &H10000%", L"= 2147483648&", L"= 9223372036854775808", L"= - 5",
                        L"= &O17", L"As   "};
    for (const auto& typed : bad) {
        const auto query = ui::parse_find_query(typed);
        const auto note = to_utf8(typed);
        EXPECT_NE(query.form, FindForm::plain) << note;
        EXPECT_NE(query.problem, L"") << note;
        EXPECT_NE(ui::find_tooltip(query).find(query.problem), Text::npos) << note;
    }
    EXPECT_NE(ui::parse_find_query(L"= 12abc").problem.find(L"12abc"), Text::npos);
}

TEST(FindQuery, TheTooltipNamesTheFourFormsAndTheLibrariesNotRead) {
    const Text tooltip = ui::find_tooltip({});
    for (const Text form : {L"text", L".name", L"As Type", L"= value"})
        EXPECT_NE(tooltip.find(form), Text::npos) << to_utf8(form);
    EXPECT_EQ(tooltip.find(L"could not be read"), Text::npos);
    EXPECT_TRUE(ui::find_tooltip({}, 1).ends_with(L"\n1 library could not be read"));
    // A problem and a library count can appear together; the count then comes last, on its own
    // line.
    EXPECT_TRUE(ui::find_tooltip(ui::parse_find_query(L"= x"), 2)
                    .ends_with(L"(decimal such as -5, hexadecimal such as &H8000)\n2 libraries could not be read"));
}

}  // namespace
}  // namespace tessaline::test
