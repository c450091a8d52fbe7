#pragma once

#include "engine/scene/Component.h"

namespace Engine {

/// Lets the graphics of the canvas on its object take touches while it is enabled. A nested canvas needs its own.
class GraphicRaycaster final : public Component {};

} // namespace Engine
