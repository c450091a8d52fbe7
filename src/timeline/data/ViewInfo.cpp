#include "timeline/data/ViewInfo.h"

#include "scene/SceneBrick.h"
#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform {

namespace {

BrickList BricksOf(const SceneBrickList& sceneBricks) {
    return Map(sceneBricks, [](const Handle<SceneBrick>& sceneBrick) { return sceneBrick->Brick; });
}

} // namespace

ViewInfo::ViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView) : CoreViewInfo(std::move(coreView)) {
    Require(CoreViewInfo);
}

void ViewInfo::SetupSceneBricks(const SceneBricksByBrick& brickMap) {
    MapBricks(CoreActiveBricks(), brickMap, ActiveBricks);
    MapBricks(CoreInactiveBricks(), brickMap, InactiveBricks);
    MapBricks(CoreGhostableBricks(), brickMap, GhostableBricks);
}

void ViewInfo::MapBricks(const BrickList& bricks, const SceneBricksByBrick& brickMap, SceneBrickList& targetList) {
    targetList.clear();
    targetList.reserve(bricks.size());
    for (MekLib::Brick* brick : bricks)
        if (const auto* sceneBrick = Find(brickMap, brick)) targetList.push_back(*sceneBrick);
}

BiViewInfo::BiViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView) : ViewInfo(std::move(coreView)) {}

BiViewInfo::BiViewInfo(MekLib::View* view, ViewType viewType)
    : ViewInfo(std::make_shared<QudaPlatform::CoreViewInfo>(view, viewType)) {}

CustomViewInfo::CustomViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView,
                               std::shared_ptr<StepCameraData> cameraData)
    : ViewInfo(std::move(coreView)) {
    CameraData = std::move(cameraData);
}

CustomViewInfo::CustomViewInfo(SceneBrickList active, SceneBrickList inactive, SceneBrickList ghostable,
                               ExplodeList explosions, std::shared_ptr<StepCameraData> cameraData,
                               MekLib::CameraInfo* camera, const QudaPlatform::CameraFittings& cameraFittings,
                               const MekLib::Transformation& modelTransformation)
    : CustomViewInfo(std::make_shared<QudaPlatform::CoreViewInfo>(BricksOf(active), BricksOf(inactive),
                                                                  BricksOf(ghostable), std::move(explosions), camera,
                                                                  cameraFittings, modelTransformation),
                     std::move(cameraData)) {
    ActiveBricks = std::move(active);
    InactiveBricks = std::move(inactive);
    GhostableBricks = std::move(ghostable);
}

Ref<CustomViewInfo> CustomViewInfo::WithoutArrows(const ViewInfo& source, SceneBrickList active,
                                                  SceneBrickList inactive, SceneBrickList ghostable,
                                                  std::shared_ptr<StepCameraData> cameraData) {
    auto explosions = Filter(source.Explosions(), [](const MekLib::Explode* explode) { return !HasArrows(*explode); });
    auto view = Make<CustomViewInfo>(std::move(active), std::move(inactive), std::move(ghostable),
                                     std::move(explosions), std::move(cameraData), source.Camera(),
                                     source.CameraFittings(), source.ModelTransformation());
    view->_model = source.CoreViewInfo;
    return view;
}

} // namespace QudaPlatform
