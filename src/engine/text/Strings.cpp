/*
 * Tests, trims, cuts, joins and re-cases UTF-8 text without keeping any state. Case changes and
 * folds run through one mapper, which spares plain ASCII the trip through ICU, and the splitters
 * share one loop that differs only in how the next separator is found. Replacement is a split
 * followed by a join. Sizes, widths and positions count bytes, not characters.
 */
#include "engine/text/Strings.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>

namespace Engine::Strings {
namespace {

bool IsAscii(std::string_view text) {
    // The parameter is unsigned because a plain `char` may be signed, and bytes from 0x80 up would
    // then be negative and pass the test.
    return std::ranges::all_of(text, [](unsigned char character) { return character < 0x80; });
}

char AsciiLower(char character) {
    return character >= 'A' && character <= 'Z' ? static_cast<char>(character - 'A' + 'a') : character;
}

char AsciiUpper(char character) {
    return character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
}

// Both mappings must agree on ASCII letters, since one non-ASCII byte anywhere sends the whole
// text through `mapUnicode`. The result may differ in length from the input: "ß" folds to "ss".
std::string MapCase(std::string_view text, char (*mapAscii)(char), void (*mapUnicode)(icu::UnicodeString&)) {
    std::string result;
    if (IsAscii(text)) {
        result.resize(text.size());
        std::ranges::transform(text, result.begin(), mapAscii);
        return result;
    }
    auto unicode = icu::UnicodeString::fromUTF8({text.data(), static_cast<int>(text.size())});
    mapUnicode(unicode);
    return unicode.toUTF8String(result);
}

std::string Fold(std::string_view text) {
    return MapCase(text, AsciiLower, [](icu::UnicodeString& unicode) { unicode.foldCase(); });
}

// Cuts a piece off the front of `text` until `findSeparator` gives `npos`; the rest is then the
// last piece. With "a,,b" and `Keep` the pieces are "a", "" and "b"; `Remove` drops the middle
// one.
std::vector<std::string> SplitWith(std::string_view text, std::size_t separatorSize, EmptyPieces empty,
                                   auto findSeparator) {
    std::vector<std::string> pieces;
    while (true) {
        const std::size_t end = findSeparator(text);
        const std::string_view piece = text.substr(0, end);
        if (!piece.empty() || empty == EmptyPieces::Keep) pieces.emplace_back(piece);
        if (end == std::string_view::npos) return pieces;
        text.remove_prefix(end + separatorSize);
    }
}

} // namespace

bool IsBlank(std::string_view text) {
    // The letters of `WHITE_SPACE` (the blank, and tab to carriage return) tested in place: most texts asked about are
    // ids and numbers, answered at their first letter.
    return std::ranges::all_of(text, [](char letter) { return letter == ' ' || (letter >= '\t' && letter <= '\r'); });
}

bool IsDigits(std::string_view text) {
    const auto characters = icu::UnicodeString::fromUTF8(text);
    // Steps by code point, so a digit outside the basic plane, stored as two UTF-16 units, is
    // tested whole.
    for (int index = 0; index < characters.length(); index = characters.moveIndex32(index, 1)) {
        if (!u_isdigit(characters.char32At(index))) return false;
    }
    return !text.empty();
}

bool IsNullOrEmpty(const std::optional<std::string>& text) { return !text || text->empty(); }

bool IsNullOrBlank(const std::optional<std::string>& text) { return !text || IsBlank(*text); }

std::string_view TrimView(std::string_view text, std::string_view characters) {
    // When there is nothing but trimmed characters the search gives `npos`, which `min` turns into
    // the full size, as a longer prefix must not be removed. Below, `npos + 1` wraps to 0 and
    // gives an empty view.
    text.remove_prefix(std::min(text.find_first_not_of(characters), text.size()));
    return text.substr(0, text.find_last_not_of(characters) + 1);
}

std::string Trim(std::string_view text, std::string_view characters) { return std::string(TrimView(text, characters)); }

std::string TrimStart(std::string_view text, std::string_view characters) {
    return std::string(text.substr(std::min(text.find_first_not_of(characters), text.size())));
}

std::string TrimEnd(std::string_view text, std::string_view characters) {
    return std::string(text.substr(0, text.find_last_not_of(characters) + 1));
}

std::vector<std::string> Split(std::string_view text, char separator, EmptyPieces empty) {
    return Split(text, std::string_view(&separator, 1), empty);
}

std::vector<std::string> Split(std::string_view text, std::string_view separator, EmptyPieces empty) {
    return SplitWith(text, separator.size(), empty, [&](std::string_view rest) {
        // An empty separator would be found at 0 each time and remove nothing, so the loop would
        // never end; `npos` gives the whole text as one piece.
        return separator.empty() ? std::string_view::npos : rest.find(separator);
    });
}

std::vector<std::string> SplitAny(std::string_view text, std::string_view separators, EmptyPieces empty) {
    // Separators are matched byte by byte, hence the size of 1 and the need for them to be ASCII.
    return SplitWith(text, 1, empty, [&](std::string_view rest) { return rest.find_first_of(separators); });
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator) {
    std::string result;
    for (const std::string& piece : pieces) {
        // Compares addresses, not contents, so a later piece equal to the first still gets its
        // separator.
        if (&piece != pieces.data()) result += separator;
        result += piece;
    }
    return result;
}

std::string ToLower(std::string_view text) {
    return MapCase(text, AsciiLower, [](icu::UnicodeString& unicode) { unicode.toLower(icu::Locale::getRoot()); });
}

std::string ToUpper(std::string_view text) {
    return MapCase(text, AsciiUpper, [](icu::UnicodeString& unicode) { unicode.toUpper(icu::Locale::getRoot()); });
}

// Strings compare as unsigned bytes, and in UTF-8 that order is the order of code points.
int CompareIgnoreCase(std::string_view left, std::string_view right) { return Fold(left).compare(Fold(right)); }

bool EqualsIgnoreCase(std::string_view left, std::string_view right) {
    // Skips the allocations of folding. Both sides must be ASCII, because a non-ASCII letter can
    // fold to an ASCII one: the Kelvin sign folds to "k".
    if (IsAscii(left) && IsAscii(right)) return std::ranges::equal(left, right, {}, AsciiLower, AsciiLower);
    return Fold(left) == Fold(right);
}

bool StartsWithIgnoreCase(std::string_view text, std::string_view prefix) {
    return Fold(text).starts_with(Fold(prefix));
}

bool EndsWithIgnoreCase(std::string_view text, std::string_view suffix) { return Fold(text).ends_with(Fold(suffix)); }

bool ContainsIgnoreCase(std::string_view text, std::string_view part) { return Contains(Fold(text), Fold(part)); }

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

std::string Replace(std::string_view text, std::string_view from, std::string_view to) {
    // An empty `from` leaves the text unchanged, as the split then gives a single piece.
    return Join(Split(text, from), to);
}

std::string PadLeft(std::string_view text, std::size_t width, char padding) {
    // The `min` keeps the unsigned subtraction from wrapping when the text is already wider than
    // `width`; it is then returned uncut.
    return std::string(width - std::min(width, text.size()), padding).append(text);
}

std::string PadRight(std::string_view text, std::size_t width, char padding) {
    return std::string(text).append(width - std::min(width, text.size()), padding);
}

std::string_view WithoutByteOrderMark(std::string_view text) {
    constexpr std::string_view MARK = "\xEF\xBB\xBF";
    return text.starts_with(MARK) ? text.substr(MARK.size()) : text;
}

} // namespace Engine::Strings
