#include "engine/text/Characters.h"

#include <cstdint>
#include <memory>

#include <unicode/ubrk.h>
#include <unicode/utext.h>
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

} // namespace Engine::Characters
