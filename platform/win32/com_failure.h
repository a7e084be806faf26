/*
 * Turns a failed HRESULT into a thrown ComponentFailure whose text names the call and its code.
 */
#pragma once
// Where an HRESULT becomes the core's failure, once.
#include <windows.h>

#include <cstdio>
#include <string>

#include "platform/failure.h"

namespace tessaline::platform::win32 {

[[noreturn]] inline void fail(const char* what, HRESULT hr) {
    // Ten characters and the NUL fit: E_FAIL gives 0x80004005.
    char code[16];
    std::snprintf(code, sizeof code, "0x%08lX", static_cast<unsigned long>(hr));
    throw ComponentFailure(std::string(what) + " failed: " + code);
}

[[noreturn]] inline void fail(const char* what) { throw ComponentFailure(what); }

inline void check(HRESULT hr, const char* what) {
    // S_FALSE passes: only negative codes throw.
    if (FAILED(hr)) fail(what, hr);
}

}  // namespace tessaline::platform::win32
