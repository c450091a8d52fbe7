#pragma once

#include <optional>
#include <string>

namespace QudaPlatform {
class ILocalizationService;
}

/// How the co-building screens look texts up when a missing translation must not show.
namespace QudaPlatform::CoBuilding::LocalizationServiceExtensions {

/// The translation, or `defaultValue` (with a warning) when there is no service, no key or no translation. The photo
/// moment's own keys fall back to their built-in texts, and its card button always reads the same.
std::string GetStringWithFallback(const ILocalizationService* service, const std::string& key,
                                  const std::string& defaultValue);

/// An avatar's name from its token: none for a blank token; the token itself when it is not a key (holds no "/");
/// otherwise its translation, or none when there is none.
std::optional<std::string> GetLocalizedAvatarNameWithFallback(const ILocalizationService* service,
                                                              const std::string& token);

} // namespace QudaPlatform::CoBuilding::LocalizationServiceExtensions
