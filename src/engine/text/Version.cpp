/*
 * Reads dotted version numbers strictly and writes them back with the parts they had, -1 standing
 * for a part left out.
 */
#include "engine/text/Version.h"

#include <array>
#include <charconv>

#include "engine/core/Exception.h"
#include "engine/text/Format.h"

namespace Engine {

std::optional<Version> Version::TryParse(std::string_view text) {
    std::array<int, 4> parts{0, 0, -1, -1};
    std::size_t count = 0;
    // The `<=` gives a closing dot one more, empty piece, so "1." is refused, as is the empty
    // text.
    for (std::size_t start = 0; start <= text.size(); ++count) {
        if (count == parts.size()) return std::nullopt;
        const std::size_t dot = std::min(text.find('.', start), text.size());
        const std::string_view piece = text.substr(start, dot - start);
        const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), parts[count]);
        // `from_chars` stops at the first character it cannot use and accepts a minus sign, so
        // "1a" fails by its end and "-1" by its value.
        if (piece.empty() || error != std::errc() || end != piece.data() + piece.size() || parts[count] < 0)
            return std::nullopt;
        start = dot + 1;
    }
    if (count < 2) return std::nullopt;
    return Version{parts[0], parts[1], parts[2], parts[3]};
}

Version Version::Parse(std::string_view text) {
    const auto version = TryParse(text);
    if (!version) throw FormatException(Format("'{0}' is not a version.", text));
    return *version;
}

std::string Version::ToString() const {
    std::string text = Format("{0}.{1}", Major, Minor);
    if (Build >= 0) text += Format(".{0}", Build);
    // A revision is written only after a build, or it would be read back as one.
    if (Build >= 0 && Revision >= 0) text += Format(".{0}", Revision);
    return text;
}

} // namespace Engine
