#pragma once
// Move-only owner of one COM interface reference: a copy would release twice.
#include <unknwn.h>

#include <utility>

namespace tessaline::platform::win32 {

template <typename T>
class ComPtr {
public:
    ComPtr() = default;
    // Takes over a reference the caller already owns.
    explicit ComPtr(T* adopted) : p_(adopted) {}
    ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            p_ = std::exchange(other.p_, nullptr);
        }
        return *this;
    }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ~ComPtr() { reset(); }

    T* get() const { return p_; }
    T* operator->() const { return p_; }
    explicit operator bool() const { return p_ != nullptr; }

    // For an out parameter: what it held is released first.
    T** put() {
        reset();
        return &p_;
    }
    // A second, separately owned reference to the same object.
    ComPtr share() const {
        if (p_) p_->AddRef();
        return ComPtr(p_);
    }
    void reset() {
        if (p_) std::exchange(p_, nullptr)->Release();
    }

private:
    T* p_ = nullptr;
};

}  // namespace tessaline::platform::win32
