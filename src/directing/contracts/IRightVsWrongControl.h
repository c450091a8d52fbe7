#pragma once

#include "engine/math/Vector.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform {

class IImageService;

struct RightVsWrongOptions {
    Handle<IImageService> ImageService;
    Vector2Int ImageResolution;
    Handle<IExplosionsManager> ExplosionsManager;
};

/// The card that compares a step done wrong with the step done right.
class IRightVsWrongControl : public virtual IControl {
public:
    /// Only calls back for a step without the two views.
    virtual void Show(BiStep* biStep, bool immediate, Action<> onComplete = {}) = 0;
    /// A show that is under way calls back first.
    virtual void Hide() = 0;
};

} // namespace QudaPlatform
