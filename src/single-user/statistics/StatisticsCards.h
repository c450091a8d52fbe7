/*
 * Pairs an empty control interface with a plain options struct for each of the four statistics
 * cards. The interface names the card to create, and the struct carries its figures by value.
 */
#pragma once

#include "framework/agents/IControl.h"

namespace QudaPlatform {

/// One card of the statistics panel. It sets its texts once, from its options.
class IStatisticsBaseCardControl : public virtual IControl {};

class IStatisticsCardSessionTimeControl : public virtual IStatisticsBaseCardControl {};
struct StatisticsCardSessionTimeOptions {
    float TimeSpentInSubModel = 0;
};

class IStatisticsCardStepsCountControl : public virtual IStatisticsBaseCardControl {};
struct StatisticsCardStepsCountOptions {
    int StepsCount = 0;
};

class IStatisticsCardAverageSpeedControl : public virtual IStatisticsBaseCardControl {};
struct StatisticsCardAverageSpeedOptions {
    // The same figure that the session time card gets, so both cards rest on one duration.
    float TimeSpentInSubModel = 0;
    int StepsCount = 0;
    int BricksCount = 0;
};

class IStatisticsCardHeightControl : public virtual IStatisticsBaseCardControl {};
struct StatisticsCardHeightOptions {
    float Height = 0;
};

} // namespace QudaPlatform
