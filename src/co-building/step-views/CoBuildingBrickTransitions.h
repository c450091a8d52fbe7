#pragma once

#include "directing/BaseTransitionSequence.h"
#include "timeline/TimelineTypes.h"

namespace QudaPlatform::CoBuilding {

/// What a change between the step view and the hub works on.
class DuzeTransitionContext : public Object {
public:
    DuzeTransitionContext(bool showShadows, bool canBeAnimated)
        : ShowShadows(showShadows), CanBeAnimated(canBeAnimated) {}

    const bool ShowShadows;
    /// Read by the transitions that derive from the base one.
    const bool CanBeAnimated;
    Handle<IStepVisualizerControl> StepVisualizer;
    Ref<ViewInfo> ToView;
    Ref<BiStep> FromStep;
    Action<bool> RequestShowUI;
    Action<bool> RequestLockInput;
};

/// The base of the changes between the step view and the hub: it readies the stickers, and its completion puts the
/// target view in place in one go.
class BasicBrickTransition : public Object, public virtual IBaseTransition {
public:
    explicit BasicBrickTransition(Ref<DuzeTransitionContext> context) : _context(std::move(context)) {}

    float StickerAnimationDelay = 1;
    float StickerAnimationDuration = 1;
    bool IsCompleted = false;

    Task<> Execute() override;
    /// Skips the camera sequence.
    void Complete() override { CompleteInternal(); }
    void Kill() override {}

protected:
    virtual void CompleteInternal();
    /// A derived transition calls this first.
    virtual Task<> CameraSequence();

    IStepVisualizerControl& Visualizer() const { return *_context->StepVisualizer; }

    const Ref<DuzeTransitionContext> _context;
};

/// Leaves a step: the parts panel comes out of full screen, the interface hides, and the step's bricks may fade out.
class BasicOutTransition final : public BaseTransitionSequence {
public:
    BasicOutTransition(Ref<InstructionsTransitionContext> context, bool fadeBricks)
        : BaseTransitionSequence(std::move(context)), _fadeBricks(fadeBricks) {}

protected:
    /// Fails with a `TimeoutException` when the panel stays in full screen for 3 s.
    Task<> PlaySequence() override;

private:
    static constexpr float FULLSCREEN_EXIT_LIMIT = 3;

    float _fadeOutModelToGhostTime = 0.5f;
    bool _fadeBricks;
};

} // namespace QudaPlatform::CoBuilding
