#include "platform/win32/registered_library.h"

#include <cstdio>
#include <cwchar>
#include <optional>

#include "platform/win32/unique_resource.h"

namespace tessaline::platform::win32 {
namespace {

using UniqueKey = Unique<RegistryKeyTraits>;

struct Version {
    int major = 0, minor = 0;
};

// A version key name as the system writes it, "hex.hex"; anything else the loader reads
// with sscanf("%x.%x"), whose answer for odd names this does not guess.
std::optional<Version> plain_version(const char* name) {
    Version v;
    int* part = &v.major;
    int digits = 0;
    for (const char* c = name;; ++c) {
        int digit = -1;
        if (*c >= '0' && *c <= '9') digit = *c - '0';
        else if (*c >= 'a' && *c <= 'f') digit = *c - 'a' + 10;
        else if (*c >= 'A' && *c <= 'F') digit = *c - 'A' + 10;
        if (digit >= 0) {
            if (++digits > 4) return std::nullopt;
            *part = *part * 16 + digit;
        } else if (*c == '.' && part == &v.major && digits > 0) {
            part = &v.minor;
            digits = 0;
        } else if (*c == '\0' && part == &v.minor && digits > 0) {
            return v;
        } else {
            return std::nullopt;
        }
    }
}

// The version key the loader takes for the version asked: the same major and the asked
// minor, or else the highest minor. Wine's loaders differ on whether a lower minor will do:
// where the two rules disagree the answer is unclear.
struct Choice {
    bool unclear = false;
    std::optional<Version> version;
};

Choice choose_version(HKEY library, WORD major, WORD minor) {
    const bool any = major == 0xFFFF && minor == 0xFFFF;
    int best_major = -1, best_minor = -1, best_minor_at_least = -1;
    for (DWORD i = 0;; ++i) {
        // The loader's own buffer: a longer name ends its walk.
        char name[16];
        DWORD length = sizeof name;
        if (RegEnumKeyExA(library, i, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const auto v = plain_version(name);
        if (!v) return {true, std::nullopt};
        if (any) {
            if (v->major > best_major) best_major = v->major;
            if (v->minor > best_minor) best_minor = v->minor;
            best_minor_at_least = best_minor;
        } else if (v->major == major) {
            best_major = v->major;
            if (v->minor == minor) {
                best_minor = best_minor_at_least = v->minor;
                break;
            }
            if (minor != 0xFFFF && v->minor > best_minor) best_minor = v->minor;
            if (minor != 0xFFFF && v->minor >= minor && v->minor > best_minor_at_least)
                best_minor_at_least = v->minor;
        }
    }
    if (best_minor != best_minor_at_least) return {true, std::nullopt};
    if (any && best_major >= 0 && best_minor >= 0) return {false, Version{best_major, best_minor}};
    if (best_major == major && best_minor >= 0) return {false, Version{best_major, best_minor}};
    return {};
}

const wchar_t* system_name(SYSKIND syskind) {
    switch (syskind) {
        case SYS_WIN16: return L"win16";
        case SYS_WIN32: return L"win32";
        case SYS_WIN64: return L"win64";
        default: return nullptr;
    }
}

}  // namespace

Registration registered_library(const GUID& library, WORD major, WORD minor, LCID lcid, SYSKIND syskind) {
    wchar_t key[80] = L"Typelib\\";
    if (StringFromGUID2(library, key + 8, 40) == 0) return {Registration::unclear, {}};
    HKEY opened = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
    const UniqueKey versions(opened);
    const auto choice = choose_version(versions.get(), major, minor);
    if (choice.unclear) return {Registration::unclear, {}};
    if (!choice.version) return {};
    std::swprintf(key + std::wcslen(key), 20, L"\\%x.%x", choice.version->major, choice.version->minor);
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key, 0, KEY_READ, &opened) != ERROR_SUCCESS) return {};
    const UniqueKey version(opened);
    const wchar_t* system = system_name(syskind);
    if (!system) return {};
    // The locale asked, then its SUBLANGID (as the loader has it), then 0.
    LCID locales[3] = {lcid, SUBLANGID(lcid), 0};
    const int tries = lcid == 0 ? 1 : SUBLANGID(lcid) == 0 ? 2 : 3;
    for (int t = 0; t < tries; ++t) {
        wchar_t subkey[32];
        std::swprintf(subkey, 32, L"%lx\\%ls", static_cast<unsigned long>(locales[t]), system);
        wchar_t path[MAX_PATH + 1]{};
        LONG bytes = MAX_PATH * sizeof(wchar_t);
        if (RegQueryValueW(version.get(), subkey, path, &bytes) != ERROR_SUCCESS) continue;
        // The loader copies the path up to its end, which must lie within its buffer.
        if (std::wmemchr(path, L'\0', MAX_PATH) == nullptr) return {Registration::unclear, {}};
        return {Registration::found, Text(path)};
    }
    return {};
}

}  // namespace tessaline::platform::win32
