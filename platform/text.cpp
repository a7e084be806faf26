/*
 * Folds, compares and converts texts with fixed arithmetic on character codes, so no result
 * depends on a locale or on state kept between calls. Both comparisons go through the
 * single-character fold and copy neither text. The UTF-8 pair works on whole code points, joining
 * and splitting surrogate pairs where wchar_t has two bytes.
 */
#include "platform/text.h"

#include <algorithm>

namespace tessaline {

wchar_t fold_upper(wchar_t c) {
    if (c >= L'a' && c <= L'z') return static_cast<wchar_t>(c - 0x20);
    if (c < 0xE0) return c;
    // 0xF7 is the division sign amid the letters; subtracting 0x20 would make it the
    // multiplication sign, 0xD7.
    if (c <= 0xFE) return c == 0xF7 ? c : static_cast<wchar_t>(c - 0x20);
    if (c == 0xFF) return 0x178;
    // Final sigma, 0x3C2, stays as it is: no capital stands at 0x3A2.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 0x50);
    return c;
}

Text fold_upper(const Text& text) {
    Text folded(text);
    for (auto& c : folded) c = fold_upper(c);
    return folded;
}

bool text_less(const Text& a, const Text& b) {
    const auto n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const auto fa = fold_upper(a[i]);
        const auto fb = fold_upper(b[i]);
        if (fa != fb) return fa < fb;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Keeps the order total: "A" and "a" fold alike, yet "A" comes first, so a sorted container
    // holds both.
    return a < b;
}

bool equal_ignoring_case(const Text& a, const Text& b) {
    // The sizes must match first, because std::equal reads as many characters of b as a has.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return fold_upper(x) == fold_upper(y); });
}

std::string to_utf8(const Text& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        auto cp = static_cast<std::uint32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
                const auto low = static_cast<std::uint32_t>(text[i + 1]);
                if (low >= 0xDC00 && low < 0xE000) {
                    // For example, 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600.
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                    ++i;
                }
            }
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

Text from_utf8(const std::string& bytes) {
    Text out;
    for (std::size_t i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        std::uint32_t cp = b;
        std::size_t extra = 0;
        // Tested from the highest lead byte down, since 0xF0 would pass the lower tests too.
        if (b >= 0xF0) { cp = b & 0x07; extra = 3; }
        else if (b >= 0xE0) { cp = b & 0x0F; extra = 2; }
        else if (b >= 0xC0) { cp = b & 0x1F; extra = 1; }
        ++i;
        // Each further byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC. A sequence cut off by
        // the end yields what was gathered.
        for (std::size_t k = 0; k < extra && i < bytes.size(); ++k, ++i)
            cp = (cp << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3F);
        if (sizeof(wchar_t) == 2 && cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (cp >> 10));
            out += static_cast<wchar_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<wchar_t>(cp);
        }
    }
    return out;
}

}  // namespace tessaline
