#pragma once
// Move-only owner of one BSTR.
#include <windows.h>
#include <oleauto.h>

#include <utility>

#include "platform/text.h"

namespace tessaline::platform::win32 {

class Bstr {
public:
    Bstr() = default;
    explicit Bstr(const Text& text)
        : b_(SysAllocStringLen(text.data(), static_cast<UINT>(text.size()))) {}
    Bstr(Bstr&& other) noexcept : b_(std::exchange(other.b_, nullptr)) {}
    Bstr& operator=(Bstr&& other) noexcept {
        if (this != &other) {
            reset();
            b_ = std::exchange(other.b_, nullptr);
        }
        return *this;
    }
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    ~Bstr() { reset(); }

    BSTR get() const { return b_; }
    // For an out parameter: what it held is freed first.
    BSTR* put() {
        reset();
        return &b_;
    }
    // Hands the string over to a VARIANT or another owner.
    BSTR release() { return std::exchange(b_, nullptr); }
    // The text; a null BSTR is the empty text.
    Text text() const { return b_ ? Text(b_, SysStringLen(b_)) : Text(); }
    void reset() {
        if (b_) SysFreeString(std::exchange(b_, nullptr));
    }

private:
    BSTR b_ = nullptr;
};

}  // namespace tessaline::platform::win32
