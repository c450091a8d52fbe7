#pragma once

#include "engine/graphics/Camera.h"
#include "engine/math/Bounds.h"

namespace QudaPlatform {

using namespace Engine;

class SceneBrick;

/// Frames bricks with a camera. Of the bricks under a root, only the active and visible ones count.
namespace CameraUtils {

/// The exact box around the vertices.
Bounds GetBounds(const SceneObject& root);
/// Width and height as the camera sees them, then the root's place in that box from 0 to 1; zero without vertices.
Vector4 ComputeBrickSize(const Transform& cameraTransform, const std::vector<Handle<SceneBrick>>& bricks,
                         const Transform& root);
Vector4 ComputeBrickSize(const Transform& cameraTransform, const SceneObject& root);
/// A perspective camera also gets the long lens of the instructions.
void SetCameraMode(Camera& camera, bool orthographic);
/// Only an orthographic camera leaves the padding, a fraction of the view.
void ZoomFit(Camera& camera, const SceneObject& root, float padding);
void ZoomFitOrtho(Camera& camera, const SceneObject& root, const Bounds& bounds, float padding);

} // namespace CameraUtils

namespace SceneUtils {
inline SceneObject* GetBricksOnScreen() { return SceneObject::Find("BI_Path"); }
} // namespace SceneUtils

} // namespace QudaPlatform
