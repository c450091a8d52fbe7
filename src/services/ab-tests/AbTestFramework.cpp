/*
 * Decides which group a builder belongs to in a titled experiment, and reports what they picked or
 * saw there. `GetTestType` asks `RunsIn` first, then the preferences, and only then draws a number
 * and saves the result. A saved group therefore outlives a change of the configured chance, but
 * stays hidden while the experiment is off. Both trigger methods go through `GetTestType`, so
 * reporting can itself make and store the draw.
 */
#include "services/ab-tests/AbTestFramework.h"

#include "engine/core/Collections.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/storage/Preferences.h"
#include "engine/text/Format.h"

namespace QudaPlatform {
namespace {
// Saved groups are found again by this prefix and the title, so changing either loses sight of
// them and leads to a new draw.
std::string KeyOf(const std::string& title) { return "ABTestShown_" + title; }
} // namespace

void AbTestTrackingHandler::TrackCustomAbTest(const std::string& title, const std::string& testType, int testAChance,
                                              const std::string& pickedOption, const std::string& details) const {
    TrackingCallback(AbTrackingConstants::CustomAbTest, JsonValue::Object({{"test_type", testType},
                                                                           {"title", title},
                                                                           {"a_test_chance", ToText(testAChance)},
                                                                           {"picked_option", pickedOption},
                                                                           {"details", details}}));
}

void AbTestTrackingHandler::TrackCustomAbTestExposure(const std::string& title, const std::string& testType,
                                                      const std::string& details) const {
    TrackingCallback(AbTrackingConstants::CustomAbTestExposure,
                     JsonValue::Object({{"test_type", testType}, {"title", title}, {"details", details}}));
}

bool AbTestPlayerPrefsSerializationHandler::HasAbTestSaved(const std::string& title) const {
    return Preferences::HasKey(KeyOf(title));
}

TestType AbTestPlayerPrefsSerializationHandler::GetSavedTestType(const std::string& title) const {
    // -1 is the number of `None`, so a missing key and a stored number that matches no group both
    // come out as `None`.
    return EnumFromNumber<TestType>(Preferences::GetInt(KeyOf(title), -1)).value_or(TestType::None);
}

void AbTestPlayerPrefsSerializationHandler::SaveTestType(const std::string& title, TestType testType) const {
    Preferences::SetInt(KeyOf(title), static_cast<int>(testType));
    // Flushed straight after the set, so that keeping the group does not depend on a later flush.
    Guarded(Preferences::Flush);
}

void AbTestPlayerPrefsSerializationHandler::ClearSavedTestType(const std::string& title) const {
    // With the key gone, the next `GetTestType` for a running experiment draws again.
    Preferences::DeleteKey(KeyOf(title));
}

int RandomWrapper::GetRandomInt(int minIncluded, int maxExcluded) { return Random::Range(minIncluded, maxExcluded); }

float RandomWrapper::GetRandomFloat(float minIncluded, float maxIncluded) {
    return Random::Range(minIncluded, maxIncluded);
}

AbTestFramework::AbTestFramework(AbTestFrameworkConfig config, AbTestTrackingHandler trackingHandler,
                                 AbTestPlayerPrefsSerializationHandler serializationHandler, Ref<IRandom> random)
    : _config(std::move(config)),
      _trackingHandler(std::move(trackingHandler)),
      _serializationHandler(serializationHandler),
      _random(std::move(random)) {}

// The first entry wins if a title is listed twice. The pointer leads into `_config`, so it must
// not outlive this object.
const AbTestConfig* AbTestFramework::FindTest(const std::string& title) const {
    const auto test = std::ranges::find(_config.AbTests, title, &AbTestConfig::Title);
    return test == _config.AbTests.end() ? nullptr : &*test;
}

// Entries that share a title are combined, and the two conditions may be met by different ones: an
// enabled entry for "de" and a disabled one for "en" together let the experiment run in "en".
bool AbTestFramework::RunsIn(const std::string& title, const std::string& locale) const {
    bool isEnabled = false, isAvailable = false;
    for (const AbTestConfig& test : _config.AbTests) {
        if (test.Title != title) continue;
        isEnabled |= test.IsEnabled;
        isAvailable |= locale.empty() || Contains(test.Locales, locale);
    }
    return isEnabled && isAvailable;
}

TestType AbTestFramework::GetTestType(const std::string& title, const std::string& locale) {
    // An unknown title sets neither flag and ends here too, which is why `FindTest` below cannot
    // give null.
    if (!RunsIn(title, locale)) return TestType::None;
    if (_serializationHandler.HasAbTestSaved(title)) return _serializationHandler.GetSavedTestType(title);
    // The draw is a whole number from 0 to 99. With a chance of 30, 0 to 29 give A and 30 to 99
    // give B; a chance of 0 puts everyone in B, and 100 puts everyone in A.
    const TestType group = _random->GetRandomInt(0, 100) >= FindTest(title)->TestAChance ? TestType::B : TestType::A;
    _serializationHandler.SaveTestType(title, group);
    return group;
}

std::optional<std::vector<std::string>> AbTestFramework::GetTestLocales(const std::string& title) const {
    const AbTestConfig* test = FindTest(title);
    // A known experiment without locales gives an empty list, which callers can tell apart from
    // the missing value for an unknown title.
    return test ? std::optional(test->Locales) : std::nullopt;
}

void AbTestFramework::TriggerActionTrackingEvent(const std::string& title, const std::string& pickedOption,
                                                 const std::string& details, const std::string& locale) {
    const AbTestConfig* test = FindTest(title);
    // An unknown title is still reported, with the group `None` and a chance of 0.
    _trackingHandler.TrackCustomAbTest(title, EnumName(GetTestType(title, locale)), test ? test->TestAChance : 0,
                                       pickedOption, details);
}

void AbTestFramework::TriggerExposureTrackingEvent(const std::string& title, const std::string& details,
                                                   const std::string& locale) {
    _trackingHandler.TrackCustomAbTestExposure(title, EnumName(GetTestType(title, locale)), details);
}

} // namespace QudaPlatform
