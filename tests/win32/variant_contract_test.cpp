#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/win32/variant_win32.h"
#include "tests/support/variant_cases.h"
#include "tests/win32/dump_run.h"

namespace tessaline {
namespace {

using test::text_or_failure;

// Texts that follow the user's locale are only held to being there (or failing) alike.
TEST(VariantContract, OleVariantsMeetTheTable) {
    platform::win32::OleVariants variants;
    for (const auto& c : test::variant_cases()) {
        EXPECT_EQ(variants.type_name(c.value), c.type_name) << c.note;
        const auto text = text_or_failure([&] { return variants.text(c.value); });
        if (c.text_follows_locale)
            EXPECT_EQ(text.has_value(), c.text.has_value()) << c.note;
        else
            EXPECT_EQ(text, c.text) << c.note;
        EXPECT_EQ(variants.compare(c.value, 0), c.versus_zero) << c.note;
        EXPECT_EQ(variants.compare(c.value, 15), c.versus_fifteen) << c.note;
        EXPECT_EQ(variants.hex_text(c.value), c.hex) << c.note;
        EXPECT_EQ(variants.literal(c.value), c.literal) << c.note;
    }
}

// A number's exact value in a form that CStr writes without rounding: the magnitude as
// (high * 2^26 + low) / 2^exponent, both parts below 2^27, the sign in front.
constexpr const char* exact_function =
    "Function Exact(x)\r\n"
    "  Dim v, e, s, high\r\n"
    "  If VarType(x) = vbString Then Exact = \"String \" & x : Exit Function\r\n"
    "  If VarType(x) = vbBoolean Then Exact = CStr(x) : Exit Function\r\n"
    "  v = CDbl(x) : e = 0 : s = \"\"\r\n"
    "  If v < 0 Then s = \"-\" : v = -v\r\n"
    "  Do While v <> Int(v) : v = v * 2 : e = e + 1 : Loop\r\n"
    "  Do While v >= 9007199254740992 : v = v / 2 : e = e - 1 : Loop\r\n"
    "  high = Int(v / 67108864)\r\n"
    "  Exact = s & CStr(high) & \" \" & CStr(v - high * 67108864) & \" \" & CStr(e)\r\n"
    "End Function\r\n";

std::string exact_text(double value) {
    double v = std::fabs(value);
    int exponent = 0;
    while (v != std::floor(v)) {
        v *= 2;
        ++exponent;
    }
    while (v >= 9007199254740992.0) {
        v /= 2;
        --exponent;
    }
    const double high = std::floor(v / 67108864);
    return (value < 0 ? "-" : "") + std::to_string(static_cast<long long>(high)) + " " +
           std::to_string(static_cast<long long>(v - high * 67108864)) + " " +
           std::to_string(exponent);
}

// What Exact writes for the value the literal was made of.
std::string exact_text(const platform::Variant& value) {
    using namespace platform;
    switch (value.type) {
        case vt_bstr: return "String " + to_utf8(value.text);
        case vt_bool: return value.integer ? "True" : "False";
        case vt_ui8: return exact_text(static_cast<double>(static_cast<std::uint64_t>(value.integer)));
        case vt_cy: return exact_text(static_cast<double>(value.integer) / 10000);
        case vt_r4: return exact_text(static_cast<double>(static_cast<float>(value.real)));
        case vt_r8: case vt_decimal: case vt_date: return exact_text(value.real);
        default: return exact_text(static_cast<double>(value.integer));
    }
}

// Wine's VBScript is the judge: one script declares every literal of the table as a Const
// and writes back the exact value it read. A literal that does not compile stops the
// whole script, which then never writes its last line.
TEST(VariantContract, VBScriptReadsEachLiteralBackAsTheSameValue) {
    std::string script = exact_function;
    std::vector<const test::VariantCase*> cases;
    for (const auto& c : test::variant_cases()) {
        if (!c.literal) continue;
        const auto name = "C" + std::to_string(cases.size());
        script += "Const " + name + " = " + to_utf8(*c.literal) + "\r\n";
        script += "WScript.Echo Exact(" + name + ")\r\n";
        cases.push_back(&c);
    }
    script += "WScript.Echo \"end\"\r\n";
    // Scripts are read in the ANSI code page: the table's literals are ASCII.
    const auto path = std::filesystem::temp_directory_path() / "tessaline_literals.vbs";
    std::ofstream(path, std::ios::binary) << script;
    wchar_t system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    const auto run = test::run_program(std::wstring(system) + L"\\cscript.exe",
                                       L"//nologo \"" + path.wstring() + L"\"");
    std::filesystem::remove(path);

    std::vector<std::string> lines;
    std::istringstream out(run.out);
    for (std::string line; std::getline(out, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    ASSERT_EQ(lines.size(), cases.size() + 1) << run.out << run.err;
    EXPECT_EQ(lines.back(), "end");
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(lines[i], exact_text(cases[i]->value))
            << cases[i]->note << ": " << to_utf8(*cases[i]->literal);
}

}  // namespace
}  // namespace tessaline
