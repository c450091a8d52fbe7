#pragma once

#include <unordered_map>

#include "timeline-data/core/CoreViewInfo.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

/// Maps the orders of bricks that views share to scene bricks once, for all the views that take a stretch of one.
class SceneBrickOrders {
public:
    explicit SceneBrickOrders(const SceneBricksByBrick& brickMap) : _brickMap(brickMap) {}

    const SceneBricksByBrick& BrickMap() const { return _brickMap; }

    /// In order and with repeats; bricks that the map lacks are left out.
    SharedSceneBrickList Map(const SharedBrickList& bricks);

private:
    struct MappedOrder {
        std::shared_ptr<const BrickList> Order;
        std::shared_ptr<const SceneBrickList> SceneBricks;
        /// For each place in the order and the end, how many bricks before it have a scene brick.
        std::vector<std::size_t> MappedBefore;
    };

    const SceneBricksByBrick& _brickMap;
    std::unordered_map<const BrickList*, MappedOrder> _orders;
};

/// One view of a step or sub-build, with its scene bricks and its camera.
class ViewInfo : public Object {
public:
    std::shared_ptr<QudaPlatform::CoreViewInfo> CoreViewInfo;
    std::shared_ptr<StepCameraData> CameraData;
    /// For when the parts panel is out of the way.
    std::shared_ptr<StepCameraData> EnlargedCameraData;
    /// Both share the sub-build's order where the core view does, since each is most of the model at one end.
    SharedSceneBrickList ActiveBricks;
    SharedSceneBrickList InactiveBricks;
    SceneBrickList GhostableBricks;

    const SharedBrickList& CoreActiveBricks() const { return CoreViewInfo->ActiveBricks; }
    const SharedBrickList& CoreInactiveBricks() const { return CoreViewInfo->InactiveBricks; }
    const BrickList& CoreGhostableBricks() const { return CoreViewInfo->GhostableBricks; }
    const std::string& PersistentId() const { return CoreViewInfo->PersistentId; }
    const std::string& Name() const { return CoreViewInfo->Name; }
    ViewType Type() const { return CoreViewInfo->Type; }
    const ExplodeList& Explosions() const { return CoreViewInfo->Explosions; }
    const MekLib::Transformation& ModelTransformation() const { return CoreViewInfo->ModelTransformation; }
    const std::optional<QudaPlatform::FunctionArrows>& FunctionArrows() const { return CoreViewInfo->FunctionArrows; }
    MekLib::CameraInfo* Camera() const { return CoreViewInfo->CameraInfo; }
    const QudaPlatform::CameraFittings& CameraFittings() const { return CoreViewInfo->CameraFittings; }
    void SetFunctionArrows(std::optional<QudaPlatform::FunctionArrows> arrows) {
        CoreViewInfo->SetFunctionArrows(arrows);
    }

    void SetupSceneBricks(const SceneBricksByBrick& brickMap);
    /// With the orders that the views of a timeline share.
    void SetupSceneBricks(SceneBrickOrders& orders);
    /// In order and with repeats; bricks that the map lacks are left out.
    static void MapBricks(std::span<MekLib::Brick* const> bricks, const SceneBricksByBrick& brickMap,
                          SceneBrickList& targetList);

protected:
    explicit ViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView);
};

/// A view of the instructions file.
class BiViewInfo final : public ViewInfo {
public:
    explicit BiViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView);
    /// The caller keeps the model alive.
    BiViewInfo(MekLib::View* view, ViewType viewType);
};

/// A view that is made up at run time.
class CustomViewInfo final : public ViewInfo {
public:
    CustomViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView, std::shared_ptr<StepCameraData> cameraData);
    /// The caller keeps the model alive.
    CustomViewInfo(SharedSceneBrickList active, SharedSceneBrickList inactive, SceneBrickList ghostable,
                   ExplodeList explosions, std::shared_ptr<StepCameraData> cameraData, MekLib::CameraInfo* camera,
                   const QudaPlatform::CameraFittings& cameraFittings,
                   const MekLib::Transformation& modelTransformation);

    /// A copy of `source` with other bricks, and without the explosions that have arrows.
    static Ref<CustomViewInfo> WithoutArrows(const ViewInfo& source, SharedSceneBrickList active,
                                             SharedSceneBrickList inactive, SceneBrickList ghostable,
                                             std::shared_ptr<StepCameraData> cameraData);

private:
    MekLib::ModelHandle _model;
};

} // namespace QudaPlatform
