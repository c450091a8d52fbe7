#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// A version of two to four numbers, "major.minor[.build[.revision]]"; the parts that are left out are -1 and come
/// before 0 in the order, so "1.2" < "1.2.0".
struct Version {
    int Major = 0;
    int Minor = 0;
    int Build = -1;
    int Revision = -1;

    /// Nothing for another number of parts, a negative part or anything that is not a decimal number.
    static std::optional<Version> TryParse(std::string_view text);
    /// Throws `FormatException` where `TryParse` gives nothing.
    static Version Parse(std::string_view text);

    /// As many parts as were given.
    std::string ToString() const;

    auto operator<=>(const Version&) const = default;
};

} // namespace Engine
