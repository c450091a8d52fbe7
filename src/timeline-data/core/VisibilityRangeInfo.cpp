/*
 * Finds the steps at which a visibility range starts and ends, comparing by id where the model
 * step has one and by identity otherwise.
 */
#include "timeline-data/core/VisibilityRangeInfo.h"

#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform {
namespace {

bool StandsFor(const CoreBiStep& record, const MekLib::Step* step) {
    if (!step) return false;
    // Older files may give their steps no id.
    const auto& id = step->PersistentId();
    return id && !id->empty() ? MatchesId(record, *id) : record.BiStep == step;
}

} // namespace

VisibilityRangeInfo::VisibilityRangeInfo(const MekLib::VisibilityRange& visibilityRange,
                                         const std::vector<CoreBiStep*>& relevantSteps, BrickSet pathBricks)
    : VisibilityRange(visibilityRange), Bricks(std::move(pathBricks)) {
    for (auto* step : relevantSteps) {
        // The start is kept once found, while the end is overwritten by later matches, so a range
        // over a repeated step spans all its copies.
        if (!StartBiStepInCurrentTimeline && StandsFor(*step, StartStep())) StartBiStepInCurrentTimeline = step;
        if (StandsFor(*step, EndStep())) EndBiStepInCurrentTimeline = step;
    }
}

} // namespace QudaPlatform
