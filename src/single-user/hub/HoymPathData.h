#pragma once

#include "engine/math/Bounds.h"
#include "single-user/hub-context/HomeOfYourModelContext.h"
#include "single-user/vocabulary/ModeEvents.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

class ILumoProximityBrickService;

struct HoymBrickData {
    Bounds BrickBounds;
};

/// Where one path is in the finished model.
struct HoymPathData {
    /// These two are about the bricks of `AdditionalBrickData`.
    Engine::Bounds Bounds;
    Vector3 MeanPositionOfBricks;
    std::shared_ptr<StepCameraData> ZoomedInCameraData;
    /// The bricks that its hotspot may stand on.
    OrderedMap<Handle<SceneBrick>, HoymBrickData> AdditionalBrickData;
    SceneBrickList BricksActiveInEOAH;
    /// Choosing it opens the base model instead of focusing.
    bool IsLinkToBaseModel = false;

    /// In the order of `AdditionalBrickData`.
    std::vector<Vector2> GetCanvasSpacePositionsOfBricks(const Camera& camera, Vector2 canvasSize) const;
};

using HoymPaths = OrderedMap<Ref<Hoym::Node>, HoymPathData>;

/// What the hub asks about a path. Each timeline has scene bricks of its own, so they are matched by persistent id.
namespace Hoym {

/// Both keep the order of `bricks`.
SceneBrickList Among(SceneBrickSpan bricks, SceneBrickSpan others);
SceneBrickList Except(SceneBrickSpan bricks, SceneBrickSpan others);

/// Those of the finished model's bricks that the path has placed up to that step. Index 0 means the whole path.
SceneBrickList GetBricksToHighlightInDetailsView(const Node& path, int savedStepIndex,
                                                 SceneBrickSpan bricksActiveInEOAH);
/// The finished model's bricks that stand for the path: if possible, those that no earlier path has built.
SceneBrickList GetPathBricks(const Node& path, SceneBrickSpan bricksActiveInEOAH,
                             const ILumoProximityBrickService* lumoBricks);

/// The step at which the builder left the path.
ZemoraStep* GetCurrentStepInfo(const CompoundPathProgressSettings& progress, const Node& path);
/// The last step for any index beyond it.
ZemoraStep* GetCurrentStepInfo(int stepIndex, const Node& path);
/// The last sub-build for any index beyond it.
MekLib::SubBuild* GetActiveSubBuild(int currentStepIndex, const std::vector<MekLib::SubBuild*>& pathSubBuilds);
/// For each bag, the index of the first step that needs it, and its number.
std::vector<std::pair<int, int>> GetStepBagData(const Node& path);

ProgressType ProgressOf(const Node& path);
/// Empty when it has none.
std::string NameOf(const MekLib::SubBuild* path);
/// That of its first path.
std::string NameOf(const Node& path);

} // namespace Hoym
} // namespace QudaPlatform
