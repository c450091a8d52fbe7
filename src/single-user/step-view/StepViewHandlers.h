#pragma once

#include "agents/step-screen/ButtonHandlers.h"
#include "directing/TransitionSequenceBasedSelector.h"
#include "directing/contracts/IVideoPlayerControl.h"

namespace QudaPlatform {

/// The video that ends a path. An empty address means that there is none.
struct EndOfPathVideo {
    Handle<IVideoPlayerControl> Player;
    std::string Url;
    std::string CoverUrl;
    Ref<FranchiseData> Theme;
    /// Once it has played; shared by the handlers of a view.
    std::shared_ptr<bool> HasPlayed = std::make_shared<bool>(false);
};

/// Goes on into the next sub-build if there is one, and otherwise plays the path's video once before the usual ending.
class VanillaTimelineCompletedHandler final : public TimelineCompletedHandler {
public:
    VanillaTimelineCompletedHandler(StepScreenParts screen, std::shared_ptr<IChoiceImplementation> storyChoices,
                                    Action<> onNoActionNeeded, EndOfPathVideo endVideo, bool canBeContinued,
                                    Action<> onCompletedContinuePath)
        : TimelineCompletedHandler(std::move(screen), std::move(storyChoices), std::move(onNoActionNeeded)),
          _endVideo(std::move(endVideo)),
          _canBeContinued(canBeContinued),
          _onCompletedContinuePath(std::move(onCompletedContinuePath)) {}

    void HandleCompletedTimeline() override;

private:
    void PlayEndVideo() const;

    EndOfPathVideo _endVideo;
    bool _canBeContinued;
    Action<> _onCompletedContinuePath;
};

/// On the first step, Back shows the story choice that led here, and then takes it back.
class VanillaBackButtonClickedHandler final : public BackButtonClickHandler {
public:
    VanillaBackButtonClickedHandler(StepScreenParts screen, Action<> backClickAction, Action<> onBackFromFirstStep,
                                    std::shared_ptr<IChoiceImplementation> storyChoices, Action<> hideChoiceMoment,
                                    Action<> goBackFromChoiceMoment)
        : BackButtonClickHandler(std::move(screen), std::move(backClickAction), std::move(onBackFromFirstStep)),
          _storyChoices(std::move(storyChoices)),
          _hideChoiceMoment(std::move(hideChoiceMoment)),
          _goBackFromChoiceMoment(std::move(goBackFromChoiceMoment)) {}

    void HandleBackButtonClick() override;

private:
    std::shared_ptr<IChoiceImplementation> _storyChoices;
    Action<> _hideChoiceMoment;
    Action<> _goBackFromChoiceMoment;
};

/// Keeps the parts panel from filling the screen on a step that only mounts one sub-build.
class VanillaTransitionSequenceBasedSelector final : public TransitionSequenceBasedSelector {
public:
    using TransitionSequenceBasedSelector::TransitionSequenceBasedSelector;

private:
    Transition CreateElementOverviewSequence(Context* context, bool instant) override;
};

} // namespace QudaPlatform
