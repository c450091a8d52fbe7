#pragma once

#include "directing/InstructionsTransitionContext.h"
#include "engine/async/Task.h"
#include "engine/core/Event.h"

namespace QudaPlatform {

/// One stage of a step change.
class IBaseTransition {
public:
    virtual ~IBaseTransition() = default;

    virtual Task<> Execute() = 0;
    /// Ends it now, as if it had finished.
    virtual void Complete() = 0;
    /// Ends it where it stands.
    virtual void Kill() = 0;
};

/// A transition that answers a tap on Next in its own way; any other ends its whole sequence.
class IProceedableSequence {
public:
    virtual ~IProceedableSequence() = default;

    virtual void Proceed() = 0;
    /// Whether the tap then also ends the sequence, and moves on to the next step.
    virtual bool ShouldCompleteTransitionAfterProceeding() const = 0;
};

/// A transition that can be cut short at any moment, and that cleans up however it ends.
class BaseTransitionSequence : public Object, public virtual IBaseTransition {
public:
    explicit BaseTransitionSequence(Ref<InstructionsTransitionContext> context) : _context(std::move(context)) {}

    /// Is told whether the transition was killed. Every `Complete` and `Kill` raises it, also after the end.
    Event<bool> Completed;

    bool IsPlaying() const { return _cts && !_cts->IsCancellationRequested(); }

    /// Ends normally also when it is cut short.
    Task<> Execute() override;
    void Complete() override { End(false); }
    void Kill() override { End(true); }

protected:
    /// Being cut short only abandons this task: it runs on unless it waits through `Wait` or with `Token()`.
    virtual Task<> PlaySequence() = 0;
    /// Establishes what must hold afterwards.
    virtual void Cleanup() {}

    CancellationToken Token() const { return _cts ? _cts->Token() : CancellationToken{}; }
    /// Nothing after this wait runs once the transition has been cut short.
    Task<> Wait(Task<> task);
    /// Waits for an operation that calls back: `WaitFor([&](Action<> done) { view->Hide(done); })`.
    template <class Start>
    Task<> WaitFor(Start start) {
        const TaskCompletionSource<> done(Token());
        start(done.Completer());
        return Wait(done.GetTask());
    }

    IStepVisualizerControl& Visualizer() const { return *_context->StepVisualizer; }
    IStepNavigationControl& Navigation() const { return *_context->StepNavigation; }
    IExplosionsManager& Explosions() const { return *_context->ExplosionsManager; }
    /// Only for a change to a building step.
    const InstructionsTransitionHelper& Change() const { return Require(_context->TransitionHelper); }
    void HideElementOverview() const;

    const Ref<InstructionsTransitionContext> _context;

private:
    void End(bool isKilled);

    std::optional<CancellationTokenSource> _cts;
};

/// A transition in three phases. It starts from the scene of the step being left and, however it ends, leaves that of
/// the step being entered.
class CameraTransitionSequence : public BaseTransitionSequence {
public:
    using BaseTransitionSequence::BaseTransitionSequence;

    Event<> PreCameraSequenceCompleted;
    Event<> CameraSequenceCompleted;
    Event<> PostCameraSequenceCompleted;

    /// One completed before it began, as when its sequence is cut short ahead of it, still puts the target step in
    /// place.
    void Complete() override;

protected:
    virtual Task<> PreCameraSequence() = 0;
    virtual Task<> CameraSequence() = 0;
    virtual Task<> PostCameraSequence() = 0;
    /// Puts the target step in place at once.
    virtual void CompleteInternal();

    Task<> PlaySequence() override;
    void Cleanup() override;

private:
    void ShowSourceStep();

    bool _hasBegun = false;
    bool _isCompleted = false;
};

using ICameraTransition = CameraTransitionSequence;

} // namespace QudaPlatform
