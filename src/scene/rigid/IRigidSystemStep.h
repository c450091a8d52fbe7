#pragma once

#include "scene/SceneBrick.h"

namespace QudaPlatform::BrickConnectivity {

/// What a rigid system reads of a step: the bricks that the step's current view shows as active. The timeline's
/// steps answer for themselves, so that a step view hands its step over as it is.
class IRigidSystemStep {
public:
    virtual ~IRigidSystemStep() = default;
    virtual SceneBrickList CurrentActiveBricks() const = 0;
};

} // namespace QudaPlatform::BrickConnectivity
