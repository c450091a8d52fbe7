#pragma once

#include "engine/scene/SceneObject.h"

namespace QudaPlatform {
using namespace Engine;

/// Raises the click of the configurable or plain button on an object, whether or not a user could press it.
void Click(SceneObject* object);

} // namespace QudaPlatform
