#pragma once

#include <string>
#include <string_view>

#include "single-user/statistics/IStatisticsControl.h"

namespace QudaPlatform {

class ILocalizationService;

/// How the figures read, on the statistics panel and on the closing moment's card alike.
namespace StatisticsTexts {

struct SessionTime {
    /// Days count as hours.
    int Hours = 0;
    int Minutes = 0;
    int Seconds = 0;
};

SessionTime SessionTimeOf(float seconds);
int BricksPerMinute(const StatisticsData& data);
bool ShouldUseImperialUnits(std::string_view locale);

/// "12 steps", and "3.3 feet".
std::string Steps(int count, const ILocalizationService& texts);
std::string Height(float metres, const ILocalizationService& texts);

} // namespace StatisticsTexts

} // namespace QudaPlatform
