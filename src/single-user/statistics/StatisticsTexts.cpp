/*
 * Turns raw statistics into the numbers and texts that are displayed. Durations and rates go
 * through WholePart, which cuts off fractions and keeps results between 0 and a billion. Texts
 * combine a number with a localized unit, and the locale also decides between feet and metres.
 */
#include "single-user/statistics/StatisticsTexts.h"

#include "engine/math/Math.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"
#include "services/localization/LocalizationService.h"

namespace QudaPlatform::StatisticsTexts {
namespace {

/// The figures come from a stored record, which may hold anything.
int WholePart(double value) { return value > 0 ? static_cast<int>(std::min(value, 1e9)) : 0; }

} // namespace

SessionTime SessionTimeOf(float seconds) {
    // Rounding to milliseconds first keeps float error from losing a second: 59.9999 becomes 60
    // and reads as one minute. 3725.4 gives 1 hour, 2 minutes and 5 seconds.
    const int whole = WholePart(std::round(seconds * 1000.0) / 1000);
    return {whole / 3600, whole / 60 % 60, whole % 60};
}

int BricksPerMinute(const StatisticsData& data) {
    // No steps or no time counts as no speed, which also avoids dividing by zero. Otherwise 90
    // bricks in 120 seconds give 45.
    if (data.StepsCount <= 0 || data.TimeSpent <= 0) return 0;
    return WholePart(static_cast<float>(data.BricksCount) / (data.TimeSpent / 60));
}

bool ShouldUseImperialUnits(std::string_view locale) {
    return std::ranges::any_of(std::array{"en-us", "en-lr", "my-mm"},
                               [locale](const char* region) { return Strings::StartsWithIgnoreCase(locale, region); });
}

std::string Steps(int count, const ILocalizationService& texts) {
    return Format("{0} {1}", count, texts.GetString("Statistics/Frames/StepsCompleted/Steps"));
}

std::string Height(float metres, const ILocalizationService& texts) {
    constexpr float FEET_PER_METRE = 3.2808399f;
    const std::string locale = texts.GetCurrentLocaleCode();
    const bool isImperial = ShouldUseImperialUnits(locale);
    const float value = isImperial ? metres * FEET_PER_METRE : metres;
    // Tested after the conversion, so one metre is singular in metres but plural as 3.28 feet.
    const bool isOne = Math::Approximately(value, 1);
    const std::string unit = isImperial ? (isOne ? "Foot" : "Feet") : (isOne ? "Meter" : "Meters");
    return Numbers::Localize(Numbers::ToString(value, "F1"), locale) + " " +
           Strings::ToLower(texts.GetString("Generic/Units/" + unit));
}

} // namespace QudaPlatform::StatisticsTexts
