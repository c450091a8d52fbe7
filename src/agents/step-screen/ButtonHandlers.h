#pragma once

#include "directing/TransitionSequence.h"
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "timeline/TimelineTypes.h"

#include <memory>

// What the step screen's two buttons do, and how Next looks. A mode replaces these through the screen's factories.
namespace QudaPlatform {

class IChoiceData;
class IChoiceImplementation;
class IChoiceMomentControl;
class IElementOverviewControl;
class IStepNavigationControl;
class IStepVisualizerControl;
class ITopPanelControl;

/// The parts of a step screen that its handlers work with. Any of the agents may be null.
struct StepScreenParts {
    Ref<IInstructionsTimeline> Timeline;
    Ref<ITimelinePlayer> TimelinePlayer;
    Ref<ITransitionSequencePlayer> SequencePlayer;
    Handle<IStepVisualizerControl> StepVisualizer;
    Handle<IStepNavigationControl> StepNavigation;
    Handle<IElementOverviewControl> ElementOverview;
    Handle<IChoiceMomentControl> ChoiceMoment;
    Handle<ITopPanelControl> TopPanel;

    /// Leaves the navigation only its Back button.
    void MakeRoomForChoices() const;
    /// They can be chosen once they have appeared.
    void ShowChoices(const IChoiceData* choices) const;
};

/// Next on the last step: it offers the story's choices, or else leaves the ending to the mode.
class TimelineCompletedHandler : public Object {
public:
    TimelineCompletedHandler(StepScreenParts screen, std::shared_ptr<IChoiceImplementation> storyChoices,
                             Action<> onNoActionNeeded)
        : _screen(std::move(screen)),
          _storyChoices(std::move(storyChoices)),
          _onNoActionNeeded(std::move(onNoActionNeeded)) {}

    virtual void HandleCompletedTimeline();

protected:
    virtual void SetupStepNavigationVisibility() { _screen.MakeRoomForChoices(); }

private:
    StepScreenParts _screen;
    std::shared_ptr<IChoiceImplementation> _storyChoices;
    Action<> _onNoActionNeeded;
};
using ITimelineCompletedHandler = TimelineCompletedHandler;

/// Next first shrinks a full-screen parts panel, then hurries a running transition, and only then goes on.
class NextButtonClickHandler : public Object {
public:
    /// The action runs after the cursor has moved.
    NextButtonClickHandler(StepScreenParts screen, Ref<ITimelineCompletedHandler> timelineCompletedHandler,
                           Action<> nextClickAction)
        : _screen(std::move(screen)),
          _timelineCompletedHandler(std::move(timelineCompletedHandler)),
          _nextClickAction(std::move(nextClickAction)) {}

    virtual void HandleNextButtonClick();

private:
    StepScreenParts _screen;
    Ref<ITimelineCompletedHandler> _timelineCompletedHandler;
    Action<> _nextClickAction;
};
using INextButtonClickHandler = NextButtonClickHandler;

/// Back retraces what Next did: the choices, the full-screen parts panel, and then the step.
class BackButtonClickHandler : public Object {
public:
    /// A panel that has opened less far than this is not worth closing in sight.
    static constexpr float EOP_ANIMATION_SKIP_PROGRESS_THRESHOLD = 0.416f;

    /// The first action runs after the cursor has moved; the second, if there is one, instead of a move on step one.
    BackButtonClickHandler(StepScreenParts screen, Action<> backClickAction, Action<> onBackFromFirstStep = {})
        : _screen(std::move(screen)),
          _backClickAction(std::move(backClickAction)),
          _onBackFromFirstStep(std::move(onBackFromFirstStep)) {}

    virtual void HandleBackButtonClick();

protected:
    virtual void GoBackOneStep();

    const StepScreenParts _screen;

private:
    void CloseFullScreenPanel(IElementOverviewControl& panel);

    Action<> _backClickAction;
    Action<> _onBackFromFirstStep;
    bool _isClosingTheFullScreenEOP = false;
};
using IBackButtonClickHandler = BackButtonClickHandler;

/// Gives Next the story's own words, or the checkmark when nothing follows the step.
class NextButtonLookHandler : public Object {
public:
    NextButtonLookHandler(Handle<IStepNavigationControl> stepNavigationControl,
                          std::shared_ptr<IChoiceImplementation> storyChoices, bool isContinued)
        : _stepNavigationControl(std::move(stepNavigationControl)),
          _storyChoices(std::move(storyChoices)),
          _isContinued(isContinued) {}

    virtual void HandleNextButtonLook(TimelineStep* from, TimelineStep* to);
    /// As a transition begins: the words of a story's Next are its own, so that what shows on the way to a step
    /// without words, such as the full-screen parts panel, has the plain Next.
    void LeaveStoryWords(const TimelineStep* to);

private:
    Handle<IStepNavigationControl> _stepNavigationControl;
    std::shared_ptr<IChoiceImplementation> _storyChoices;
    bool _isContinued;
};
using INextButtonLookHandler = NextButtonLookHandler;

} // namespace QudaPlatform
