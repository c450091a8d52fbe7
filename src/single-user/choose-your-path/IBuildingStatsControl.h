#pragma once

#include "framework/agents/IControl.h"

namespace QudaPlatform {

struct BuildingStatsCreateOptions {
    int BricksCount = 0;
    /// In seconds.
    float TimeSpentInSubModel = 0;
};

struct BuildingStatsCloseEvent : EventArgument {};

/// Two lines on how long the building took, and how fast it went.
class IBuildingStatsControl : public virtual IControl {};

} // namespace QudaPlatform
