/*
 * Reads typed settings out of an XML document by XPath. The number getters go through the string
 * getter and ParseOrWarn, so bad text gives a logged warning and a default, not an exception.
 */
#include "content/configuration/AppPreferences.h"

#include "engine/text/Strings.h"
#include "framework/logging/DivavEVELogCategories.h"

namespace QudaPlatform::DivavEVE {

namespace {

template <class Number>
Number ParseOrWarn(const std::string& text, const std::string& path) {
    const std::optional<Number> number = Numbers::TryParse<Number>(text);
    if (!number) TavoLogger::LogWarning(DivavEVELogCategories::Utils, "Couldn't find pref at {0}", path);
    // A caller cannot tell a stored 0 from unreadable text by the result alone.
    return number.value_or(0);
}

} // namespace

std::string Preferences::GetPrefAsString(const std::string& path) const {
    return _document.Root().SelectFirst(path).InnerText();
}

int Preferences::GetPrefAsInt(const std::string& path) const { return ParseOrWarn<int>(GetPrefAsString(path), path); }

float Preferences::GetPrefAsFloat(const std::string& path) const {
    return ParseOrWarn<float>(GetPrefAsString(path), path);
}

Vector3 Preferences::GetPrefAsVector3(const std::string& path) const {
    const std::vector<std::string> pieces = Strings::Split(GetPrefAsString(path), ',');
    // "1,2" gives the zero vector without a warning, while "1,x,3" warns and gives (1, 0, 3).
    if (pieces.size() != 3) return Vector3::Zero;
    return {ParseOrWarn<float>(pieces[0], path), ParseOrWarn<float>(pieces[1], path),
            ParseOrWarn<float>(pieces[2], path)};
}

std::optional<std::vector<std::string>> Preferences::GetPrefAsStringArr(const std::string& path) const {
    const XmlElement node = _document.Root().SelectFirst(path);
    // Null means that no element matched, as opposed to an element with empty text.
    return node ? std::optional(Strings::Split(node.InnerText(), ',')) : std::nullopt;
}

} // namespace QudaPlatform::DivavEVE
