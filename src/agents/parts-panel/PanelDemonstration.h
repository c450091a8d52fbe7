#pragma once

#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {

/// Follows a tutorial's hand, and reports what it does as if it were the user's swipes.
class PanelDemonstration final : public Object {
public:
    explicit PanelDemonstration(TutorialHand* hand) : _hand(hand) {}

    /// With the finger's place in screen pixels.
    Action<> OnSwipeStarted;
    Action<Vector2> OnSwipe;
    Action<Vector2> OnSwipeEnded;

    /// From the hand's first move until the sequence is killed.
    bool IsPlaying() const { return _isPlaying; }

    /// Both repeat without end, in time with the hand of their tutorial.
    Sequence BuildOpen();
    Sequence BuildClose();

private:
    Tween Segment(float duration);
    void FindFinger();
    void FollowHandOnHandle();
    void LetGo(Vector2 position);
    void Stop(Vector2 position);

    Handle<TutorialHand> _hand;
    Vector2 _finger;
    Vector2 _start;
    bool _isPlaying = false;
    bool _isSwiping = false;
};

} // namespace QudaPlatform
