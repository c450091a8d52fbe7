#pragma once

#include <type_traits>

/// Gives a scoped enum the operators of a set of flags. Write it after the enum, in the same namespace.
#define QUDA_FLAGS(Enum)                                                                                               \
    [[maybe_unused]] constexpr Enum operator|(Enum a, Enum b) { return Enum(::Engine::Bits(a) | ::Engine::Bits(b)); }  \
    [[maybe_unused]] constexpr Enum operator&(Enum a, Enum b) { return Enum(::Engine::Bits(a) & ::Engine::Bits(b)); }  \
    [[maybe_unused]] constexpr Enum operator~(Enum a) { return Enum(~::Engine::Bits(a)); }                             \
    [[maybe_unused]] constexpr Enum& operator|=(Enum& a, Enum b) { return a = a | b; }                                 \
    [[maybe_unused]] constexpr Enum& operator&=(Enum& a, Enum b) { return a = a & b; }                                 \
    static_assert(std::is_enum_v<Enum>)

namespace Engine {

template <class Enum>
constexpr auto Bits(Enum flags) {
    return static_cast<std::underlying_type_t<Enum>>(flags);
}

/// Whether every bit of `wanted` is set.
template <class Enum>
constexpr bool HasFlag(Enum flags, Enum wanted) {
    return (Bits(flags) & Bits(wanted)) == Bits(wanted);
}

template <class Enum>
constexpr bool HasAnyFlag(Enum flags, Enum wanted) {
    return (Bits(flags) & Bits(wanted)) != 0;
}

} // namespace Engine
