// tessaline-dump show on the prefix's own scrrun.dll and vbscript.dll, through the real
// program.
#include <windows.h>

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "tests/win32/dump_run.h"

namespace {

using tessaline::test::DumpRun;
using tessaline::test::run_dump;

// The dump ended well and its output holds each of the lines.
void expect_lines(const DumpRun& run, std::initializer_list<const char*> lines) {
    EXPECT_EQ(run.exit_code, 0u);
    for (const char* line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// Each row carries its clip text and offered class from the window's own click handling.
TEST(DumpShowProgram, DictionaryWithClips) {
    expect_lines(run_dump(L"show Scripting.Dictionary --clips"),
                 {
                     "ProgID:\tScripting.Dictionary\n",
                     "\nProperty\tType\tKind\tDescription\n",
                     "\nCount\tLong\tGet\t\t.Count\tLong\n",
                     "\nMethod\tDeclaration\tDescription\n",
                     "\nExists\tFunction Exists (Key As Variant) As Boolean\t\t.Exists (Key As Variant)\tBoolean\n",
                     "\nRemoveAll\tSub RemoveAll ()\t\t.RemoveAll ()\t\n",
                 });
}

// vbscript.dll holds three libraries, and RegExp names no TypeLib: its 1.0 and its 5.5
// library declare the class, and the 5.5 one is read (with Multiline); the file line says
// which. msi.dll's library has no coclass for the Installer, but a dispatch interface whose
// GUID is its CLSID.
TEST(DumpShowProgram, TheServersBestLibraryAndAnInterfaceAsTheClass) {
    expect_lines(run_dump(L"show VBScript.RegExp"),
                 {
                     "File:\tC:\\windows\\system32\\vbscript.dll\\3\n",
                     "\nMultiline\tBoolean\tGet, Let\t\n",
                     "\nTest\tFunction Test (sourceString As String) As Boolean\t\n",
                 });
    expect_lines(run_dump(L"show WindowsInstaller.Installer"),
                 {
                     "File:\tC:\\windows\\system32\\msi.dll\n",
                     "\nUILevel\tMsiUILevel\tGet, Let\t\n",
                 });
}

// Where nothing is shown, the dump says why, from the helper's own words.
TEST(DumpShowProgram, SaysWhyNothingIsShown) {
    const struct {
        const wchar_t* file;
        const char* line;
    } cases[] = {
        {L"C:\\windows\\system32\\no-such.dll",
         "\nNo information available!\tC:\\windows\\system32\\no-such.dll: the file is missing\n"},
        {L"C:\\windows\\system32\\kernel32.dll",
         "\nNo information available!\tC:\\windows\\system32\\kernel32.dll: not a type library\n"},
    };
    for (const auto& c : cases) expect_lines(run_dump(std::wstring(L"library ") + c.file), {c.line});
}

// scrrun's enums as a script's Const lines: in the list's order, without the list's
// hexadecimal suffix, with the dump's line ends; the class box changes nothing here.
TEST(DumpShowProgram, DictionaryConstantsAsScriptLines) {
    const auto run = run_dump(L"constants Scripting.Dictionary");
    expect_lines(run, {"Const Alias = 1024\n", "\nConst ForAppending = 8\n", "\nConst TristateTrue = -1\n"});
    EXPECT_LT(run.out.find("Const BinaryCompare = 0\n"), run.out.find("Const TextCompare = 1\n"));
    EXPECT_EQ(run.out.find("&H"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find('\r'), std::string::npos) << run.out;
    EXPECT_EQ(run_dump(L"constants scripting.dictionary --class Dictionary").out, run.out);
}

TEST(DumpShowProgram, UnknownProgIdOrBadArgumentsExitWithTwo) {
    for (const wchar_t* arguments : {L"show No.Such.Class", L"constants No.Such.Class",
                                     L"constants Scripting.Dictionary --clips", L"constants"}) {
        const auto run = run_dump(arguments);
        EXPECT_EQ(run.exit_code, 2u);
        EXPECT_EQ(run.out, "");
    }
}

}  // namespace
