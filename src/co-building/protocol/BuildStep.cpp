/*
 * Fills history entries from two sources, a step of the local timeline or a step the server sent,
 * and turns an entry back into a plain step. Both conversions between step types go through one
 * copy helper, so they carry the same members.
 */
#include "co-building/protocol/BuildStep.h"

#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"

namespace QudaPlatform::CoBuilding {
namespace {

/// The members that a step and its history entry have in common.
void CopyHistoryMembers(const BuildStep& from, BuildStep& to) {
    // Members not listed here, such as HasHandover, keep the target's values; the pointer members
    // are shared, not cloned.
    to.StepId = from.StepId;
    to.StepName = from.StepName;
    to.MultiBuildIndex = from.MultiBuildIndex;
    to.Progress = from.Progress;
    to.ProgressDecimals = from.ProgressDecimals;
    to.Receive = from.Receive;
    to.BagsToOpen = from.BagsToOpen;
    to.MultiBuildProgress = from.MultiBuildProgress;
}

} // namespace

HistoricalBuildStep::HistoricalBuildStep(const ZemoraStep& step) {
    StepId = step.Id();
    StepName = step.Name();
    MultiBuildIndex = step.GetFirstAncestorMultiBuildIndex();
    // Outside a multi-build the pointer stays null. Index 2 with multiplier 4 gives Current 2 and
    // Total 4.
    if (const auto multiBuild = step.GetMultiBuildData()) {
        MultiBuildProgress = std::make_shared<CoBuilding::MultiBuildProgress>();
        MultiBuildProgress->Current = multiBuild->MultiBuildIndex;
        MultiBuildProgress->Total = multiBuild->Multiplier;
        if (const SubBuildInfo* parent = multiBuild->MultiBuildParent.Get())
            MultiBuildProgress->SubBuildIdForMultiBuildWidget = parent->Id();
    }
}

HistoricalBuildStep::HistoricalBuildStep(const BuildStep& step) { CopyHistoryMembers(step, *this); }

BuildStep HistoricalBuildStep::ConvertToBuildStep() const {
    BuildStep step;
    // CompletedAt has no place in a plain step and is dropped.
    CopyHistoryMembers(*this, step);
    return step;
}

} // namespace QudaPlatform::CoBuilding
