#pragma once
// The end of a program's main: a failure that reaches it is written to `errors` as
// "<program>: <what>" and ends the program with status 1, instead of an abort.
#include <cstdio>
#include <exception>

namespace tessaline::platform {

template <typename Body>
int run_program(const char* program, Body&& body, std::FILE* errors = stderr) noexcept {
    try {
        return body();
    } catch (const std::exception& failure) {
        std::fprintf(errors, "%s: %s\n", program, failure.what());
    } catch (...) {
        std::fprintf(errors, "%s: an unknown failure\n", program);
    }
    std::fflush(errors);
    return 1;
}

}  // namespace tessaline::platform
