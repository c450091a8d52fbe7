/*
 * Takes the query of an address apart into names and values, and rebuilds an image address with
 * the wanted size.
 */
#include "content/providers/AssetAccessorUtils.h"

#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

std::string AssetAccessorUtils::FixImageResolutionsInUrlParams(std::string_view url, int width, int height) {
    const std::vector<std::string> pieces = Strings::Split(url, '?');
    auto parameters = DecodeQueryParameters(pieces.size() > 1 ? pieces[1] : "");
    // Assignment replaces a size that is already there: "a.png?v=2&width=64" at 300 by 200 keeps
    // `v=2` and ends up with one width, 300, and a height of 200.
    parameters["width"] = ToText(width);
    parameters["height"] = ToText(height);
    const auto pairs = Map(parameters, [](const auto& parameter) { return parameter.first + "=" + parameter.second; });
    return pieces[0] + "?" + Strings::Join(pairs, "&");
}

OrderedMap<std::string, std::string> AssetAccessorUtils::DecodeQueryParameters(std::string_view query) {
    using Strings::EmptyPieces;
    OrderedMap<std::string, std::string> parameters;
    if (Strings::IsBlank(query)) return parameters;

    for (const std::string& pair : Strings::SplitAny(Strings::TrimStart(query, "?"), "&;", EmptyPieces::Remove)) {
        const std::vector<std::string> pieces = Strings::Split(pair, '=', EmptyPieces::Remove);
        // A pair made only of "=" leaves no pieces, so there would be no name to read below.
        if (pieces.empty()) continue;
        // Puts back the signs inside a value: "q=a=b" gives `q` the value "a=b". A name alone gets
        // an empty value.
        const std::string value = Strings::Join({pieces.begin() + 1, pieces.end()}, "=");
        // `emplace` leaves an existing entry alone, so a repeat is appended: "a=1&a=2" gives
        // "1,2".
        if (auto [entry, isNew] = parameters.emplace(pieces[0], value); !isNew) entry.value() += "," + value;
    }
    return parameters;
}

} // namespace QudaPlatform
