#pragma once

#include <functional>

namespace Engine {

class SceneObject;

/// Each active object once, in the order in which their transforms were made, as `FindComponents<Transform>()` gives
/// them but without casting every component: for a search of the whole scene that runs every frame.
void ForEachActiveObject(const std::function<void(SceneObject&)>& visit);

} // namespace Engine
