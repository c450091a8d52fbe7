/*
 * Checks the text lookups that fall back when a localization service lacks a key or is itself
 * null, and the avatar-name lookup beside them. A small in-memory table plays the service, and a
 * captured log shows when a built-in text was used.
 */
#include "co-building/ui/LocalizationServiceExtensions.h"
#include "services/localization/LocalizationService.h"
#include "support/engine/Frames.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Texts = LocalizationServiceExtensions;

/// A string table of a few entries; every other key reads as the real service reads a missing one.
class FewStrings final : public ILocalizationService {
public:
    explicit FewStrings(std::map<std::string, std::string> strings) : _strings(std::move(strings)) {}

    void AddSource(const std::string&) override {}
    void SetCurrentLocale(const std::string&) override {}
    std::string GetCurrentLocaleCode() const override { return "en"; }
    std::vector<std::string> GetAllLocales() const override { return {"en"}; }
    // A miss yields a sentence that names the key rather than an empty string, so the fallbacks
    // under test have to tell that sentence from a real translation.
    std::string GetString(const std::string& key, bool) const override {
        const auto found = _strings.find(key);
        return found == _strings.end() ? "No translation found for '" + key + "'" : found->second;
    }

private:
    std::map<std::string, std::string> _strings;
};

TEST(LocalizationFallback, AMissingTextFallsBackToTheBuiltInOneOrTheGivenDefault) {
    LogCapture log;
    const auto service = Make<FewStrings>(std::map<std::string, std::string>{
        {"PhotoMoment/SkipButton", "Weiter"}, {"PhotoMoment/CardButton", "Foto"}, {"Avatar/Fox", "Fuchs"}});
    struct Case {
        const ILocalizationService* Service;
        std::string Key;
        std::string Expected;
    };
    // SkipButton takes the table's text, SaveButton is missing there and takes a built-in one, and
    // unknown or empty keys take the caller's default. CardButton gives Klikora although the table
    // holds Foto. A null service gives the default even for SaveButton.
    const std::vector<Case> cases{
        {service, "PhotoMoment/SkipButton", "Weiter"},
        {service, "PhotoMoment/SaveButton", "Save"},
        {service, "PhotoMoment/CardButton", "Klikora"},
        {service, "Lobby/Unknown", "default"},
        {service, "", "default"},
        {nullptr, "PhotoMoment/SaveButton", "default"},
    };
    for (const Case& text : cases)
        EXPECT_EQ(Texts::GetStringWithFallback(text.Service, text.Key, "default"), text.Expected) << text.Key;
    EXPECT_TRUE(log.Has("Localization key 'PhotoMoment/SaveButton' not found, returning dev value."));

    // Pip is no key and comes back as given; a missing key, a blank name or a null service gives
    // nullopt instead.
    EXPECT_EQ(Texts::GetLocalizedAvatarNameWithFallback(service, "Pip"), "Pip") << "a plain name";
    EXPECT_EQ(Texts::GetLocalizedAvatarNameWithFallback(service, "Avatar/Fox"), "Fuchs");
    EXPECT_EQ(Texts::GetLocalizedAvatarNameWithFallback(service, "Avatar/Owl"), std::nullopt);
    EXPECT_EQ(Texts::GetLocalizedAvatarNameWithFallback(service, "  "), std::nullopt);
    EXPECT_EQ(Texts::GetLocalizedAvatarNameWithFallback(nullptr, "Avatar/Fox"), std::nullopt);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
