#pragma once

#include "engine/scene/SceneObject.h"

namespace QudaPlatform {

using namespace Engine;

/// The camera of the 3D step view, ready to use: a `Camera` with a `PlatformMainCamera`, an `ODRController`, a
/// `CameraPositioningBehaviour` and the debug tools, and the main light as its child.
namespace StepCamera {

inline constexpr const char* TEMPLATE_PATH = "Prefabs/StepCamera";

SceneObject* Create(Transform* parent = nullptr);

} // namespace StepCamera
} // namespace QudaPlatform
