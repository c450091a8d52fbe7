#pragma once

#include "single-user/cards/BaseCardControl.h"

namespace QudaPlatform {

struct BuildingStatsCardCreateOptions : BaseCardCreateOptions {};

struct BuildingStatsShowEvent : EventArgument {};

/// Asks the screen for the overlay with the building time and speed.
class BuildingStatsCardControl final : public BaseCardControl {
public:
    using BaseCardControl::BaseCardControl;

private:
    void CardClicked() override { Raise(BuildingStatsShowEvent{}); }
};

using IBuildingStatsCardControl = BuildingStatsCardControl;

} // namespace QudaPlatform
