#pragma once

#include "content/product/SubModelInfo.h"
#include "single-user/progress/ProgressLock.h"
#include "single-user/progress/SkuProgressSettings.h"
#include "timeline/BuildingInstructionInfo.h"
#include "timeline/data/BiStep.h"

#include <memory>
#include <string>
#include <vector>

namespace QudaPlatform {

class IChoiceData;

/// The view of the finished model.
struct Overview {
    Overview() = default;
    Overview(TimelineContext* context, BiStep* step, QudaPlatform::ViewInfo* view)
        : Overview(context, step, view, {context}) {}
    Overview(TimelineContext* context, BiStep* step, QudaPlatform::ViewInfo* view,
             std::vector<Ref<TimelineContext>> timelineContexts)
        : Step(step), ViewInfo(view), OverviewTimelineContext(context), TimelineContexts(std::move(timelineContexts)) {}

    Ref<BiStep> Step;
    /// Its active bricks are those that the hub shows.
    Ref<QudaPlatform::ViewInfo> ViewInfo;
    Ref<TimelineContext> OverviewTimelineContext;
    /// All that the hub may need.
    std::vector<Ref<TimelineContext>> TimelineContexts;
};

namespace Hoym {

/// What one hotspot stands for: a path, or several that are built as one.
class Node final : public Object {
public:
    /// The persistent id of the first path's instruction.
    std::string Id;
    Ref<SubModelInfo> SubModel;
    /// The root of each path, in order.
    std::vector<MekLib::SubBuild*> PathSubBuilds;
    std::vector<Ref<BuildingInstructionInfo>> BuildingInstructionInfos;
    SceneBrickList SceneBricks;
    CompoundPathProgressSettings PathProgressSettings;
    Ref<IProgressLockImplementation> ProgressLockImplementation;
    bool IsAssemblyNode = false;
    std::vector<Handle<Node>> Predecessors;
    ZemoraSteps Steps;

    std::string SubModelName() const { return SubModel ? SubModel->Name : std::string(); }
    bool IsLocked() const { return ProgressLockImplementation->IsLocked(SubModel, PathSubBuilds); }
    /// The first that holds a step of that id, or null.
    TimelineContext* GetTimelineContextForStep(const BiStep* step) const;
};

} // namespace Hoym

/// One model that the intro of an open story choice morphs through.
struct ChoiceViewApplicationData {
    Ref<ViewInfo> EOAHView;
    Ref<QudaPlatform::TimelineContext> TimelineContext;
};

/// What the hub shows.
struct HomeOfYourModelContext {
    QudaPlatform::Overview Overview;
    std::vector<Ref<Hoym::Node>> HotspotInfos;
    Ref<SubModelInfo> SubModel;
    /// Only once the story choice has been made.
    std::shared_ptr<IChoiceData> ChoiceData;
    /// Only while it is still open.
    std::vector<ChoiceViewApplicationData> ChoicesViewApplicationData;
    /// The open story choice, which the hub offers once every path before it is built.
    std::shared_ptr<IChoiceData> OpenChoiceData;
};

namespace InitialMediaStepsHelper {
/// Whether a video or an image comes before the path's first building step. A blank id or name counts as missing.
bool HasInitialMediaSteps(SubModelInfo* subModel, const std::string& pathId, const std::string& pathName);
} // namespace InitialMediaStepsHelper

} // namespace QudaPlatform
