/*
 * Decides what a press of Next or Back does on a step screen and what Next shows. A press goes
 * through a chain of checks that may use it up; one that gets through moves the timeline by a step
 * and then runs the mode's action. At the end of the timeline Next goes to the completion handler
 * instead, which shows the story's choices or calls the mode's callback.
 */
#include "agents/step-screen/ButtonHandlers.h"

#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "snapshots/choices/ChoiceFactory.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

/// What a media step's story item wants Next to say.
std::optional<std::string> ContinueTextOf(const TimelineStep& step) {
    const auto* media = step.As<MediaStep>();
    if (!media || !media->StoryItem) return std::nullopt;
    // The first augmentation with navigation buttons decides: if it has no continue text, later
    // ones are not looked at.
    for (const auto& augmentation : media->StoryItem->Augmentations) {
        const auto* buttons = dynamic_cast<const StoryItemAugmentationNavigationButtons*>(augmentation.get());
        if (!buttons) continue;
        if (!buttons->ContinueButtonText) return std::nullopt;
        return buttons->ContinueButtonText->Text;
    }
    return std::nullopt;
}

} // namespace

void StepScreenParts::MakeRoomForChoices() const {
    if (!StepNavigation) return;
    StepNavigation->SetPreviousButtonVisibility(true);
    StepNavigation->SetSliderVisibility(false);
    StepNavigation->SetNextButtonVisibility(false);
}

void StepScreenParts::ShowChoices(const IChoiceData* choices) const {
    // Must not be null here; HandleCompletedTimeline checks it before the call.
    IChoiceMomentControl* moment = ChoiceMoment;
    moment->Show(choices, false, Bind(moment, [moment] {
                     moment->MakeChoicesInteractable(true);
                     moment->ToggleHighlightsAnimation(true);
                 }));
}

void TimelineCompletedHandler::HandleCompletedTimeline() {
    if (!_screen.ChoiceMoment || !_storyChoices || !_storyChoices->UpcomingChoices) return _onNoActionNeeded();

    SetupStepNavigationVisibility();
    if (const ITopPanelControl* topPanel = _screen.TopPanel)
        topPanel->GetSortingManager()->MoveAbove(topPanel->GetUIPresentationSortOrder(),
                                                 _screen.ChoiceMoment->GetUIPresentationSortOrder());
    _screen.ShowChoices(_storyChoices->UpcomingChoices.get());
}

void NextButtonClickHandler::HandleNextButtonClick() {
    IElementOverviewControl* panel = _screen.ElementOverview;
    if (panel && panel->State() == ElementOverviewState::Fullscreen) return panel->Show(ElementOverviewState::Open);

    ITransitionSequencePlayer& sequences = *_screen.SequencePlayer;
    // Read before Proceed, which may change the answers. If a running sequence cannot
    // fast-forward, the press ends with Proceed; if it can, or none is running, the same press
    // also moves on.
    const bool onlyHurries = sequences.IsPlaying() && !sequences.CanFastForward();
    sequences.Proceed();
    if (onlyHurries) return;

    if (_screen.Timeline->IsFinished()) return _timelineCompletedHandler->HandleCompletedTimeline();
    _screen.TimelinePlayer->OnNextStep();
    _nextClickAction();
}

void BackButtonClickHandler::HandleBackButtonClick() {
    if (_screen.StepVisualizer) _screen.StepVisualizer->ClearResetCameraPositionFlag();

    if (_screen.ChoiceMoment && _screen.ChoiceMoment->IsVisible()) {
        _screen.ChoiceMoment->Hide();
        if (_screen.StepNavigation) _screen.StepNavigation->SetNextButtonVisibility(true);
        return;
    }

    using enum ElementOverviewState;
    if (IElementOverviewControl* panel = _screen.ElementOverview) {
        if (panel->State() == Fullscreen) return CloseFullScreenPanel(*panel);
        // An open panel that prefers full screen grows back first, and a further press then leaves
        // the step. While the panel is being closed, the flag keeps Back from opening it again.
        if (panel->PreferredState() == Fullscreen && panel->State() == Open && !_isClosingTheFullScreenEOP)
            return panel->Show(Fullscreen);
    }
    GoBackOneStep();
}

void BackButtonClickHandler::CloseFullScreenPanel(IElementOverviewControl& panel) {
    panel.OnElementPreviewComplete = {};
    const float progress = panel.GetTransitionProgress();
    // NaN needs its own test, since comparing it with the threshold is false and would lead to the
    // animated close. Progress 0.3 goes back at once; 0.5 first closes the panel and goes back in
    // the callback.
    if (std::isnan(progress) || progress < EOP_ANIMATION_SKIP_PROGRESS_THRESHOLD) return GoBackOneStep();

    _isClosingTheFullScreenEOP = true;
    panel.Show(ElementOverviewState::Open, Bind(this, &BackButtonClickHandler::GoBackOneStep));
}

void BackButtonClickHandler::GoBackOneStep() {
    _isClosingTheFullScreenEOP = false;
    // Stops a running sequence before the cursor moves, and also when the first-step callback
    // takes over.
    if (_screen.SequencePlayer->IsPlaying()) _screen.SequencePlayer->CancelPlayback();
    if (_screen.Timeline->Cursor() == 0 && _onBackFromFirstStep) return _onBackFromFirstStep();

    _screen.TimelinePlayer->OnPreviousStep();
    _backClickAction();
}

void NextButtonLookHandler::HandleNextButtonLook(TimelineStep*, TimelineStep* to) {
    if (!_stepNavigationControl) return;
    if (const auto text = ContinueTextOf(*to)) return _stepNavigationControl->SetNextButtonText(*text);

    const bool storyGoesOn = _isContinued || (_storyChoices && _storyChoices->UpcomingChoices);
    // For a last step without story words the look is Complete only if the story is neither
    // continued nor has upcoming choices; either one gives Classic.
    const bool completes = to->IsLastInCurrentTimeline() && !storyGoesOn;
    _stepNavigationControl->SetNextButtonLook(completes ? NextButtonLook::Complete : NextButtonLook::Classic);
}

void NextButtonLookHandler::LeaveStoryWords(const TimelineStep* to) {
    if (_stepNavigationControl && to && !ContinueTextOf(*to)) _stepNavigationControl->SetNextButtonText("");
}

} // namespace QudaPlatform
