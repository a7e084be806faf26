#pragma once
// The registry operations through which the catalogue reads HKEY_CLASSES_ROOT.
// Every operation reports failure by a non-zero status code (a Win32 code on Windows),
// which the core compares with zero, and with error_more_data where that matters.
#include <cstdint>

#include "platform/text.h"

namespace tessaline::platform {

// An open key of a source; opaque to the core. classes_root stands for HKEY_CLASSES_ROOT.
using KeyHandle = std::uintptr_t;
inline constexpr KeyHandle classes_root = 0;

using Status = long;
inline constexpr Status status_ok = 0;
inline constexpr Status error_file_not_found = 2;
inline constexpr Status error_more_data = 234;
inline constexpr Status error_no_more_items = 259;

// Names fit a buffer of this many characters with their NUL; values this many bytes.
inline constexpr std::size_t name_buffer_chars = 256;
inline constexpr std::size_t value_buffer_bytes = 256;

class RegistrySource {
public:
    virtual ~RegistrySource() = default;

    // Opens path (parts joined by backslashes; empty: a second handle to parent) for reading.
    virtual Status open_key(KeyHandle parent, const Text& path, KeyHandle& opened) = 0;

    // The name of the subkey at index. A name of name_buffer_chars characters or more
    // answers error_more_data; past the last subkey error_no_more_items.
    virtual Status enumerate_subkey(KeyHandle key, std::uint32_t index, Text& name) = 0;

    // The data of the key's unnamed value as the read returned them, one character a byte
    // (converted from the ANSI code page on Windows), whatever the value's type. Data that
    // do not fit value_buffer_bytes answer error_more_data; data is then left unchanged.
    virtual Status read_default(KeyHandle key, Text& data) = 0;

    virtual void close_key(KeyHandle key) = 0;

    // How many subkeys the key has now: for a progress display, never for the enumeration,
    // which ends where the keys do.
    virtual Status count_subkeys(KeyHandle key, std::uint32_t& count) = 0;
};

}  // namespace tessaline::platform
