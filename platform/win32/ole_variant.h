#pragma once
// Conversions between oleaut32's VARIANT and the core's Variant.
#include <windows.h>
#include <oleauto.h>

#include "platform/variant.h"

namespace tessaline::platform::win32 {

// Move-only owner of one VARIANT, cleared once.
class OleVariant {
public:
    OleVariant() { VariantInit(&v_); }
    OleVariant(OleVariant&& other) noexcept : v_(other.v_) { VariantInit(&other.v_); }
    OleVariant& operator=(OleVariant&& other) noexcept {
        if (this != &other) {
            VariantClear(&v_);
            v_ = other.v_;
            VariantInit(&other.v_);
        }
        return *this;
    }
    OleVariant(const OleVariant&) = delete;
    OleVariant& operator=(const OleVariant&) = delete;
    ~OleVariant() { VariantClear(&v_); }

    VARIANT& get() { return v_; }
    const VARIANT& get() const { return v_; }

private:
    VARIANT v_;
};

// The core's form of a value read from a type library: integers, Booleans (-1 or 0),
// errors and scaled currency in `integer`; reals, dates and decimals in `real`; strings in
// `text`, and the exact digits of a decimal that no Double holds. A value of any other kind
// keeps only its type.
Variant from_ole(const VARIANT& value);

// The VARIANT for a core value of a scalar kind (empty, null, numbers, Boolean, error,
// currency, date, decimal, string). Throws ComponentFailure for any other kind.
OleVariant to_ole(const Variant& value);

}  // namespace tessaline::platform::win32
