#pragma once

#include "directing/BaseTransitionSequence.h"
#include "engine/async/Cancellation.h"
#include "engine/math/Vector.h"

namespace QudaPlatform::CoBuilding {

class HandoverBuildStepData;
class IBagChangeNotificationControl;
class IHandoverControl;
class VnExperienceData;

/// Shows the sub-builds that other builders hand to this one at the step, and lets the step begin only once the
/// builder has confirmed every one. Nothing hurries or cuts it.
class HandoverTransition final : public Object, public virtual IBaseTransition {
public:
    HandoverTransition(Handle<IHandoverControl> handoverControl, std::shared_ptr<VnExperienceData> stepData);

    Task<> Execute() override;
    void Complete() override {}
    void Kill() override {}

private:
    Handle<IHandoverControl> _handoverControl;
    /// Holds the step's hand-over data alive while the screen reads it.
    std::shared_ptr<VnExperienceData> _stepData;
    CancellationTokenSource _cts;
};

/// Waits for the banner that asks for other bags. Cut short, the sequence goes on and the banner plays to its end.
class BagSwitchTransition final : public Object, public virtual IBaseTransition {
public:
    /// `fromStep` may be null.
    BagSwitchTransition(Handle<IBagChangeNotificationControl> control, Ref<BiStep> fromStep, Ref<BiStep> toBiStep);

    Task<> Execute() override;
    void Complete() override { Stop(); }
    void Kill() override { Stop(); }

private:
    void Stop();

    Ref<BiStep> _fromStep;
    Ref<BiStep> _toBiStep;
    Handle<IBagChangeNotificationControl> _control;
    std::optional<CancellationTokenSource> _cts{std::in_place};
};

/// The camera move into another sub-build: the ghosted rest of the previous one fades away, then its bricks fade out
/// while the camera slides their centre aside, before the new sub-build's step is put in place.
class VnSubBuildCameraTransitionSequence final : public CameraTransitionSequence {
public:
    explicit VnSubBuildCameraTransitionSequence(Ref<InstructionsTransitionContext> context);

    float FadeOutModelToGhostTime = 0.7f;
    Vector2 TargetViewportPosition;

protected:
    Task<> PreCameraSequence() override { return {}; }
    Task<> CameraSequence() override;
    Task<> PostCameraSequence() override { return {}; }

private:
    Vector3 ModelPosition(const BiStep& from) const;
};

} // namespace QudaPlatform::CoBuilding
