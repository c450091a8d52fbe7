#include "directing/TransitionSequence.h"

#include "directing/contracts/IElementOverviewControl.h"
#include "directing/transitions/BagOpeningTransitionSequence.h"
#include "engine/core/Log.h"

namespace QudaPlatform {

void TransitionSequence::Add(Ref<IBaseTransition> transition) { Insert(Count(_transitions), std::move(transition)); }

void TransitionSequence::Insert(int index, Ref<IBaseTransition> transition) {
    if (!transition) return;
    if (index < 0 || index > Count(_transitions)) throw ArgumentOutOfRangeException("index");
    _transitions.insert(_transitions.begin() + index, std::move(transition));
}

void TransitionSequence::Remove(const IBaseTransition* transition) { RemoveFirst(_transitions, transition); }

Task<> TransitionSequence::Play() {
    if (_isPlaying) {
        Log::Warning("Cannot play a sequence while it's already playing.");
        co_return;
    }
    _currentTransition = nullptr;
    _isPlaying = true;
    _cancellationTokenSource = {};

    const std::exception_ptr error = co_await PlayTransitions(_cancellationTokenSource.Token()).Settled();
    if (error) Log::Exception(error);

    // The step screen gives the input back in answer to these, so nothing may keep them from it.
    if (!Context->IsOrphaned()) {
        Guarded([this] { OnSequenceCompleted(); });
        Guarded([this] { Completed(Context); });
    }
    _isPlaying = false;
}

Task<> TransitionSequence::PlayTransitions(CancellationToken token) {
    OnSequenceStarted();
    OnTransitionStart(Context);

    // An instant change plays its transitions to their ends within this call, and one that shows the parts panel (as
    // entering a multi-build does) comes before the one that hands it the new step: the panel's picture of the last
    // step would be drawn over unseen. The hold ends before anything is waited for.
    std::optional<ElementOverviewRenderHold> panelHold;
    if (Context->IsInstant) panelHold.emplace();
    // By index, since transitions may be added on the way.
    for (int index = 0; index < Count(_transitions); ++index) {
        if (Context->IsOrphaned()) co_return;
        if (token.IsCancellationRequested()) {
            CompleteUnstarted(index);
            co_return;
        }
        const Ref<IBaseTransition> transition = _currentTransition = _transitions[index];

        const Task<> played = transition->Execute().WithCancellation(token);
        // Only the builder can open a bag.
        if (Context->IsInstant && !transition.As<BagOpeningTransitionSequence>()) transition->Complete();
        if (!played.IsCompleted()) panelHold.reset();
        if (co_await played.SuppressCancellation()) {
            transition->Kill();
            CompleteUnstarted(index + 1);
            co_return;
        }
    }
}

void TransitionSequence::CompleteUnstarted(int first) {
    if (Context->IsOrphaned()) return;
    // A sequence cut short still owes the step what its later transitions leave once done: the parts panel showing
    // the step, its bricks and camera in place. Completing one that never started plays nothing.
    for (int index = first; index < Count(_transitions); ++index) _transitions[index]->Complete();
}

void TransitionSequence::Complete() {
    if (!_isPlaying) return Log::Warning("Cannot cancel playback when no sequence is playing.");
    CancellationTokenSource(_cancellationTokenSource).Cancel();
    _isPlaying = false;
}

void TransitionSequence::Proceed() {
    if (auto* proceedable = _currentTransition.As<IProceedableSequence>()) {
        proceedable->Proceed();
        // The last transition ends the sequence by ending itself.
        if (!proceedable->ShouldCompleteTransitionAfterProceeding() || !_isPlaying) return;
    }
    Complete();
}

bool TransitionSequence::CanFastForward() const {
    const auto* proceedable = _currentTransition.As<IProceedableSequence>();
    return proceedable && proceedable->ShouldCompleteTransitionAfterProceeding();
}

Task<> TransitionSequencePlayer::PlaySequence(Ref<ITransitionSequence> sequence) {
    if (IsPlaying()) {
        Log::Warning("Cannot play a new sequence while another is already playing.");
        co_return;
    }
    _currentSequence = sequence;
    sequence->OnSequenceStarted += Bind(this, [this, played = sequence.Get()] { OnSequenceStarted(played); });
    sequence->OnSequenceCompleted += Bind(this, [this, played = sequence.Get()] { OnSequenceCompleted(played); });

    co_await sequence->Play();

    sequence->OnSequenceStarted.RemoveAllOf(this);
    sequence->OnSequenceCompleted.RemoveAllOf(this);
    // A listener may have gone on to another step already.
    if (_currentSequence == sequence) _currentSequence = nullptr;
}

void TransitionSequencePlayer::CancelPlayback() {
    if (_currentSequence) _currentSequence->Complete();
}

void TransitionSequencePlayer::Proceed() {
    if (_currentSequence) _currentSequence->Proceed();
}

void TransitionSequencePlayer::Cleanup() {
    CancelPlayback();
    _currentSequence = nullptr;
}

} // namespace QudaPlatform
