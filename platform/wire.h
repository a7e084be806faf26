#pragma once
// Values as bytes between two processes of this program: the type-library helper's
// requests and answers, the indexer's classes and rows. Both sides are the same program,
// so values travel in its own byte order and its own wchar_t; what is read is
// bounds-checked all the same, and short or garbled bytes are the component's failure.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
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
    }
    void text(const Text& t) {
        value(static_cast<std::uint32_t>(t.size()));
        const auto at = bytes_.size();
        bytes_.resize(at + t.size() * sizeof(wchar_t));
        if (!t.empty()) std::memcpy(bytes_.data() + at, t.data(), t.size() * sizeof(wchar_t));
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
    explicit Reader(const std::string& bytes) : bytes_(bytes) {}
    template <typename T>
    T value() {
        T v;
        need(sizeof v);
        std::memcpy(&v, bytes_.data() + at_, sizeof v);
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
    const std::string& bytes_;
    std::size_t at_ = 0;
};

}  // namespace tessaline::platform
