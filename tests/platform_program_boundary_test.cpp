/*
 * Checks what run_program makes of a program's body: its own status when it returns, or status 1
 * and a line with the program's name when it throws, even something that is no exception. Each
 * case writes to its own temporary file, which is read back and compared.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>

#include "platform/failure.h"
#include "platform/program_boundary.h"

namespace tessaline {
namespace {

// Rewinds first, because the file position stands at the end of what was just written. The
// character is kept as an int so that EOF stays distinct from a byte 0xff.
std::string written(std::FILE* file) {
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
    return text;
}

// Whatever reaches a program's main ends it with status 1 and one line on stderr; a body
// that returns gives its own status and writes nothing.
TEST(ProgramBoundary, AFailureBecomesStatusOneAndALine) {
    struct Case {
        const char* note;
        std::function<int()> body;
        int status;
        std::string errors;
    };
    const Case cases[] = {
        {"a status", [] { return 3; }, 3, ""},
        {"a runtime error", []() -> int { throw std::runtime_error("out of paper"); }, 1,
         "tool: out of paper\n"},
        {"the component's failure", []() -> int { throw platform::ComponentFailure("no library"); },
         1, "tool: no library\n"},
        {"an allocation", []() -> int { throw std::bad_alloc(); }, 1, "tool: std::bad_alloc\n"},
        {"not an exception", []() -> int { throw 42; }, 1, "tool: an unknown failure\n"},
    };
    for (const auto& c : cases) {
        // A fresh file per case keeps one case's line out of the next; closing it also removes it.
        std::FILE* errors = std::tmpfile();
        ASSERT_NE(errors, nullptr);
        EXPECT_EQ(platform::run_program("tool", c.body, errors), c.status) << c.note;
        EXPECT_EQ(written(errors), c.errors) << c.note;
        std::fclose(errors);
    }
}

}  // namespace
}  // namespace tessaline
