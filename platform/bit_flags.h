#pragma once
// Bit operations for an enum class whose values are bits and may be joined. An enum opts in
// next to its definition: template <> inline constexpr bool is_bit_flags<E> = true;
#include <type_traits>

namespace tessaline::platform {

template <typename E>
inline constexpr bool is_bit_flags = false;

template <typename E>
concept BitFlags = std::is_enum_v<E> && is_bit_flags<E>;

template <BitFlags E>
constexpr std::underlying_type_t<E> bits_of(E flags) {
    return static_cast<std::underlying_type_t<E>>(flags);
}

template <BitFlags E>
constexpr E operator|(E a, E b) {
    return static_cast<E>(bits_of(a) | bits_of(b));
}

template <BitFlags E>
constexpr E& operator|=(E& a, E b) {
    return a = a | b;
}

// True when `flags` holds any of `bits`.
template <BitFlags E>
constexpr bool has_any(E flags, E bits) {
    return (bits_of(flags) & bits_of(bits)) != 0;
}

}  // namespace tessaline::platform
