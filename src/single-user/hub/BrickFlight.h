#pragma once

#include "engine/async/Routine.h"
#include "engine/math/Quaternion.h"
#include "timeline/TimelineTypes.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {

/// One end of a flight: a view, and where its camera stands.
struct AnimationsViewData {
    QudaPlatform::ViewInfo* ViewInfo = nullptr;
    IExplosionsManager* ExplosionsManager = nullptr;
    Vector3 CameraPosition;
    Quaternion CameraRotation;
};

/// Carries bricks from one view into another in front of a camera that stands still.
namespace BrickFlight {

using EndPoses = std::vector<CustomizationBrickAnimationData>;

/// Where each part must end, as the camera of `to` sees it. Those without a twin in the other view are left out.
/// With `reposition` the bricks belong to `to`, and are also laid out as `from` shows their twins.
EndPoses GetAnimationPositionsFromView(const AnimationsViewData& from, const AnimationsViewData& to,
                                       const SceneBrickList& bricks, bool reposition);

/// Moves the parts as one, then each on its own. There must be at least one. However the routine ends, they are back
/// under their parents; their poses are the caller's to restore.
Routine Fly(EndPoses poses, Handle<Transform> camera, Action<> onUpdate);

} // namespace BrickFlight
} // namespace QudaPlatform
