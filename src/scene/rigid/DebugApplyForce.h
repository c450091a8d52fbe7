#pragma once

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

/// Put on the driver body's object at run time, it sets the axis and strength with which keys K and L turn it.
class DebugApplyForce final : public Engine::Component {
public:
    /// In the body's own space.
    Engine::Vector3 Axis{1, 0, 0};
    float Force = 10;
};
