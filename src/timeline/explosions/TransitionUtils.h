#pragma once

#include "engine/math/Quaternion.h"
#include "engine/tween/Tween.h"
#include "timeline/TimelineTypes.h"

namespace Engine {
class Transform;
}

namespace QudaPlatform {

/// Where a part stands, as seen from a camera.
struct CustomizationBrickAnimationData {
    Handle<ScenePart> Part;
    Vector3 FinalPosition;
    Quaternion FinalRotation;
};

/// Changes from one view to another by moving the bricks instead of the camera.
namespace TransitionUtils {

/// The pose of every part, exploded as in the view, relative to a camera at that pose. It leaves the arrows hidden.
std::vector<CustomizationBrickAnimationData>
GetAnimationPositionsFromView(const ViewInfo* viewInfo, SceneBrickSpan bricks, Vector3 cameraPosition,
                              Quaternion cameraRotation, IExplosionsManager* explosionsManager);

/// The parts keep their new poses afterwards. Without any part it completes at once, and gives an empty sequence.
Sequence AnimateBricksBetweenViews(const ViewInfo* targetViewInfo, SceneBrickSpan bricksToBeAnimated,
                                   Vector3 targetCameraPosition, Quaternion targetCameraRotation,
                                   const Transform* stepVisualizerCameraTransform, IExplosionsManager* explosionManager,
                                   Action<> onAnimationSequenceUpdate, Action<> onComplete);

} // namespace TransitionUtils

} // namespace QudaPlatform
