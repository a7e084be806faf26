/*
 * Ties a GDI handle's life to a C++ object: moves leave null in the source, and null marks a
 * holder with nothing to delete.
 */
#pragma once
#include <windows.h>

#include <utility>

namespace tessaline::platform::win32::shell {

// Owns one GDI object (font, bitmap, brush): deleted once, moved never copied.
template <typename Handle>
class GdiObject {
public:
    GdiObject() = default;
    explicit GdiObject(Handle handle) : handle_(handle) {}
    GdiObject(GdiObject&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    GdiObject& operator=(GdiObject&& other) noexcept {
        // Without this test, a self-move would delete the handle and end up empty.
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    GdiObject(const GdiObject&) = delete;
    GdiObject& operator=(const GdiObject&) = delete;
    ~GdiObject() { reset(); }

    // Ownership stays here: the handle is invalid after reset, destruction or a move assignment
    // into this object.
    Handle get() const { return handle_; }
    void reset() {
        if (handle_) DeleteObject(handle_);
        handle_ = nullptr;
    }

private:
    Handle handle_ = nullptr;
};

}  // namespace tessaline::platform::win32::shell
