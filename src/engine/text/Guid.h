#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A 128-bit identifier; all zeros unless made by `NewGuid` or read from text.
struct Guid {
    std::array<std::uint8_t, 16> Value{};

    /// A random (version 4) identifier, unaffected by the seed of the engine's random numbers.
    static Guid NewGuid();
    /// Reads 32 hexadecimal digits, bare or hyphenated, optionally in braces.
    static std::optional<Guid> TryParse(std::string_view text);
    /// Throws `FormatException` where `TryParse` gives nothing.
    static Guid Parse(std::string_view text);

    bool IsEmpty() const { return *this == Guid{}; }
    /// Lower-case digits in groups of 8, 4, 4, 4 and 12; the format "N" leaves the hyphens out.
    std::string ToString(std::string_view format = {}) const;

    auto operator<=>(const Guid&) const = default;
};

} // namespace Engine

template <>
struct std::hash<Engine::Guid> {
    std::size_t operator()(const Engine::Guid& guid) const noexcept;
};
