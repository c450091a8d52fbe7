#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

/// The characters of a UTF-8 text as a reader counts them: an emoji of several code points, or a letter with its
/// accents, is one character, which a caret, an edit or a grouping never cuts apart.
namespace Engine::Characters {

/// The byte offsets at which the text's characters begin, then its size: one more offset than it has characters.
/// Bytes that are no UTF-8 are a character each.
std::vector<std::size_t> BoundariesOf(std::string_view text);

/// For each code point, whether a line may break after it by today's rules of line breaking: between words, between
/// the syllables of Japanese, after a soft hyphen, and never inside an emoji sequence. Nowhere should the rules not
/// load.
std::vector<bool> LineBreaksOf(std::u32string_view text);

} // namespace Engine::Characters
