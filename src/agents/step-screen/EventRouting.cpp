/*
 * Receives the events that reach the step screen and turns them into calls on its child controls,
 * the timeline player and the sequence player. Route deals with the parts panel's width and the
 * occlusion of the navigation bar first, then passes the event through four React methods in a
 * fixed order and finally to ControlBase::Notify. Each React method is one chain of type tests, so
 * a single branch of it runs at most. Child controls may be absent and are tested before use. The
 * timeline player, the transition selector and the sequence player are used untested, so they must
 * exist before events that need them arrive.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/attention-panel/AttentionPanelAnchoringBehaviour.h"
#include "agents/basic-customization/IBasicCustomizationControl.h"
#include "agents/look-alikes/IConflictingElementsControl.h"
#include "agents/settings-panel/ISettingsPanelControl.h"
#include "agents/step-screen/StepDebugEvents.h"
#include "agents/step-screen/StepNavigationOcclusion.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "directing/TransitionSequenceBasedSelector.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "timeline/TimelineContext.h"
#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/playback/InputLocker.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/playback/StepChangedEventArgument.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/IStepVisualizerControl.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform {

// Looks only at the type of the event and keeps no state. Entering the enlarged panel or showing
// the settings gives {true, true}, the two opposite events give {false, false}.
std::optional<StepNavigationOcclusionSettings>
StepNavigationOcclusion::IsNavigationOcclusionEvent(const EventArgument& event) {
    const Type type = TypeOf(event);
    if (type == TypeOf<EopEnlargeEnteredEvent>() || type == TypeOf<SettingsPanelShowEventArgument>())
        return StepNavigationOcclusionSettings{true, true};
    if (type == TypeOf<EopEnlargeExitedEvent>() || type == TypeOf<SettingsPanelHideEventArgument>())
        return StepNavigationOcclusionSettings{false, false};
    // Not the same as {false, false}: an empty result tells Route to leave the bar as it is,
    // whether occluded or not.
    return std::nullopt;
}

// Takes the event by mutable reference and hands the same object down the whole chain, so a change
// made by an early handler is seen by the later ones and by ControlBase::Notify.
void BaseTimelineViewControl::Route(EventArgument& event) {
    if (const auto* width = event.As<ElementOverviewWidthChangedEvent>()) {
        const BiStep* step = CurrentBiStep();
        // The attention panel is anchored to the parts panel only on a step that has parts to
        // show. On other steps UpdateAttentionIcons decides where it stands.
        if (step && step->HasEopContent() && _attentionPanelAnchoringBehaviour)
            _attentionPanelAnchoringBehaviour->HandleAnchoring(AnchoringChangeEvent({1, 1}, width->AnchorPosition));
        // Runs for a width change even when there is no current step or no anchoring behaviour.
        FitBesidePanel();
    }
    if (const auto occlusion = StepNavigationOcclusion::IsNavigationOcclusionEvent(event); occlusion && _stepNavigation)
        _stepNavigation->SetOccluded(*occlusion);

    // A running sequence moves the camera itself. This is the only event that ends here.
    if (IsTransitionPlaying() && event.Is<EopEnlargementChangedDataEventArgument>()) return;

    // A return inside one of these four ends that method alone. A skip request during a
    // transition, for example, is ignored by ReactToNavigationEvent but still reaches
    // ReactToTutorialEvent and ControlBase::Notify.
    ReactToSceneEvent(event);
    ReactToPanelEvent(event);
    ReactToNavigationEvent(event);
    ReactToTutorialEvent(event);
    ControlBase::Notify(event);
}

void BaseTimelineViewControl::ReactToSceneEvent(EventArgument& event) {
    if (const auto* bag = event.As<BagOpenedEventArgument>()) {
        ReportInputWithoutResponse(bag->TransitionName, bag->NumberOfSwipes, bag->NumberOfTaps);
    } else if (const auto* camera = event.As<SetCameraDataEventArgument>()) {
        if (_stepVisualizer) _stepVisualizer->SetupCamera(camera->Data);
    } else if (const auto* viewport = event.As<RecalculateCameraDataEventArgument>()) {
        Context().RecalculateCameraData(viewport->ViewportWidth, viewport->ViewportHeight);
    } else if (const auto* pipeline = event.As<SetRenderingPipelineDataEventArgument>()) {
        if (_stepVisualizer) _stepVisualizer->SetBypassRenderingState(pipeline->BypassRenderingPipeline);
    } else if (event.Is<CameraMovedToConfiguredPositionEventArgument>()) {
        // The camera stands where the step wants it, so there is nothing to reset. The button
        // comes back as soon as input moves the camera again.
        if (!_cameraActions) return;
        _cameraActions->Hide(CameraActionButton::ResetCamera);
        // Releases the lock that ChangeView puts on the callout button while the camera travels to
        // or from a callout.
        _cameraActions->SetLocked(CameraActionButton::Callout, false);
    } else if (event.Is<CameraPositionChangedByInputEventArgument>()) {
        if (_cameraActions) _cameraActions->Show(CameraActionButton::ResetCamera);
    } else if (event.Is<ResetCameraButtonClickedEventArgument>()) {
        if (_stepVisualizer) _stepVisualizer->ResetCameraPosition(RESET_CAMERA_POSITION_ANIMATION_DURATION);
    } else if (const auto* view = event.As<ViewChangeEventArgument>()) {
        ChangeView(view->SelectedViewInfo);
    }
}

void BaseTimelineViewControl::ReactToPanelEvent(EventArgument& event) {
    if (const auto* enlargement = event.As<EopEnlargementChangedDataEventArgument>()) {
        // Reached only while no transition is playing, because Route has returned before this
        // otherwise.
        ReactToEopStateChanged(enlargement->EopState);
    } else if (const auto* options = event.As<BasicCustomizationOptionsVisibilityChanged>()) {
        OnCustomizationOptionsVisibilityChanged(options->IsOptionsVisible);
    } else if (const auto* conflict = event.As<ConflictingElementsEventArgument>()) {
        OnConflictingElementsClick(*conflict);
    } else if (const auto* alignment = event.As<AlignmentElementsEventArgument>()) {
        OnAlignmentElementsClick(*alignment);
    } else if (const auto* video = event.As<PlayVideoEventArgument>()) {
        OnPlayVideoRequested(*video);
    } else if (auto* closed = event.As<VideoClosedEventArgument>()) {
        OnPlayVideoRequestFinished(*closed);
    }
}

void BaseTimelineViewControl::ReactToNavigationEvent(EventArgument& event) {
    if (event.Is<BackButtonClickedEventArgument>()) {
        // The result is recorded before the handler runs. The handler may lead to another step,
        // and OnStepChanged then resets the tracking for that step.
        _tutorialTrackingHandler.SetResultsForStartedTutorials(TutorialResultContext::Result::Skip);
        if (_backButtonClickHandler) _backButtonClickHandler->HandleBackButtonClick();
    } else if (event.Is<NextButtonClickedEventArgument>()) {
        _tutorialTrackingHandler.SetResultsForStartedTutorials(TutorialResultContext::Result::Skip);
        if (_nextButtonClickHandler) _nextButtonClickHandler->HandleNextButtonClick();
    } else if (const auto* change = event.As<StepChangedEventArgument>()) {
        // This event is sent by OnStepChanged through Route. A step that is no ZemoraStep leaves
        // the callout button untouched.
        if (const auto* step = change->StepInfo.As<ZemoraStep>()) SetCalloutButtonVisibility(step->HasCallout(), false);
    } else if (const auto* drag = event.As<SliderDragEventArgument>()) {
        // The player has to move first, since HandleSelectTransition reads the previous and the
        // current step from the timeline. The transition is instant, so that the picture can keep
        // up with the drag.
        _timelinePlayer->OnStepRequest(drag->SliderIndex);
        CancelRunningSequence();
        HandleSelectTransition(true);
    } else if (const auto* show = event.As<ShowStepNavigationEventArgument>()) {
        if (_stepNavigation) show->Immediate ? _stepNavigation->ShowImmediate() : _stepNavigation->Show();
    } else if (const auto* hide = event.As<HideStepNavigationEventArgument>()) {
        if (_stepNavigation) hide->Immediate ? _stepNavigation->HideImmediate() : _stepNavigation->Hide();
    } else if (event.Is<SliderReleaseEventArgument>()) {
        OnSliderReleased();
    } else if (const auto* jump = event.As<GoToStepEventArgument>()) {
        GoToStep(jump->StepName);
    } else if (event.Is<SkipMultibuildProgressionEventArgument>()) {
        // Nothing is skipped yet at this point. The popup asks first, and
        // SkipMultibuildProgression is called only from its confirm button.
        if (IsTransitionPlaying()) return;
        ShowMultiBuildPopUp(Bind(this, &BaseTimelineViewControl::SkipMultibuildProgression));
    } else if (event.Is<ExitTimelineEventArgument>()) {
        // SetExploreMode(false) also disposes of the overlay and the autoplay. LeaveCallout then
        // puts the step back on its main view, so that it does not open on the callout the next
        // time.
        if (_isInExploreMode) SetExploreMode(false);
        LeaveCallout(CurrentStep());
    }
}

void BaseTimelineViewControl::ReactToTutorialEvent(EventArgument& event) {
    if (event.Is<EopFullscreenEventArgument>()) {
        PlayCloseTutorial(CurrentBiStep());
    } else if (const auto* started = event.As<TutorialStartedEventArgument>()) {
        OnTutorialStarted(started->TutorialAnimation);
    } else if (const auto* finished = event.As<TutorialFinishedEventArgument>()) {
        OnTutorialAnimationFinished(finished->DidComplete);
    } else if (const auto* performed = event.As<TutorialActionPerformedEventArgument>()) {
        // Tracking is told even when there is no tutorial control to react to the action.
        _tutorialTrackingHandler.TutorialActionPerformed(performed->TutorialAnimationKey);
        if (_tutorialControl) _tutorialControl->HandleTutorialActionPerformed(performed->TutorialAnimationKey);
    } else if (event.Is<TutorialInterruptEventArgument>()) {
        _tutorialTrackingHandler.SetResultsForStartedTutorials(TutorialResultContext::Result::DismissedByGesture);
        if (_tutorialControl) _tutorialControl->StopCurrentTutorial(false);
    } else if (event.Is<BrickAnimationCompleteEventArgument>()) {
        // The second half of a choice made in SetUpAids, which holds the tutorial back on a step
        // with brick animations. This event says that they are over.
        if (BiStep* step = CurrentBiStep()) PlayTutorial(step);
    }
}

// Tidies up after a drag, during which steps were changed by instant transitions. Gestures that
// follow take the camera of the current view as their reference.
void BaseTimelineViewControl::OnSliderReleased() {
    if (_stepVisualizer) {
        _stepVisualizer->ClearResetCameraPositionFlag();
        if (const BiStep* step = CurrentBiStep())
            _stepVisualizer->SetGesturesReferenceCameraData(step->CurrentView->CameraData);
    }
    TavoLogger::LogInfo(QudaPlatformLogCategories::BiPlayer, "Slider released");
    // Only the step on which the slider is let go counts. Dragging across a media step does not
    // hide the slider here.
    if (_stepNavigation && dynamic_cast<MediaStep*>(CurrentStep())) _stepNavigation->SetSliderVisibility(false);
}

// Moves between views of one step, such as the main view and a callout. The timeline player is not
// involved, so the cursor stays where it is.
void BaseTimelineViewControl::ChangeView(ViewInfo* view) {
    const auto sequence = _transitionSequenceSelector->SelectChangeViewTransition(view);
    if (_trackingTouchEventsControl) _trackingTouchEventsControl->RestartTrackingEvents();
    _transitionSequencePlayer->PlaySequence(sequence);

    const bool involvesCallout = sequence->Context->TransitionHelper->IsGoingToOrFromCallout();
    // Going from the main view to a callout, or back, shows the button. A change between two
    // ordinary views hides it. It is shown as not selected in both cases.
    SetCalloutButtonVisibility(involvesCallout, false);
    // Locked until the camera has arrived, which keeps a second press from starting another view
    // change halfway. CameraMovedToConfiguredPositionEventArgument unlocks it.
    if (involvesCallout && _cameraActions) _cameraActions->SetLocked(CameraActionButton::Callout, true);
}

void BaseTimelineViewControl::SetCalloutButtonVisibility(bool visible, bool isCalloutSelected) {
    if (!_cameraActions) return;
    // The selected state is set before the button is shown, so that it does not appear in the
    // state of its last use.
    _cameraActions->SetCalloutButtonState(isCalloutSelected);
    visible ? _cameraActions->Show(CameraActionButton::Callout) : _cameraActions->Hide(CameraActionButton::Callout);
}

// Clears the screen for the customization options and restores it afterwards. The two branches
// mirror each other, apart from the arrows and the parts panel.
void BaseTimelineViewControl::OnCustomizationOptionsVisibilityChanged(bool isVisible) {
    if (isVisible) {
        if (_inputLocker) _inputLocker->Lock();
        if (_stepVisualizer) _stepVisualizer->HideBricks(0);
        if (_stepNavigation) _stepNavigation->Hide();
        Context().FunctionArrowsManager->DestroyFunctionArrows();
        if (_elementOverview) _elementOverview->Hide();
    } else {
        // The parts panel and the arrows come back with the transition to the chosen view.
        if (_inputLocker) _inputLocker->Unlock();
        // HideBricks needs no list, but showing does: only the bricks of the current step are
        // asked for. Without a current BiStep none are brought back.
        if (const BiStep* step = CurrentBiStep(); step && _stepVisualizer)
            _stepVisualizer->ShowBricks(ToVector(step->Bricks), 0);
        if (_stepNavigation) _stepNavigation->Show();
    }
    // The flag is turned round: visible options mean hidden controls. The customization control is
    // left out, as it would otherwise be hidden together with the rest while its options are open.
    SetControlsShown(!isVisible, true, _basicCustomizationControl);
}

} // namespace QudaPlatform
