#pragma once
// Values as bytes between two processes of this program (the type-library helper's
// requests and answers, the indexer's classes and rows) and in files of its own (the saved
// index). Numbers are little-endian on every machine, which is each build's own order;
// text() is in the program's own wchar_t, for messages, whose two sides are the same
// program; utf16_text() as UTF-16 code units, for files, which another build may read.
// What is read is bounds-checked all the same, and short or garbled bytes are the
// component's failure.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>

#include "platform/failure.h"
#include "platform/text.h"
#include "platform/type_library.h"
#include "platform/variant.h"

namespace tessaline::platform {

class Writer {
public:
    template <typename T>
    void value(T v) {
        const auto at = bytes_.size();
        bytes_.resize(at + sizeof v);
        std::memcpy(bytes_.data() + at, &v, sizeof v);
        if constexpr (std::endian::native == std::endian::big) std::reverse(bytes_.begin() + at, bytes_.end());
    }
    void text(const Text& t) {
        value(static_cast<std::uint32_t>(t.size()));
        const auto at = bytes_.size();
        bytes_.resize(at + t.size() * sizeof(wchar_t));
        if (!t.empty()) std::memcpy(bytes_.data() + at, t.data(), t.size() * sizeof(wchar_t));
    }
    // A 4-byte wchar_t's character beyond U+FFFF becomes the pair UTF-16 writes it as.
    void utf16_text(const Text& t) {
        if constexpr (sizeof(wchar_t) == 2 && std::endian::native == std::endian::little) {
            text(t);
            return;
        }
        std::u16string units;
        units.reserve(t.size());
        for (const wchar_t c : t) {
            const auto code = static_cast<std::uint32_t>(c);
            if (code > 0xFFFF) {
                units.push_back(static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10)));
                units.push_back(static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
            } else {
                units.push_back(static_cast<char16_t>(code));
            }
        }
        value(static_cast<std::uint32_t>(units.size()));
        for (const char16_t unit : units) value(static_cast<std::uint16_t>(unit));
    }
    void flag(bool f) { value(static_cast<std::uint8_t>(f)); }
    void variant(const Variant& v) {
        value(v.type);
        value(v.integer);
        value(v.real);
        text(v.text);
    }
    void type(const TypeDetail& t) {
        value(t.type_code);
        variant(t.sample_value);
        flag(t.named_type.has_value());
        if (t.named_type) text(*t.named_type);
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_;
};

class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}
    template <typename T>
    T value() {
        T v;
        need(sizeof v);
        char little[sizeof v];
        std::memcpy(little, bytes_.data() + at_, sizeof v);
        if constexpr (std::endian::native == std::endian::big) std::reverse(std::begin(little), std::end(little));
        std::memcpy(&v, little, sizeof v);
        at_ += sizeof v;
        return v;
    }
    Text text() {
        const auto size = value<std::uint32_t>();
        need(std::size_t{size} * sizeof(wchar_t));
        Text t(size, L'\0');
        if (size) std::memcpy(t.data(), bytes_.data() + at_, std::size_t{size} * sizeof(wchar_t));
        at_ += std::size_t{size} * sizeof(wchar_t);
        return t;
    }
    // A pair of UTF-16 surrogates becomes one character where wchar_t has 4 bytes; a high
    // surrogate followed by no low one there is a garbled text.
    Text utf16_text() {
        if constexpr (sizeof(wchar_t) == 2 && std::endian::native == std::endian::little) return text();
        const std::size_t units = count(2);
        Text t;
        t.reserve(units);
        for (std::size_t i = 0; i < units; ++i) {
            std::uint32_t unit = value<std::uint16_t>();
            if constexpr (sizeof(wchar_t) > 2) {
                if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < units) {
                    const std::uint32_t low = value<std::uint16_t>();
                    ++i;
                    if (low < 0xDC00 || low > 0xDFFF) throw ComponentFailure("a text's surrogate pair is garbled");
                    unit = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
                }
            }
            t.push_back(static_cast<wchar_t>(unit));
        }
        return t;
    }
    bool flag() { return value<std::uint8_t>() != 0; }
    // A count of entries of at least `smallest` bytes each: no more than the bytes left hold.
    std::size_t count(std::size_t smallest) {
        const auto n = value<std::uint32_t>();
        need(std::size_t{n} * smallest);
        return n;
    }
    Variant variant() {
        Variant v;
        v.type = value<std::uint16_t>();
        v.integer = value<std::int64_t>();
        v.real = value<double>();
        v.text = text();
        return v;
    }
    TypeDetail type() {
        TypeDetail t;
        t.type_code = value<std::uint32_t>();
        t.sample_value = variant();
        if (flag()) t.named_type = text();
        return t;
    }
    void end() const {
        if (at_ != bytes_.size()) throw ComponentFailure("the message has bytes left over");
    }

private:
    void need(std::size_t n) const {
        if (n > bytes_.size() - at_) throw ComponentFailure("the message is cut short");
    }
    std::string_view bytes_;
    std::size_t at_ = 0;
};

}  // namespace tessaline::platform
