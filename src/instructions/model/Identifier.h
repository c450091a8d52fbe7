#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace Tavo::MekLib {

/// A text that the file may leave out; absent and empty are different values.
using OptionalText = std::optional<std::string>;

/// The number and revision of a design, decoration brief, sticker sheet or part variant.
struct Identifier {
    std::int64_t Id = 0;
    OptionalText Revision{};

    bool operator==(const Identifier&) const = default;
    std::string ToString() const;
};

} // namespace Tavo::MekLib

template <>
struct std::hash<Tavo::MekLib::Identifier> {
    std::size_t operator()(const Tavo::MekLib::Identifier& identifier) const noexcept;
};
