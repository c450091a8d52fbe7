/*
 * Pairs the bricks of a core view with the scene bricks that stand for them. Setting up a view
 * translates its active and inactive lists through `SceneBrickOrders`, which maps a shared order
 * once and then hands out stretches of the result, while the ghostable bricks are mapped directly.
 * Custom views go the other way: they start from scene bricks and derive a core view from them.
 */
#include "timeline/data/ViewInfo.h"

#include "scene/SceneBrick.h"
#include "timeline-data/queries/StepExtensions.h"

namespace QudaPlatform {

namespace {

// Works for shared and plain lists alike. Every entry is dereferenced, so none may be null.
template <class SceneBricks>
BrickList BricksOf(const SceneBricks& sceneBricks) {
    return Map(sceneBricks, [](const Handle<SceneBrick>& sceneBrick) { return sceneBrick->Brick; });
}

} // namespace

ViewInfo::ViewInfo(std::shared_ptr<QudaPlatform::CoreViewInfo> coreView) : CoreViewInfo(std::move(coreView)) {
    Require(CoreViewInfo);
}

SharedSceneBrickList SceneBrickOrders::Map(const SharedBrickList& bricks) {
    if (bricks.empty()) return {};
    // A whole list may be one view's own, which the table would keep for nothing; the last steps of a sub-build
    // show all of an order that its earlier steps have mapped already.
    if (bricks.size() == bricks.Whole()->size() && !_orders.contains(bricks.Whole().get())) {
        // Nothing is stored on this path, so a later stretch of the same order still builds its
        // own table entry.
        SceneBrickList sceneBricks;
        ViewInfo::MapBricks(bricks, _brickMap, sceneBricks);
        return sceneBricks;
    }
    auto [entry, isNew] = _orders.try_emplace(bricks.Whole().get());
    MappedOrder& mapped = entry->second;
    if (isNew) {
        // Keeping the order keeps its address from being taken by another.
        mapped.Order = bricks.Whole();
        SceneBrickList sceneBricks;
        sceneBricks.reserve(mapped.Order->size());
        // One place more than the order has bricks, because a stretch that runs to the end looks
        // up the count after the last brick.
        mapped.MappedBefore.reserve(mapped.Order->size() + 1);
        for (MekLib::Brick* brick : *mapped.Order) {
            mapped.MappedBefore.push_back(sceneBricks.size());
            if (const auto* sceneBrick = Find(_brickMap, brick)) sceneBricks.push_back(*sceneBrick);
        }
        mapped.MappedBefore.push_back(sceneBricks.size());
        mapped.SceneBricks = std::make_shared<const SceneBrickList>(std::move(sceneBricks));
    }
    // Places in the order shift where bricks had no scene brick, so both ends are translated. For
    // the order A, B, C, D with B unmapped, `MappedBefore` is 0, 1, 1, 2, 3; the stretch B, C
    // starts at 1 and has 2 - 1 = 1 scene brick, C.
    const std::size_t from = mapped.MappedBefore[bricks.Start()];
    return {mapped.SceneBricks, from, mapped.MappedBefore[bricks.Start() + bricks.size()] - from};
}

// The table lives for this call only, so the view's two lists can share a mapped order with each
// other but not with other views.
void ViewInfo::SetupSceneBricks(const SceneBricksByBrick& brickMap) {
    SceneBrickOrders orders(brickMap);
    SetupSceneBricks(orders);
}

void ViewInfo::SetupSceneBricks(SceneBrickOrders& orders) {
    ActiveBricks = orders.Map(CoreActiveBricks());
    InactiveBricks = orders.Map(CoreInactiveBricks());
    MapBricks(CoreGhostableBricks(), orders.BrickMap(), GhostableBricks);
}

void ViewInfo::MapBricks(std::span<MekLib::Brick* const> bricks, const SceneBricksByBrick& brickMap,
                         SceneBrickList& targetList) {
    // Emptied first, so that setting up a view again replaces its bricks instead of adding to
    // them.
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

// The delegated constructor reads the three lists to build the core view before the body moves
// them into the members. Moving them any earlier would leave the core view without bricks.
CustomViewInfo::CustomViewInfo(SharedSceneBrickList active, SharedSceneBrickList inactive, SceneBrickList ghostable,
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

Ref<CustomViewInfo> CustomViewInfo::WithoutArrows(const ViewInfo& source, SharedSceneBrickList active,
                                                  SharedSceneBrickList inactive, SceneBrickList ghostable,
                                                  std::shared_ptr<StepCameraData> cameraData) {
    // Only the list is new; the explosions kept are still the source's own objects. The source's
    // function arrows, name and id are not handed on.
    auto explosions = Filter(source.Explosions(), [](const MekLib::Explode* explode) { return !HasArrows(*explode); });
    auto view = Make<CustomViewInfo>(std::move(active), std::move(inactive), std::move(ghostable),
                                     std::move(explosions), std::move(cameraData), source.Camera(),
                                     source.CameraFittings(), source.ModelTransformation());
    // The explosions and the camera are borrowed by pointer, so the copy holds a handle from the
    // source's core view for as long as it lives.
    view->_model = source.CoreViewInfo;
    return view;
}

} // namespace QudaPlatform
