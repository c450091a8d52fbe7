/*
 * Fetches translated texts and decides what to give when there is none. GetStringWithFallback
 * always ends with some text, while GetLocalizedAvatarNameWithFallback returns nothing and leaves
 * the choice to its caller. Both use the same test for a missing translation.
 */
#include "co-building/ui/LocalizationServiceExtensions.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "engine/core/Log.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform::CoBuilding::LocalizationServiceExtensions {
namespace {

constexpr auto NO_TRANSLATION = "No translation found for";

constexpr std::array<std::pair<const char*, const char*>, 9> PHOTO_MOMENT_TEXTS{{
    {"PhotoMoment/SaveButton", "Save"},
    {"PhotoMoment/SkipButton", "Skip"},
    {"PhotoMoment/RevealTabletTitleText", "Shake to reveal!"},
    {"PhotoMoment/RevealPhoneTitleText", "Shake to reveal!"},
    {"PhotoMoment/RevealTabletDescriptionText", "Shake your tablet, or tap to develop the photo"},
    {"PhotoMoment/RevealPhoneDescriptionText", "Shake your phone, or tap to develop the photo"},
    {"PhotoMoment/PhotoSaved", "Photo saved"},
    {"PhotoMoment/PhotoSaveFailed", "Photo save failed. Check camera permissions and try again."},
    {"PhotoMoment/CardButton", "Klikora"},
}};

// The marker is searched for anywhere in the text, so a message that goes on to name the key is
// recognised too.
bool IsMissing(const std::string& translation) {
    return translation.empty() || translation.find(NO_TRANSLATION) != std::string::npos;
}

// An empty text counts as blank. The parameter is an unsigned char because isspace is undefined
// for negative values, which bytes of UTF-8 text can have as plain char.
bool IsBlank(const std::string& text) {
    return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c); });
}

} // namespace

std::string GetStringWithFallback(const ILocalizationService* service, const std::string& key,
                                  const std::string& defaultValue) {
    if (!service || key.empty()) {
        Log::Warning("Localization service or key missing, returning the default value.");
        return defaultValue;
    }
    // This text is the same in every language, so the service is not asked. The check above comes
    // first: without a service even this key gives the caller's default.
    if (key == "PhotoMoment/CardButton") return "Klikora";
    std::string translation = service->GetString(key, true);
    if (!IsMissing(translation)) return translation;
    Log::Warning("Localization key '" + key + "' not found, returning dev value.");
    // A built-in text takes precedence over the caller's default, which is used only for keys
    // outside the table.
    const auto builtIn = std::ranges::find(PHOTO_MOMENT_TEXTS, key, [](const auto& entry) { return entry.first; });
    return builtIn == PHOTO_MOMENT_TEXTS.end() ? defaultValue : builtIn->second;
}

std::optional<std::string> GetLocalizedAvatarNameWithFallback(const ILocalizationService* service,
                                                              const std::string& token) {
    if (IsBlank(token)) return std::nullopt;
    // Only a token with a slash is treated as a key. A plain name such as "Pip" is returned as it
    // is, even without a service.
    if (token.find('/') == std::string::npos) return token;
    if (!service) return std::nullopt;
    std::string translation = service->GetString(token, false);
    if (IsMissing(translation)) return std::nullopt;
    return translation;
}

} // namespace QudaPlatform::CoBuilding::LocalizationServiceExtensions
