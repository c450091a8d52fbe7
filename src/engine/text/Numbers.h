#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

/// Numbers to and from text, without regard to the process locale.
namespace Engine::Numbers {

/// Reads an `int`, `std::int64_t`, their unsigned forms, a `float`, a `double` or a `bool`. Blanks around the text and
/// a leading sign are allowed; floats may have an exponent and commas before the point, and become infinite beyond
/// their range; booleans are "true" or "false" in any case.
template <class T>
std::optional<T> TryParse(std::string_view text);
/// Throws `OverflowException` for an integer out of range and `FormatException` for any other bad text.
template <class T>
T Parse(std::string_view text);
/// `std::from_chars` for a float, with the same value to the bit, the same end and the same error, but quick for the
/// plain decimals that files are made of.
std::from_chars_result FromChars(const char* first, const char* last, float& value);
/// Reads bare hexadecimal digits.
std::optional<std::uint64_t> TryParseHex(std::string_view text);

/// Without a format, the shortest text that reads back equal. Formats: "F2" (fixed), "N0" (grouped), "P1" (percent),
/// pictures such as "0.00", "0.##" and "000", and for integers "D2" (padded) and "X2" (hexadecimal).
std::string ToString(float value, std::string_view format = {});
std::string ToString(double value, std::string_view format = {});
std::string ToString(int value, std::string_view format = {});
std::string ToString(std::int64_t value, std::string_view format = {});
std::string ToString(std::uint64_t value, std::string_view format = {});

/// Gives an invariant number text the decimal and group separators of a locale such as "de-DE".
std::string Localize(std::string_view number, std::string_view locale);

} // namespace Engine::Numbers
