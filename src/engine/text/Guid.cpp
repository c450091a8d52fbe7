/*
 * Makes random identifiers, reads them from text and writes them back as lower-case digits.
 * Reading and writing share the hyphen positions, which count within the 36-letter form, and both
 * go through the 16 bytes in the order in which they are stored.
 */
#include "engine/text/Guid.h"

#include "engine/core/Exception.h"
#include "engine/text/Encoding.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

#include <openssl/rand.h>

#include <algorithm>

namespace Engine {
namespace {

constexpr std::array<std::size_t, 4> HYPHEN_POSITIONS{8, 13, 18, 23};
constexpr std::size_t DIGIT_COUNT = 32;

} // namespace

Guid Guid::NewGuid() {
    Guid guid;
    if (RAND_bytes(guid.Value.data(), static_cast<int>(guid.Value.size())) != 1) {
        throw InvalidOperationException("The system gives no random numbers.");
    }
    // The high half of byte 6 holds the version, 4, and the top two bits of byte 8 the variant,
    // binary 10: 0xAB becomes 0x4B and 0xC5 becomes 0x85.
    guid.Value[6] = (guid.Value[6] & 0x0F) | 0x40;
    guid.Value[8] = (guid.Value[8] & 0x3F) | 0x80;
    return guid;
}

std::optional<Guid> Guid::TryParse(std::string_view text) {
    text = Strings::TrimView(text);
    if (text.starts_with('{') && text.ends_with('}')) text = text.substr(1, text.size() - 2);
    const bool hyphenated =
        text.size() == DIGIT_COUNT + HYPHEN_POSITIONS.size() &&
        std::ranges::all_of(HYPHEN_POSITIONS, [&](std::size_t position) { return text[position] == '-'; });
    // A hyphen beyond the four leaves fewer than 32 digits and is refused below; in the bare form
    // it fails as a hexadecimal digit.
    const std::string digits = hyphenated ? Strings::Replace(text, "-", "") : std::string(text);
    if (digits.size() != DIGIT_COUNT) return std::nullopt;

    Guid guid;
    for (std::size_t index = 0; index < guid.Value.size(); ++index) {
        const auto byte = Numbers::TryParseHex(digits.substr(index * 2, 2));
        if (!byte) return std::nullopt;
        guid.Value[index] = static_cast<std::uint8_t>(*byte);
    }
    return guid;
}

Guid Guid::Parse(std::string_view text) {
    if (const auto guid = TryParse(text)) return *guid;
    throw FormatException(Format("The text '{0}' is not a GUID.", text));
}

std::string Guid::ToString(std::string_view format) const {
    std::string text = Strings::ToLower(ToHex(Value));
    if (format == "N") return text;
    // The positions must rise, since each one already counts the hyphens put in before it.
    for (const std::size_t position : HYPHEN_POSITIONS) text.insert(position, 1, '-');
    return text;
}

} // namespace Engine

std::size_t std::hash<Engine::Guid>::operator()(const Engine::Guid& guid) const noexcept {
    return std::hash<std::string_view>{}(Engine::AsText(guid.Value));
}
