#pragma once

#include "engine/input/PointerEvents.h"

namespace Engine {

/// Lets the graphics of the canvas on its object take pointer input, while it is enabled. A nested canvas needs its
/// own.
class GraphicRaycaster final : public Component {
public:
    /// The hits of all enabled ray casters, top first.
    static std::vector<RaycastResult> RaycastAll(Vector2 screenPoint);
};

} // namespace Engine
