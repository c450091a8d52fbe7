#pragma once

#include <vector>

#include "directing/BaseTransitionSequence.h"

namespace QudaPlatform {

/// The transitions of one step change, played one after another.
class TransitionSequence final : public Object {
public:
    explicit TransitionSequence(Ref<InstructionsTransitionContext> context) : Context(std::move(context)) {}

    const Ref<InstructionsTransitionContext> Context;

    /// In this order around the transitions, each once a play, whatever becomes of them.
    Event<> OnSequenceStarted;
    Event<InstructionsTransitionContext*> OnTransitionStart;
    Event<> OnSequenceCompleted;
    Event<InstructionsTransitionContext*> Completed;

    /// These three ignore null.
    void Add(Ref<IBaseTransition> transition);
    void Insert(int index, Ref<IBaseTransition> transition);
    void Remove(const IBaseTransition* transition);
    const std::vector<Ref<IBaseTransition>>& GetTransitions() const { return _transitions; }

    template <class T>
    bool Holds() const {
        return std::ranges::any_of(_transitions, [](const auto& transition) { return transition.template As<T>(); });
    }

    /// A transition that fails is logged, and ends the sequence.
    Task<> Play();
    /// Kills the current transition and completes the rest without playing them; the sequence has ended when this
    /// returns.
    void Complete();
    /// What a tap on Next does.
    void Proceed();
    bool IsPlaying() const { return _isPlaying; }
    /// Whether that tap should also move on to the next step.
    bool CanFastForward() const;

private:
    Task<> PlayTransitions(CancellationToken token);
    void CompleteUnstarted(int first);

    std::vector<Ref<IBaseTransition>> _transitions;
    Ref<IBaseTransition> _currentTransition;
    CancellationTokenSource _cancellationTokenSource;
    bool _isPlaying = false;
};

using ITransitionSequence = TransitionSequence;

/// Plays one sequence at a time, and never queues.
class TransitionSequencePlayer final : public Object {
public:
    Event<ITransitionSequence*> OnSequenceStarted;
    Event<ITransitionSequence*> OnSequenceCompleted;

    /// Refused while another plays.
    Task<> PlaySequence(Ref<ITransitionSequence> sequence);
    /// The player is free again when this returns.
    void CancelPlayback();
    bool IsPlaying() const { return _currentSequence && _currentSequence->IsPlaying(); }
    bool CanFastForward() const { return _currentSequence && _currentSequence->CanFastForward(); }
    void Proceed();
    /// Call it while the agents that the transitions drive are still there.
    void Cleanup();

private:
    Ref<ITransitionSequence> _currentSequence;
};

using ITransitionSequencePlayer = TransitionSequencePlayer;

} // namespace QudaPlatform
