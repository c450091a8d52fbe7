/*
 * Carries a change of step from the timeline onto the screen. Once the cursor has moved,
 * HandleSelectTransition builds a sequence between the previous and the current step and plays it.
 * OnTransitionInitialize clears away the old step's aids and blocks input, and
 * OnTransitionComplete sets up the new step, announces it through Route and gives input back. The
 * jumps by name, number or id all end in the GoToStep that takes a step, which does without
 * animation.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/attention-panel/IAttentionPanelControl.h"
#include "agents/basic-customization/IBasicCustomizationControl.h"
#include "agents/click-icon/IClickIconControl.h"
#include "agents/explore-overlay/IExploreOverlayControl.h"
#include "agents/look-alikes/IConflictingElementsControl.h"
#include "agents/special-elements/ISpecialElementsControl.h"
#include "agents/step-screen/DebugAutoplayBridge.h"
#include "agents/tutorial/ITutorialControl.h"
#include "directing/TransitionSequenceBasedSelector.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IAlignmentValidationControl.h"
#include "directing/contracts/IAugmentationsControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IImagePlayerControl.h"
#include "directing/contracts/IRightVsWrongControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/text/Numbers.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "services/theming/FranchiseManager.h"
#include "timeline/TimelineContext.h"
#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/playback/StepChangedEventArgument.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

using QudaPlatformLogCategories::BiPlayer;

constexpr float PANEL_CAMERA_MOVE_DURATION = 0.25f;

// Gives the first match. A missing timeline and a failed search both give null, which GoToStep
// turns into a logged refusal.
template <class Test>
TimelineStep* FindStep(const IInstructionsTimeline* timeline, Test test) {
    if (!timeline) return nullptr;
    const auto found = std::ranges::find_if(timeline->Timeline(), test);
    return found == timeline->Timeline().end() ? nullptr : found->Get();
}

} // namespace

// The cursor must have moved before this call, because both ends of the transition are read from
// the timeline.
void BaseTimelineViewControl::HandleSelectTransition(bool instant) {
    const auto sequence = _transitionSequenceSelector->BuildSequence(
        _timeline->GetPreviousStep(), _timeline->GetCurrentStep(), instant || GetSkipTransitions());
    // Depends on the caller's flag alone. When only GetSkipTransitions asks for speed, the
    // sequence is built as instant but nothing is cancelled here.
    if (instant) _transitionSequencePlayer->CancelPlayback();
    _transitionSequencePlayer->PlaySequence(sequence);
}

void BaseTimelineViewControl::CancelRunningSequence() {
    if (IsTransitionPlaying()) _transitionSequencePlayer->CancelPlayback();
}

// Runs before the new step is on screen, so it only removes things and prepares. What belongs to
// the new step waits for OnTransitionComplete.
void BaseTimelineViewControl::OnTransitionInitialize(ITransitionSequence* transitionSequence) {
    const InstructionsTransitionContext& context = *transitionSequence->Context;
    if (_stepVisualizer) {
        // Stays off until ToggleInput(true) at the end of OnTransitionComplete, so gestures do not
        // disturb the camera on its way.
        _stepVisualizer->DisableInput();
        _stepVisualizer->ClearResetCameraPositionFlag();
    }
    HideAids();
    // The cursor counts from 0, so this is the second step, the first one that has a step before
    // it.
    if (_timeline->Cursor() == 1 && _stepNavigation) {
        _stepNavigation->SetPreviousButtonEnabled(true);
        _stepNavigation->SetPreviousButtonVisibility(true);
    }

    _nextButtonLookHandler->LeaveStoryWords(context.ToStep);
    // Done for media steps too, hence before the test for a BiStep. Setting it on each change
    // keeps the theme of the step left behind from lingering.
    if (FranchiseManager* themes = Options().FranchiseManager; themes && context.ToStep)
        themes->SetOverride(context.ToStep->StyledThemeOverride);
    BiStep* step = context.ToBiStep();
    if (!step) return;
    if (_basicCustomizationControl) _basicCustomizationControl->CleanUp(step);
    HandleMultiBuildCleanUpWithContext(context);
}

// Takes away whatever the old step may have put on screen, so that nothing of it lies over the
// transition. It is harmless for aids that were not showing, and SetUpAids later brings back those
// that the new step needs.
void BaseTimelineViewControl::HideAids() {
    if (_alignmentValidation) _alignmentValidation->Hide();
    Context().FunctionArrowsManager->DestroyFunctionArrows();
    if (_specialElementsControl) _specialElementsControl->StopVideo();
    if (_conflictingElementsControl) _conflictingElementsControl->Clear();
    if (_clickIconControl) _clickIconControl->Hide();
    if (_rightVsWrongControl) _rightVsWrongControl->Hide();
    if (_augmentationsControl) _augmentationsControl->Hide();
    if (_imagePlayerControl) _imagePlayerControl->Hide();
    if (_videoPlayer) _videoPlayer->Hide();
    if (_tutorialControl) _tutorialControl->StopCurrentTutorial(false);
}

void BaseTimelineViewControl::OnTransitionComplete(ITransitionSequence* transitionSequence) {
    // All that follows reads the target step, so a sequence without one is passed over.
    if (!transitionSequence || !transitionSequence->Context || !transitionSequence->Context->ToStep) return;
    const InstructionsTransitionContext& context = *transitionSequence->Context;
    TimelineStep* toStep = context.ToStep;
    BiStep* toBiStep = context.ToBiStep();

    if (_stepNavigation) _stepNavigation->SetSliderIndex(toStep->IndexInCurrentTimeline());
    if (_exploreOverlay) _exploreOverlay->SetStepIndex(toStep->IndexInCurrentTimeline());
    _nextButtonLookHandler->HandleNextButtonLook(context.FromStep, toStep);
    if (toBiStep) {
        // The camera buttons are set up before OnStepChanged, because the event it routes then
        // decides whether the callout button shows.
        SetUpAids(toBiStep, context.ToView());
        OnStepChanged(toStep);
    }
    // Also called for media steps, where it clears the icons of the step before.
    UpdateAttentionIcons(context, _timeline->IsFinished());
    if (toBiStep) ShowMultiBuildProgress(*toBiStep, true);
    OnTransitionCompleteTrack(*transitionSequence);

    ToggleUI(true, false);
    ToggleInput(true);
    // A view change within one step has the same id at both ends and must keep its callout. Only a
    // step that has really been left goes back to its main view.
    if (context.FromStep && context.FromStep->Id() != toStep->Id()) LeaveCallout(context.FromStep);
    // Whatever a derived screen has made of the toggle, these two answer again.
    BaseTimelineViewControl::ToggleInput(true);

    if (_isInExploreMode && _exploreOverlay) _exploreOverlay->OnTransitionComplete();
    PrepareNextParts(*toStep);
    DebugAutoplayBridge::NotifyTransitionCompleted();
}

/// The step after this one is the likeliest to come next, and the picture of its parts can be drawn while the child
/// looks at this one: the last steps of a large model picture the whole of it.
void BaseTimelineViewControl::PrepareNextParts(const TimelineStep& step) {
    if (!_elementOverview || !_timeline) return;
    const int next = step.IndexInCurrentTimeline() + 1;
    // In a timeline of 20 steps, index 18 prepares 19, while 19 gives 20 and stops. An index of -1
    // would give 0 and is refused too.
    if (next <= 0 || next >= _timeline->StepCount()) return;
    if (auto* nextStep = _timeline->Timeline()[next]->As<BiStep>()) _elementOverview->PrepareStep(nextStep);
}

void BaseTimelineViewControl::SetUpAids(BiStep* step, ViewInfo* view) {
    if (_cameraActions) _cameraActions->Setup(step, view);
    if (_basicCustomizationControl) _basicCustomizationControl->Setup(step, view);
    // Without a view the manager still gets a call, with no arrows to create.
    Context().FunctionArrowsManager->CreateFunctionArrows(view ? view->FunctionArrows() : std::nullopt);
    // The model carries the icons only if it is known where they belong. Otherwise
    // UpdateAttentionIcons may put one on the attention panel.
    if (_clickIconControl && !step->ClickConnections.empty()) _clickIconControl->ShowClickIcon(step->ClickConnections);
    PlaySpecialElementsVideo(*step);

    // With bricks flying in, the tutorial waits for them to land.
    const auto& animations = step->SceneBrickAnimationData;
    if (!animations || animations->empty()) PlayTutorial(step);
}

void BaseTimelineViewControl::LeaveCallout(TimelineStep* step) {
    // The cast gives null for a null step and for other kinds of step, so callers need not test.
    if (auto* left = dynamic_cast<ZemoraStep*>(step); left && left->HasCallout()) left->CurrentView = left->MainView;
}

void BaseTimelineViewControl::UpdateAttentionIcons(const InstructionsTransitionContext& context,
                                                   bool timelineIsFinished) {
    if (!_attentionPanel) return;
    const BiStep* step = context.ToBiStep();

    AttentionIcon icons = AttentionIcon::None;
    // The eye warning shows even on a finished timeline, unlike the rotation and click icons
    // below.
    if (step && step->HasDontShootInEye()) icons |= AttentionIcon::DontShootInEye;
    if (step && !timelineIsFinished) {
        if (context.IsRotated()) icons |= AttentionIcon::Rotation;
        // Where the connections are known, their icons stand on the model instead.
        if (step->HasClickIcon() && step->ClickConnections.empty()) icons |= AttentionIcon::Click;
    }
    _attentionPanel->SetAttentionIcons(icons);
    // Set for steps without a rotation as well, which replaces the callback of the step before.
    // The rotation and the helper are held by value, since the callback runs only when the builder
    // asks for it.
    _attentionPanel->SetRotateCallback(
        Bind(this, [this, rotation = context.IsRotatedResult, helper = context.TransitionHelper] {
            if (!rotation.IsRotated || !_stepVisualizer) return;
            _stepVisualizer->PingPongRotation(rotation,
                                              [helper](ViewInfo* view) { return helper->GetActiveCameraData(view); });
        }));

    if (!step) return;
    // Three cases: validation or right-versus-wrong steps place the panel by the validation
    // control, steps with a parts panel are left to the anchoring in Route, and the rest use the
    // default position.
    if (step->HasAlignmentValidation() || step->HasRightVsWrong()) {
        if (_alignmentValidation)
            _attentionPanel->SetPosition(_alignmentValidation->GetAlignmentValidationBottomIconsPosition());
    } else if (!step->HasEopContent()) {
        _attentionPanel->SetDefaultPosition();
    }
}

void BaseTimelineViewControl::OnStepChanged(TimelineStep* currentStep) {
    TavoLogger::LogInfo(BiPlayer, "To step {0}", GetFormattedStepName(currentStep));
    if (_alignmentElementsControl) {
        _alignmentElementsControl->HideImmediate();
        _alignmentElementsControl->ClearInspectedElements();
    }
    // Goes through Route, so this screen reacts first and ControlBase::Notify comes after.
    Route(StepChangedEventArgument(currentStep));
    _tutorialTrackingHandler.Reset(currentStep);
}

// A BiStep at index 4 with chronological index 6 and the name Base gives "5/ 7 / Base". With no
// current BiStep the middle number is left out: "5 / Base".
std::string BaseTimelineViewControl::GetFormattedStepName(TimelineStep* currentStep) const {
    std::string text = Format("{0}", currentStep->IndexInCurrentTimeline() + 1);
    if (const BiStep* step = CurrentBiStep()) text += Format("/ {0}", step->ChronologicalIndex() + 1);
    return text + " / " + currentStep->Name();
}

// The excepted control keeps its present state, whatever that is. Entries may be null, as the
// controls are optional.
void BaseTimelineViewControl::SetControlsShown(bool show, bool immediate, const IShowHideControl* except) {
    for (IShowHideControl* control : _showHideControls) {
        if (!control || control == except) continue;
        if (show)
            immediate ? control->ShowImmediate() : control->Show();
        else
            immediate ? control->HideImmediate() : control->Hide();
    }
}

void BaseTimelineViewControl::ToggleInput(bool on) {
    if (_stepVisualizer) on ? _stepVisualizer->EnableInput() : _stepVisualizer->DisableInput();
    if (_stepNavigation) on ? _stepNavigation->EnableInput() : _stepNavigation->DisableInput();
}

void BaseTimelineViewControl::ReactToEopStateChanged(ElementOverviewState eopState) {
    BiStep* step = CurrentBiStep();
    if (!step) return;
    // Fullscreen plays the close tutorial and then moves the camera like the other states.
    if (eopState == ElementOverviewState::Fullscreen) PlayCloseTutorial(step);
    const ViewInfo& view = *step->CurrentView;
    // Only Open uses the normal camera of the view. The other states, Hidden and Fullscreen among
    // them, use the enlarged one.
    HandleExternalMoveCamera(eopState == ElementOverviewState::Open ? view.CameraData : view.EnlargedCameraData,
                             PANEL_CAMERA_MOVE_DURATION);
}

void BaseTimelineViewControl::HandleExternalMoveCamera(std::shared_ptr<StepCameraData> cameraData, float duration) {
    if (_stepVisualizer) _stepVisualizer->MoveCamera(std::move(cameraData), duration);
}

bool BaseTimelineViewControl::GoToStep(TimelineStep* stepRequested) {
    const auto refuse = [](std::string_view reason) {
        TavoLogger::LogError(BiPlayer, reason);
        return false;
    };
    // The checks come before anything is cancelled or moved, so a refused jump leaves a running
    // transition alone.
    if (!stepRequested) return refuse("The requested step cannot be null!");
    if (!_timelinePlayer) return refuse("Not initialized yet!");
    // Looks for this step in the open timeline, so one that belongs to another timeline is
    // refused.
    const int index = IndexOf(_timeline->Timeline(), stepRequested);
    if (index < 0) return refuse("The requested step is not in the timeline!");

    CancelRunningSequence();
    _timelinePlayer->OnStepRequest(index);
    HandleSelectTransition(true);
    return true;
}

// "12" finds the BiStep whose chronological index is 11, and is not compared with names. Text that
// is no number matches a name as it stands or with "Step " before it, so "A" also finds "Step A".
void BaseTimelineViewControl::GoToStep(const std::string& stepName) {
    const std::optional<int> number = Numbers::TryParse<int>(stepName);
    GoToStep(FindStep(_timeline, [&](const TimelineStep* step) {
        if (!number) return step->Name() == stepName || step->Name() == "Step " + stepName;
        const auto* biStep = step->As<BiStep>();
        return biStep && biStep->ChronologicalIndex() + 1 == *number;
    }));
}

// The id is compared as it is, without being read as a number. One that is not found becomes a
// null step, which GoToStep logs and refuses.
void BaseTimelineViewControl::GoToStepWithId(const std::string& stepId) {
    if (stepId.empty()) return TavoLogger::LogError(BiPlayer, "StepId is null or empty!");
    GoToStep(FindStep(_timeline, [&](const TimelineStep* step) { return step->Id() == stepId; }));
}

} // namespace QudaPlatform
