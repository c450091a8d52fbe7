#include "engine/text/Characters.h"

#include <cstdint>
#include <memory>

#include <unicode/ubrk.h>
#include <unicode/utext.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

namespace Engine::Characters {
namespace {

/// Where the code points begin: what stands in for characters should the break rules not load.
std::vector<std::size_t> CodePointBoundariesOf(std::string_view text) {
    std::vector<std::size_t> boundaries{0};
    for (std::size_t at = 0; at < text.size();) {
        UChar32 character;
        U8_NEXT_OR_FFFD(reinterpret_cast<const std::uint8_t*>(text.data()), at, text.size(), character);
        boundaries.push_back(at);
    }
    return boundaries;
}

} // namespace

std::vector<std::size_t> BoundariesOf(std::string_view text) {
    if (text.empty()) return {0};
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<UText, decltype(&utext_close)> utf8(
        utext_openUTF8(nullptr, text.data(), static_cast<int64_t>(text.size()), &status), &utext_close);
    const std::unique_ptr<UBreakIterator, decltype(&ubrk_close)> characters(
        ubrk_open(UBRK_CHARACTER, "", nullptr, 0, &status), &ubrk_close);
    if (U_SUCCESS(status)) ubrk_setUText(characters.get(), utf8.get(), &status);
    if (U_FAILURE(status)) return CodePointBoundariesOf(text);
    std::vector<std::size_t> boundaries;
    for (int32_t at = ubrk_first(characters.get()); at != UBRK_DONE; at = ubrk_next(characters.get()))
        boundaries.push_back(static_cast<std::size_t>(at));
    return boundaries;
}

std::vector<bool> LineBreaksOf(std::u32string_view text) {
    std::vector<bool> breaks(text.size());
    // The rules are compiled once a thread; only the text changes from call to call.
    using Iterator = std::unique_ptr<UBreakIterator, decltype(&ubrk_close)>;
    thread_local const Iterator lines = [] {
        UErrorCode status = U_ZERO_ERROR;
        Iterator opened(ubrk_open(UBRK_LINE, "", nullptr, 0, &status), &ubrk_close);
        return U_SUCCESS(status) ? std::move(opened) : Iterator(nullptr, &ubrk_close);
    }();
    if (!lines || text.empty()) return breaks;

    // The iterator reads UTF-16; each unit remembers the code point that it belongs to.
    std::vector<UChar> units;
    std::vector<std::size_t> pointOf;
    units.reserve(text.size());
    pointOf.reserve(text.size() + 1);
    for (std::size_t point = 0; point < text.size(); ++point) {
        const auto character = static_cast<UChar32>(text[point]);
        const UChar32 valid = character <= 0x10FFFF && !U_IS_SURROGATE(character) ? character : 0xFFFD;
        UChar encoded[U16_MAX_LENGTH];
        std::size_t length = 0;
        U16_APPEND_UNSAFE(encoded, length, valid);
        units.insert(units.end(), encoded, encoded + length);
        pointOf.insert(pointOf.end(), length, point);
    }
    pointOf.push_back(text.size());

    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(lines.get(), units.data(), static_cast<int32_t>(units.size()), &status);
    if (U_FAILURE(status)) return breaks;
    for (int32_t at = ubrk_next(lines.get()); at != UBRK_DONE && at < static_cast<int32_t>(units.size());
         at = ubrk_next(lines.get()))
        breaks[pointOf[static_cast<std::size_t>(at)] - 1] = true;
    // The iterator keeps no hold on the text once it is done with it.
    static constexpr UChar NOTHING[1] = {0};
    ubrk_setText(lines.get(), NOTHING, 0, &status);
    return breaks;
}

} // namespace Engine::Characters
