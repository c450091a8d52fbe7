#pragma once

#include "engine/core/Callback.h"

namespace QudaPlatform::CoBuilding {

using namespace Engine;

/// A screen that can hand the building phase's one 3D view to another screen and take it back.
class IRestorableVisualizerView {
public:
    virtual ~IRestorableVisualizerView() = default;
    /// Plays the way out of this screen; the view is then hidden at once by whoever switches.
    virtual void TransitionOut(Action<> onComplete, bool immediate) = 0;
    /// Takes the 3D view over and brings the screen's own picture back.
    virtual void Restore(Action<> onComplete, bool immediate) = 0;
};

} // namespace QudaPlatform::CoBuilding
