#pragma once

#include "content/product/SubModelInfo.h"
#include "engine/async/Task.h"
#include "timeline-data/core/CoreViewInfo.h"

namespace QudaPlatform {

class SkuProgressController;

/// Every step of a sub-model as the bricks that it adds, those that are built first.
struct PreviewTimeline {
    std::vector<BrickList> Steps;
    int CompletedStepCount = 0;

    /// Works on another thread, from a copy of the progress.
    static Task<PreviewTimeline> Build(SubModelInfo& subModel, const SkuProgressController* progress);
};

/// Where in the instructions the finished model is shown: before a choice between finished models, the one that
/// every choice builds on.
struct FinishedModel {
    MekLib::SubBuild* Root = nullptr;
    MekLib::Step* Step = nullptr;
    MekLib::View* View = nullptr;

    /// Throws when the sub-model has no such view.
    static FinishedModel Of(SubModelInfo& subModel);
    /// Works on another thread.
    Task<BrickList> VisibleBricks(std::shared_ptr<MekLib::BuildingExperience> instructions) const;
};

} // namespace QudaPlatform
