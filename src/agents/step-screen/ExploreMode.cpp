/*
 * Lets the step screen advance by itself under an overlay, passing over video steps.
 * SetExploreMode switches between EnterExploreMode, which builds a state machine and an overlay,
 * and LeaveExploreMode, which takes both down. In between, UpdateAutoplay feeds the state machine
 * with time, and its OnAdvance event comes back to HandleAutoplayAdvance, which either moves on or
 * reports the end to the overlay.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/explore-overlay/IExploreOverlayControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/TimelineStep.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/AutoplayStateMachine.h"
#include "visualizer/navigation/IStepNavigationControl.h"

namespace QudaPlatform {

void BaseTimelineViewControl::SetExploreMode(bool enabled) {
    // The flag already has its new value when the mode is entered or left. Asking twice for the
    // same mode stops here, so no second overlay or state machine is made.
    if (std::exchange(_isInExploreMode, enabled) == enabled) return;
    Context().TimelineData->DisableBags() = enabled;
    enabled ? EnterExploreMode() : LeaveExploreMode();
}

void BaseTimelineViewControl::EnterExploreMode() {
    // Without a navigation bar the range comes from the timeline: 12 steps give a current step of
    // 0 and a last one of 11.
    const int lastStep = _timeline ? _timeline->StepCount() - 1 : 0;
    const int currentStep = _stepNavigation ? _stepNavigation->GetCurrentSliderIndex() : 0;
    const int maxStep = _stepNavigation ? _stepNavigation->GetMaxSliderIndex() : lastStep;
    // Made once and kept, so entering the mode again uses the same configuration.
    if (!_exploreModeConfiguration) _exploreModeConfiguration = CreateExploreModeConfiguration();

    _autoplayStateMachine = Make<AutoplayStateMachine>();
    _autoplayStateMachine->Configure(*_exploreModeConfiguration, currentStep, maxStep);
    _autoplayStateMachine->OnAdvance += Bind(this, &BaseTimelineViewControl::HandleAutoplayAdvance);
    _autoplayStateMachine->OnEndOfTimeline += Bind(this, &BaseTimelineViewControl::OnAutoplayEndOfTimeline);
    if (_stepNavigation) _stepNavigation->Hide();

    const CreateExploreOverlayOptions options{.AutoplayStateMachine = _autoplayStateMachine,
                                              .Configuration = *_exploreModeConfiguration,
                                              .CurrentStep = currentStep,
                                              .MaxStep = maxStep,
                                              .TrackingService = Abstraction->TrackingService};
    _exploreOverlay = CreateChild<IExploreOverlayControl>(options, std::nullopt);
    _exploreOverlay->Show();
    _exploreOverlay->Configure(_autoplayStateMachine, *_exploreModeConfiguration, currentStep, maxStep);
    if (UISortingManager* sorting = GetSortingManager(); sorting && _topPanel)
        sorting->MoveAbove(_topPanel->GetUIPresentationSortOrder(), _exploreOverlay->GetUIPresentationSortOrder());

    if (_elementOverview) _elementOverview->Show(ElementOverviewState::Hidden);
    // Comes last, because the transition it may start reports to the overlay when it completes.
    SkipCurrentVideoStep(true);
}

void BaseTimelineViewControl::LeaveExploreMode() {
    // The member is cleared first, so UpdateAutoplay finds nothing to tick, while the local
    // reference keeps the machine alive. The handlers go before Reset, which therefore cannot call
    // back into the screen.
    const Ref<IAutoplayStateMachine> autoplay = std::exchange(_autoplayStateMachine, nullptr);
    autoplay->OnAdvance.RemoveAllOf(this);
    autoplay->OnEndOfTimeline.RemoveAllOf(this);
    autoplay->Reset();

    if (_exploreOverlay) _exploreOverlay->HideImmediate();
    DisposeChild(_exploreOverlay);
    if (_stepNavigation) _stepNavigation->Show();
}

void BaseTimelineViewControl::UpdateAutoplay(float deltaTime) {
    if (!_isInExploreMode) return;
    // An open bag waits for the builder, who gives no input here. The screen signals it instead.
    if (_bagVisualizer && _bagVisualizer->IsShowingBag()) _bagVisualizer->SignalContinueInput();
    if (_autoplayStateMachine) _autoplayStateMachine->Tick(deltaTime);
}

void BaseTimelineViewControl::HandleAutoplayAdvance() {
    // Tested before moving, so autoplay rests on the last step it can show.
    if (!IsAtEndOfTimeline()) return AdvanceAutoplayStep(true);
    if (_autoplayStateMachine) _autoplayStateMachine->Stop();
    OnAutoplayEndOfTimeline();
}

void BaseTimelineViewControl::OnAutoplayEndOfTimeline() {
    if (_exploreOverlay) _exploreOverlay->OnEndOfTimeline();
}

void BaseTimelineViewControl::AdvanceAutoplayStep(bool instant) {
    CancelRunningSequence();
    _timelinePlayer->OnNextStep();
    // With steps 5 and 6 as videos, advancing from 4 lands on 7 with a single transition. Outside
    // explore mode it stops at 5.
    if (_isInExploreMode) PassVideoSteps();
    HandleSelectTransition(instant);
}

void BaseTimelineViewControl::SkipCurrentVideoStep(bool instant) {
    if (!IsVideoStep(CurrentStep()) || _timeline->IsFinished()) return;
    PassVideoSteps();
    HandleSelectTransition(instant);
}

void BaseTimelineViewControl::PassVideoSteps() {
    while (!_timeline->IsFinished() && IsVideoStep(CurrentStep())) _timelinePlayer->OnNextStep();
}

// In explore mode the end comes early when only videos remain. With 10 steps and the cursor at 7,
// it is the end if 8 and 9 are videos. With no steps left, all_of is true as well.
bool BaseTimelineViewControl::IsAtEndOfTimeline() const {
    if (_timeline->IsFinished()) return true;
    const TimelineSteps& steps = _timeline->Timeline();
    return _isInExploreMode && std::all_of(steps.begin() + _timeline->Cursor() + 1, steps.end(), IsVideoStep);
}

// A null step, a step without media and a media step with other content all give false.
bool BaseTimelineViewControl::IsVideoStep(const TimelineStep* step) {
    const auto* media = dynamic_cast<const MediaStep*>(step);
    return media && dynamic_cast<const VideoMediaData*>(media->StoryItem.get());
}

} // namespace QudaPlatform
