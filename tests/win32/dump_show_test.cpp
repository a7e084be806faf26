// tessaline-dump show on the prefix's own scrrun.dll and vbscript.dll, through the real
// program.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/unique_resource.h"
#include "tests/win32/build_paths.h"

namespace {

using tessaline::platform::win32::UniqueHandle;

struct Run {
    DWORD exit_code = 0;
    std::string out;
};

// Runs tessaline-dump with the arguments and collects its standard output.
Run run_dump(const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    UniqueHandle read_end, write_end;
    EXPECT_TRUE(CreatePipe(read_end.put(), write_end.put(), &inherit, 0));
    SetHandleInformation(read_end.get(), HANDLE_FLAG_INHERIT, 0);

    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdOutput = write_end.get();
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    std::wstring command = L"\"" + tessaline::test::programs_folder() + L"\\tessaline-dump.exe\" " + arguments;
    PROCESS_INFORMATION process{};
    Run run;
    const bool started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    write_end.reset();
    EXPECT_TRUE(started) << GetLastError();
    if (started) {
        const UniqueHandle ended(process.hProcess), thread(process.hThread);
        char buffer[4096];
        DWORD got = 0;
        while (ReadFile(read_end.get(), buffer, sizeof(buffer), &got, nullptr) && got > 0)
            run.out.append(buffer, got);
        WaitForSingleObject(ended.get(), 60000);
        GetExitCodeProcess(ended.get(), &run.exit_code);
    }
    return run;
}

// Each row carries its clip text and offered class from the window's own click handling.
TEST(DumpShowProgram, DictionaryWithClips) {
    const auto run = run_dump(L"show Scripting.Dictionary --clips");
    EXPECT_EQ(run.exit_code, 0u);
    const char* const lines[] = {
        "ProgID:\tScripting.Dictionary\n",
        "\nProperty\tType\tKind\tDescription\n",
        "\nCount\tLong\tGet\t\t.Count\tLong\n",
        "\nMethod\tDeclaration\tDescription\n",
        "\nExists\tFunction Exists (Key As Variant) As Boolean\t\t.Exists (Key As Variant)\tBoolean\n",
        "\nRemoveAll\tSub RemoveAll ()\t\t.RemoveAll ()\t\n",
    };
    for (const auto* line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// vbscript.dll holds three libraries and RegExp names no TypeLib: the first that declares
// the class is read, and the file line says which.
TEST(DumpShowProgram, RegExpFromAFurtherLibraryOfItsServer) {
    const auto run = run_dump(L"show VBScript.RegExp");
    EXPECT_EQ(run.exit_code, 0u);
    const char* const lines[] = {
        "File:\tC:\\windows\\system32\\vbscript.dll\\2\n",
        "\nPattern\tString\tGet, Let\t\n",
        "\nTest\tFunction Test (sourceString As String) As Boolean\t\n",
    };
    for (const auto* line : lines) EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// scrrun's enums as a script's Const lines: in the list's order, without the list's
// hexadecimal suffix, with the dump's line ends; the class box changes nothing here.
TEST(DumpShowProgram, DictionaryConstantsAsScriptLines) {
    const auto run = run_dump(L"constants Scripting.Dictionary");
    EXPECT_EQ(run.exit_code, 0u);
    for (const char* line : {"Const Alias = 1024\n", "\nConst ForAppending = 8\n", "\nConst TristateTrue = -1\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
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
