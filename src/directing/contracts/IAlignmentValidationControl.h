#pragma once

#include "engine/math/Vector.h"
#include "framework/agents/IControl.h"
#include "timeline/TimelineTypes.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

struct CreateAlignmentValidationOptions {
    /// The step view's.
    Handle<Engine::Camera> Camera;
};

/// The check mark beside a model that is shown at its real size.
class IAlignmentValidationControl : public virtual IControl {
public:
    virtual void Show(ViewInfo* viewInfo, const SceneBrickList& bricksAlreadyIntroduced) = 0;
    virtual void Hide() = 0;
    /// The world position under which the attention icons go.
    virtual Vector3 GetAlignmentValidationBottomIconsPosition() const = 0;
};

} // namespace QudaPlatform
