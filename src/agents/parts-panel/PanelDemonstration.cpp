/*
 * Turns the movement of a tutorial's hand into swipe callbacks, in endless loops for opening and
 * closing a panel. Segment supplies the clock and notes where the finger starts, the update
 * handlers report its place, and completion or a kill reports the end through LetGo. Opening ends
 * at the finger's last place, closing at its starting place.
 */
#include "agents/parts-panel/PanelDemonstration.h"

#include "engine/tween/Tweens.h"
#include "framework/helpers/UiHelpers.h"

namespace QudaPlatform {

using TutorialCommonConstants::HandShowDuration;

Sequence PanelDemonstration::BuildOpen() {
    const Tween swipe = Segment(1)
                            .OnUpdate(Bind(this,
                                           [this] {
                                               FindFinger();
                                               OnSwipe(_finger);
                                           }))
                            .OnComplete(Bind(this, [this] { LetGo(_finger); }))
                            .OnKill(Bind(this, [this] { Stop(_finger); }));
    // A round lasts 1 + 0.4 s; a change to either part puts the swipes out of step with the hand.
    const Sequence loop = Sequence::Create(this).Append(swipe).AppendInterval(0.3f + 0.1f).SetLoops(Sequence::ENDLESS);
    return Sequence::Create(this).AppendInterval(HandShowDuration + 0.3f).Append(loop);
}

Sequence PanelDemonstration::BuildClose() {
    // Letting go where the swipe began keeps the panel in full screen.
    const Tween swipe = Segment(1.2f)
                            .OnUpdate(Bind(this, &PanelDemonstration::FollowHandOnHandle))
                            .OnComplete(Bind(this, [this] { LetGo(_start); }))
                            .OnKill(Bind(this, [this] { Stop(_start); }));
    const Sequence loop =
        Sequence::Create(this).AppendInterval(0.2f).Append(swipe).AppendInterval(1.1f).SetLoops(Sequence::ENDLESS);
    return Sequence::Create(this).AppendInterval(HandShowDuration + 0.5f).Append(loop);
}

Tween PanelDemonstration::Segment(float duration) {
    // The animated value is ignored: the tween only provides time and callbacks.
    return Tweens::Value(this, 0.0f, 1, duration, [](float) {}).OnStart(Bind(this, [this] {
        FindFinger();
        _start = _finger;
        _isPlaying = true;
    }));
}

void PanelDemonstration::FindFinger() {
    // If the hand is gone, the last known place remains, so an end can still be reported.
    if (_hand) _finger = Utils::GetScreenRect(_hand->FingerTip).Min();
}

void PanelDemonstration::FollowHandOnHandle() {
    FindFinger();
    if (!_hand || !_hand->IsPressed()) {
        if (_isSwiping) LetGo(_start);
    } else if (std::exchange(_isSwiping, true)) {
        OnSwipe(_finger);
    } else {
        OnSwipeStarted();
    }
}

void PanelDemonstration::LetGo(Vector2 position) {
    _isSwiping = false;
    OnSwipeEnded(position);
}

void PanelDemonstration::Stop(Vector2 position) {
    // A hand that has not moved yet has nothing to let go of.
    if (_isPlaying) LetGo(position);
    // Cleared after LetGo, so listeners still see IsPlaying as true while they handle the end.
    _isPlaying = false;
}

} // namespace QudaPlatform
