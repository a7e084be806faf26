/*
 * Answers registry queries by passing them to the ANSI functions of Win32 and converting handles
 * and texts on the way. A KeyHandle is either the constant classes_root or an HKEY cast to that
 * type. The queries return the system's status code unchanged and write their output only on
 * success, so a caller must look at the status first. A key from open_key stays open until it is
 * passed to close_key.
 */
#include "platform/win32/registry_win32.h"

#include <windows.h>

#include <string>

namespace tessaline::platform::win32 {
namespace {

HKEY to_hkey(KeyHandle key) {
    return key == classes_root ? HKEY_CLASSES_ROOT : reinterpret_cast<HKEY>(key);
}

// The registry's 8-bit texts are in the ANSI code page; they become Unicode here, once.
Text from_ansi(const char* bytes, int size) {
    if (size <= 0) return {};
    // The first call only measures, as a double-byte code page gives fewer characters than bytes.
    // With an explicit size no terminator is needed, and nulls within the text are kept.
    const int n = MultiByteToWideChar(CP_ACP, 0, bytes, size, nullptr, 0);
    std::wstring text(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_ACP, 0, bytes, size, text.data(), n);
    return text;
}

std::string to_ansi(const Text& text) {
    if (text.empty()) return {};
    const int size = static_cast<int>(text.size());
    // A character that the code page lacks is replaced, so from_ansi need not give the same text
    // back.
    const int n = WideCharToMultiByte(CP_ACP, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_ACP, 0, text.data(), size, bytes.data(), n, nullptr, nullptr);
    return bytes;
}

}  // namespace

Status Win32Registry::open_key(KeyHandle parent, const Text& path, KeyHandle& opened) {
    HKEY key = nullptr;
    const auto ansi = to_ansi(path);
    const LONG status = RegOpenKeyExA(to_hkey(parent), ansi.c_str(), 0, KEY_READ, &key);
    if (status == ERROR_SUCCESS) opened = reinterpret_cast<KeyHandle>(key);
    return status;
}

Status Win32Registry::enumerate_subkey(KeyHandle key, std::uint32_t index, Text& name) {
    char buffer[name_buffer_chars];
    // Goes in as the buffer's size and comes back as the name's length without its null, which is
    // the count from_ansi needs. An index past the last subkey gives ERROR_NO_MORE_ITEMS, which
    // ends a caller's walk.
    DWORD length = name_buffer_chars;
    FILETIME written;
    const LONG status =
        RegEnumKeyExA(to_hkey(key), index, buffer, &length, nullptr, nullptr, nullptr, &written);
    if (status == ERROR_SUCCESS) name = from_ansi(buffer, static_cast<int>(length));
    return status;
}

Status Win32Registry::read_default(KeyHandle key, Text& data) {
    BYTE buffer[value_buffer_bytes];
    DWORD size = value_buffer_bytes;
    DWORD type = 0;
    // The empty name asks for the key's default value. The size that comes back includes a stored
    // terminating null, and from_ansi keeps it in the text.
    const LONG status = RegQueryValueExA(to_hkey(key), "", nullptr, &type, buffer, &size);
    if (status == ERROR_SUCCESS)
        data = from_ansi(reinterpret_cast<const char*>(buffer),
                         static_cast<int>(size < value_buffer_bytes ? size : value_buffer_bytes));
    return status;
}

Status Win32Registry::count_subkeys(KeyHandle key, std::uint32_t& count) {
    DWORD subkeys = 0;
    const LONG status = RegQueryInfoKeyA(to_hkey(key), nullptr, nullptr, nullptr, &subkeys, nullptr,
                                         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (status == ERROR_SUCCESS) count = subkeys;
    return status;
}

void Win32Registry::close_key(KeyHandle key) {
    // The root is a predefined handle that open_key did not open, so it is left alone.
    if (key != classes_root) RegCloseKey(to_hkey(key));
}

}  // namespace tessaline::platform::win32
