#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Helpers for UTF-8 text. Nothing here depends on the process locale.
namespace Engine::Strings {

inline constexpr std::string_view WHITE_SPACE = " \t\n\v\f\r";

enum class EmptyPieces { Keep, Remove };

/// Empty, or white space only.
bool IsBlank(std::string_view text);
/// Not empty, and nothing but decimal digits of any script.
bool IsDigits(std::string_view text);
bool IsNullOrEmpty(const std::optional<std::string>& text);
bool IsNullOrBlank(const std::optional<std::string>& text);

std::string Trim(std::string_view text, std::string_view characters = WHITE_SPACE);
std::string TrimStart(std::string_view text, std::string_view characters = WHITE_SPACE);
std::string TrimEnd(std::string_view text, std::string_view characters = WHITE_SPACE);
/// Trims without copying; the result points into `text`.
std::string_view TrimView(std::string_view text, std::string_view characters = WHITE_SPACE);

/// With empty pieces kept, the empty text gives one empty piece.
std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty = EmptyPieces::Keep);
std::vector<std::string> Split(std::string_view text, std::string_view separator,
                               EmptyPieces empty = EmptyPieces::Keep);
/// Splits at each of the given characters.
std::vector<std::string> SplitAny(std::string_view text, std::string_view separators,
                                  EmptyPieces empty = EmptyPieces::Keep);
/// For ranges of other things see `JoinText` (engine/text/Format.h).
std::string Join(const std::vector<std::string>& pieces, std::string_view separator);

std::string ToLower(std::string_view text);
std::string ToUpper(std::string_view text);
/// Negative, zero or positive, by the code points of the case-folded texts.
int CompareIgnoreCase(std::string_view left, std::string_view right);
bool EqualsIgnoreCase(std::string_view left, std::string_view right);
bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix);
bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix);
bool ContainsIgnoreCase(std::string_view text, std::string_view part);
bool Contains(std::string_view text, std::string_view part);

/// Replaces every occurrence.
std::string Replace(std::string_view text, std::string_view from, std::string_view to);
std::string PadLeft(std::string_view text, std::size_t width, char padding = ' ');
std::string PadRight(std::string_view text, std::size_t width, char padding = ' ');
/// The text without its byte-order mark, if it has one.
std::string_view WithoutByteOrderMark(std::string_view text);

} // namespace Engine::Strings
