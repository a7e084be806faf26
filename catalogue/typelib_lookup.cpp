#include "catalogue/typelib_lookup.h"

#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "catalogue/for_each_subkey.h"
#include "catalogue/registry_scan.h"
#include "catalogue/scoped_key.h"

namespace tessaline::catalogue {
namespace {

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

int digit_value(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return 99;
}

// A run of digits of that base with an optional sign, blanks around it allowed, within the
// 16-bit signed range; -1 for anything else.
std::int16_t parse_number(const Text& text, int base) {
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n && is_blank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == L'+' || text[i] == L'-')) negative = text[i++] == L'-';
    const std::size_t digits_start = i;
    long value = 0;
    constexpr long limit = std::numeric_limits<std::int16_t>::max() + 1L;
    while (i < n && digit_value(text[i]) < base) {
        value = value * base + digit_value(text[i]);
        if (value > limit) return -1;  // out of range however it goes on
        ++i;
    }
    if (i == digits_start) return -1;
    while (i < n && is_blank(text[i])) ++i;
    if (i != n) return -1;
    if (negative) value = -value;
    if (value > std::numeric_limits<std::int16_t>::max()) return -1;
    return static_cast<std::int16_t>(value);
}

Version parse_in_base(const Text& text, int base) {
    const auto dot = text.find(L'.');
    if (dot == Text::npos) return {parse_number(text, base), -1};
    return {parse_number(text.substr(0, dot), base), parse_number(text.substr(dot + 1), base)};
}

Text hex_number(std::int16_t number) {
    const int magnitude = number < 0 ? -number : number;
    Text digits;
    for (int rest = magnitude;; rest /= 16) {
        digits.insert(digits.begin(), L"0123456789abcdef"[rest % 16]);
        if (rest < 16) break;
    }
    return number < 0 ? L"-" + digits : digits;
}

// The key names the exact step tries: the hexadecimal spelling that registration writes
// (1.10 is registered as "1.a"), then the decimal one of a key written by hand.
std::vector<Text> version_spellings(Version version) {
    std::vector<Text> spellings = {hex_number(version.major) + L"." + hex_number(version.minor)};
    const Text decimal = std::to_wstring(version.major) + L"." + std::to_wstring(version.minor);
    if (decimal != spellings.front()) spellings.push_back(decimal);
    return spellings;
}

bool newer(Version a, Version b) {
    return a.major > b.major || (a.major == b.major && a.minor > b.minor);
}

// The file of TypeLib\<identifier>\<version>\0\<platform> for the first platform whose
// entry opens and can be read; none when no entry can be read.
std::optional<Text> read_entry(platform::RegistrySource& registry, const Text& identifier,
                               const Text& version, std::span<const Text> platforms) {
    const Text locale_key = L"TypeLib\\" + identifier + L"\\" + version + L"\\0\\";
    for (const auto& platform : platforms) {
        ValueRead file = read_default_value(registry, platform::classes_root, locale_key + platform);
        if (file.ok) return std::move(file.text);
    }
    return std::nullopt;
}

}  // namespace

Version parse_version(const Text& text) { return parse_in_base(text, 10); }

std::span<const Text> typelib_platforms() {
    static const Text platforms[] = {L"win64", L"win32"};
    // A 64-bit build reads win64 first and falls back to win32; a 32-bit build win32 alone.
    const std::span<const Text> all(platforms);
    return sizeof(void*) == 8 ? all : all.subspan(1);
}

Text find_typelib_file(platform::RegistrySource& registry, const Text& identifier, Version version,
                       std::span<const Text> platforms) {
    for (const auto& spelling : version_spellings(version))
        if (auto exact = read_entry(registry, identifier, spelling, platforms)) return *exact;

    const ScopedKey library(registry, platform::classes_root, L"TypeLib\\" + identifier);
    if (!library.is_open()) return {};
    // The highest version whose entry can be read, whatever the enumeration order: a newer
    // version without a readable entry does not shut out an older one. Key names are
    // hexadecimal, as registration writes them, so "1.a" ranks above "1.9".
    Version best;  // (-1, -1): a name that is no version is never taken
    Text result;
    for_each_subkey(registry, library.handle(), [&](const Text& name) {
        const Version candidate = parse_in_base(name, 16);
        if (!newer(candidate, best)) return;
        if (auto file = read_entry(registry, identifier, name, platforms)) {
            best = candidate;
            result = std::move(*file);
        }
    });
    return result;
}

}  // namespace tessaline::catalogue
