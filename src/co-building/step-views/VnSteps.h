#pragma once

#include <string>

#include "co-building/session/VnExperienceData.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding::VnSteps {

/// The step's co-building data, or null.
inline VnExperienceData* DataOf(const TimelineStep* step) {
    return step ? dynamic_cast<VnExperienceData*>(step->ExperienceData.get()) : nullptr;
}

/// The instructions step that the step came from, else the step's own id.
inline std::string IdOf(const TimelineStep* step) {
    if (!step) return {};
    const VnExperienceData* data = DataOf(step);
    const std::string source = data ? data->SourceStepId() : std::string();
    return source.empty() ? step->Id() : source;
}

/// A building step's own sub-build, else the one that its co-building data names.
inline ISubBuildInfo* ParentOf(const TimelineStep* step) {
    if (const auto* biStep = dynamic_cast<const BiStep*>(step); biStep && biStep->ParentSubBuild)
        return biStep->ParentSubBuild;
    const VnExperienceData* data = DataOf(step);
    return data ? data->Parent() : nullptr;
}

} // namespace QudaPlatform::CoBuilding::VnSteps
