#pragma once

#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {

/// Two hands that act out one tutorial at a time. They take no touches.
class TutorialPresentation final : public Presentation {
public:
    static Ui::Node Template();

    /// A subscriber may still end the tutorial.
    Event<std::shared_ptr<TutorialAnimation>> OnTutorialWillPlay;
    /// With whether it ran to its end.
    Event<bool> OnTutorialEnded;
    /// It was ended before its hands could be seen.
    Event<std::string> OnTutorialSkippedEarly;

    void PlayTutorial(std::shared_ptr<TutorialAnimation> animation);
    void ForceEndCurrentTutorial();
    /// A blank key ends any.
    void ForceEndTutorial(const std::string& key);
    bool IsTutorialPlaying() const { return _current && _current->Sequence.IsActive(); }
    std::string GetCurrentTutorialName() const { return _current ? _current->Name : ""; }

private:
    Sequence CreateTutorialSequence(TutorialAnimation& animation);
    /// Where a hand's finger tip may go across the view, from left to right, with all of the hand in sight.
    using Room = std::pair<float, float>;

    /// Mirrored by `mirror` unless its picture would leave the view further so at the targets; gives its room.
    Room FaceIntoView(TutorialHand* hand, float mirror, const std::vector<TutorialAnimationSlice>& slices) const;
    Sequence GenerateSequenceForHand(TutorialHand* hand, const std::vector<TutorialAnimationSlice>& slices,
                                     Room across);
    void End(bool didComplete);

    Handle<TutorialHand> _leftHand;
    Handle<TutorialHand> _rightHand;
    std::shared_ptr<TutorialAnimation> _current;
};

} // namespace QudaPlatform
