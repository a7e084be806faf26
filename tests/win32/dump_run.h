#pragma once
// Runs the build's tessaline-dump.exe, as the tests of the programs do, or another program.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "platform/win32/unique_resource.h"
#include "tests/win32/build_paths.h"

namespace tessaline::test {

struct DumpRun {
    DWORD exit_code = 0;
    std::string out;
    std::string err;
};

inline std::string read_all(HANDLE pipe) {
    std::string text;
    char buffer[4096];
    DWORD got = 0;
    while (ReadFile(pipe, buffer, sizeof buffer, &got, nullptr) && got > 0) text.append(buffer, got);
    return text;
}

// Runs the program with the arguments, its stdout and stderr captured.
inline DumpRun run_program(const std::wstring& program, const std::wstring& arguments) {
    SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
    platform::win32::UniqueHandle out_read, out_write, err_read, err_write;
    DumpRun run;
    if (!CreatePipe(out_read.put(), out_write.put(), &inherit, 0) ||
        !CreatePipe(err_read.put(), err_write.put(), &inherit, 0)) {
        ADD_FAILURE() << "CreatePipe";
        return run;
    }
    SetHandleInformation(out_read.get(), HANDLE_FLAG_INHERIT, 0);
    SetHandleInformation(err_read.get(), HANDLE_FLAG_INHERIT, 0);
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out_write.get();
    startup.hStdError = err_write.get();
    std::wstring command = L"\"" + program + L"\" " + arguments;
    PROCESS_INFORMATION process{};
    const BOOL started = CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                        nullptr, &startup, &process);
    out_write.reset();
    err_write.reset();
    if (started) {
        const platform::win32::UniqueHandle ended(process.hProcess), thread(process.hThread);
        run.out = read_all(out_read.get());  // stderr holds at most a line or two: it cannot fill its pipe
        run.err = read_all(err_read.get());
        WaitForSingleObject(ended.get(), INFINITE);
        GetExitCodeProcess(ended.get(), &run.exit_code);
    } else {
        ADD_FAILURE() << "CreateProcess " << GetLastError();
    }
    return run;
}

// Runs tessaline-dump.exe with the arguments.
inline DumpRun run_dump(const std::wstring& arguments) {
    return run_program(programs_folder() + L"\\tessaline-dump.exe", arguments);
}

}  // namespace tessaline::test
