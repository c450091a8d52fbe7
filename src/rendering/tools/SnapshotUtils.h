#pragma once

#include "engine/math/Color.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform::SnapshotUtils {

/// The tint of the first see-through surface of the visible bricks under an object, with alpha 0; else clear black.
Engine::Color GetTransparentColor(const Engine::SceneObject& brickObject);

} // namespace QudaPlatform::SnapshotUtils
