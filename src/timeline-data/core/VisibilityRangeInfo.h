#pragma once

#include <vector>

#include "timeline-data/core/CoreBiStep.h"

namespace QudaPlatform {

/// A visibility range of the instructions, with its ends found among the steps of one root.
class VisibilityRangeInfo {
public:
    VisibilityRangeInfo(const MekLib::VisibilityRange& visibilityRange, const std::vector<CoreBiStep*>& relevantSteps,
                        BrickSet pathBricks);

    const MekLib::VisibilityRange& VisibilityRange;
    BrickSet Bricks;
    /// Of a repeated step: the first copy. Null when the range starts elsewhere.
    CoreBiStep* StartBiStepInCurrentTimeline = nullptr;
    /// Of a repeated step: the last copy. Null when the range ends elsewhere, or never.
    CoreBiStep* EndBiStepInCurrentTimeline = nullptr;

    const OptionalText& Name() const { return VisibilityRange.Name; }
    MekLib::VisibilityRange::VisibilityState State() const { return VisibilityRange.State; }
    MekLib::Step* StartStep() const { return VisibilityRange.StartStep; }
    MekLib::Step* EndStep() const { return VisibilityRange.EndStep; }
};

} // namespace QudaPlatform
