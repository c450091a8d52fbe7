/*
 * Lets the builder look back over finished steps: dragging the strip shows an overview with the
 * later bricks ghosted, and releasing it shows the chosen step itself. Entry loads the history
 * into the timeline, prepares one overview step with its camera, and sets up the strip; after
 * that, Notify turns the strip's events into HighlightBricks or MoveToStep. The index last shown
 * is kept in _currentPathSliderValue, which the delayed ghost clean-up reads as well. Leaving must
 * end the look-back before the close event is raised, so that the parent finds the timeline back
 * on its own steps.
 */
#include "co-building/troubleshooter/TroubleshooterTimelineViewControl.h"

#include <algorithm>
#include <ranges>

#include "agents/attention-panel/IAttentionPanelControl.h"
#include "agents/multi-build/MultiBuildPreviewPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/step-screen/StepKeys.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/protocol/BuildStep.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/troubleshooter/ITroubleshooterNavigationControl.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "engine/async/Time.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"
#include "engine/device/Screen.h"
#include "engine/text/Format.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline-data/queries/StepExtensions.h"
#include "timeline/TimelineContext.h"
#include "timeline/cameras/StepCameraProcessor.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "ui-kit/button/Click.h"
#include "ui-kit/display/DisplayUtility.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/navigation/StepNavigationPresentation.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace TimelineStepExtensions;

// The top panel registers the button under this id and CloseButton looks it up by the same id, so
// the two uses must agree.
constexpr auto CLOSE_BUTTON_ID = "MediumTonalRightArrowButton";

/// The thumbnail strip's room at the bottom, in points.
constexpr float STRIP_ROOM = 128;
/// Around the overview, as shares of the screen, and a little more above the strip.
constexpr float OVERVIEW_MARGIN = 0.05f;
constexpr float OVERVIEW_ABOVE_STRIP = 50;

// Without a theme the colours stay at the options' defaults, while the gradient's shape is set
// either way.
RadialGradientBackgroundOptions Backdrop(const FranchiseData* theme) {
    RadialGradientBackgroundOptions options;
    if (theme) {
        options.Color1 = theme->BxLight();
        options.Color2 = theme->BxDark();
    }
    options.Center = {0.5f, 0.5f};
    options.GradientSize = {0.85f, 0.6f};
    options.GradientEnd = 0.9f;
    return options;
}

// The order of the first list is kept. The removed bricks go into a set, so each brick costs one
// lookup and not a scan of the second list.
SceneBrickList Except(SceneBrickSpan bricks, SceneBrickSpan removed) {
    const SceneBrickIdentitySet gone(removed.begin(), removed.end());
    SceneBrickList kept;
    for (const Handle<SceneBrick>& brick : bricks)
        if (!gone.contains(brick)) kept.push_back(brick);
    return kept;
}

} // namespace

// The screen.

void TroubleshooterTimelineViewPresentation::Show(Action<> onComplete) {
    // There is no transition here: the callback, which may be empty, runs before Show returns.
    GetSceneObject()->SetActive(true);
    if (onComplete) onComplete();
}

void TroubleshooterTimelineViewPresentation::OnUpdate() {
    BaseVarnelTimelineViewPresentation::OnUpdate();
    // The view only reports the keys. Whether a step may be taken is settled by the handlers that
    // the control attaches in Construct.
    if (StepKeys::AnyDown(StepKeys::ON)) ForwardKeyPressed();
    if (StepKeys::AnyDown(StepKeys::BACK)) BackwardKeyPressed();
}

void TroubleshooterTimelineViewPresentation::Hide(Action<> onComplete) {
    // The object is switched off once the base reports that its hide is done, and the caller's
    // callback runs after that, so it finds the screen already inactive.
    BaseVarnelTimelineViewPresentation::Hide(Bind(this, [this, onComplete = std::move(onComplete)] {
        GetSceneObject()->SetActive(false);
        if (onComplete) onComplete();
    }));
}

// Construction.

void TroubleshooterTimelineViewControl::Construct() {
    BaseVarnelTimelineViewControl::Construct();
    // The strip has no arrows of its own: the keys take the instant steps, while nothing covers the close button.
    _view->ForwardKeyPressed += Bind(this, [this] {
        Keys::Ask(StepKeys::ON, CloseButton(), Bind(this, &TroubleshooterTimelineViewControl::InstantNextPressed));
    });
    _view->BackwardKeyPressed += Bind(this, [this] {
        Keys::Ask(StepKeys::BACK, CloseButton(), Bind(this, &TroubleshooterTimelineViewControl::InstantBackPressed));
    });
    // This hide runs before any entry, so EndLookBack has to do nothing when no look-back is in
    // progress; its first check sees to that.
    HideImmediate({});
}

void TroubleshooterTimelineViewControl::OnConstructorDone() {
    // The timeline is not opened here: each entry fills it with the finished steps.
    HideControls(true, {});
    _timelinePlayer = Make<TimelinePlayer>(_timeline);
    _timelinePlayer->BeforeStepChange += Bind(this, &TroubleshooterTimelineViewControl::OnBeforeStepChange);
    _transitionSequenceSelector = CreateTransitionSelector();
}

void TroubleshooterTimelineViewControl::OnDispose() {
    // A clean-up started by MoveToStep may still be waiting for its frame, and would otherwise go
    // on to use the visualizer after the disposal.
    _resetGhostedBricksCts.Cancel();
    BaseVarnelTimelineViewControl::OnDispose();
}

// Gives null while there is no top panel. The key handlers ask at each key press, so they get the
// button as it is then.
SceneObject* TroubleshooterTimelineViewControl::CloseButton() const {
    return _topPanel ? _topPanel->GetButton(CLOSE_BUTTON_ID) : nullptr;
}

void TroubleshooterTimelineViewControl::CreateTopPanel() {
    _topPanel = CreateChild<ITopPanelControl>(CreateTopPanelOptions{.UseNaturalScale = true},
                                              SortOrderArgument::Above(GetUIPresentationSortOrder()));
    _transitionDependencyContainer->Bind<ITopPanelControl>(_topPanel.Get());
    _topPanel->SetButtons(
        {TopPanelConfigurableButtonData{{.AlignLeft = false, .Id = CLOSE_BUTTON_ID, .IsBack = true},
                                        Bind(this, &TroubleshooterTimelineViewControl::OnCloseButtonClicked),
                                        ButtonVariants::CloseButton()}});
}

void TroubleshooterTimelineViewControl::CreateStepNavigation() {
    CreateTroubleshooterNavigationOptions options;
    options.CanSlideForward = true;
    options.ProgressVisuals = ProgressVisuals::ProgressSlider;
    options.ImageService = _imageService.As<IVarnelImageService>();
    options.FranchiseData = Abstraction->VarnelFranchiseData;
    options.Timeline = Abstraction->VarnelTimeline();
    const Ref<ITroubleshooterNavigationControl> navigation =
        CreateChild<ITroubleshooterNavigationControl>(std::move(options), std::nullopt);
    // The same control is kept in two fields, as the general navigation and as the one that takes
    // the strip's own calls, so both must be replaced together.
    _stepNavigation = navigation.Get();
    _vnStepNavigation = navigation.Get();
    _transitionDependencyContainer->Bind<IStepNavigationControl>(navigation);
    SetupStepNavigation();
}

void TroubleshooterTimelineViewControl::AddShowHideControls() {
    // The element overview and the multi-build preview are not in this list, which is why entering
    // and leaving deal with them separately.
    _showHideControls = {_topPanel, _attentionPanel, _stepNavigation};
}

// Showing and hiding.

void TroubleshooterTimelineViewControl::ShowSubBuilds(TimelineStep* currentStep) {
    // Entry waits until the screen has been shown. Should the handle be null by then,
    // EnterTroubleShooterMode still works for a complete session, and otherwise warns and closes.
    ShowImmediate(Bind(this, [this, step = Handle<TimelineStep>(currentStep)] {
        HideMultiBuildPreview();
        EnterTroubleShooterMode(step.Get());
    }));
}

// Brings the screen back without controls or bricks. The caller's callback is handed on to the
// brick hiding, the last thing that is started here.
void TroubleshooterTimelineViewControl::Restore(Action<> onComplete, bool) {
    Show(Bind(this, [this, onComplete = std::move(onComplete)]() mutable {
        HideControls(true, {});
        _stepVisualizer->HideBricks(0, std::move(onComplete));
    }));
}

void TroubleshooterTimelineViewControl::Show(Action<> onComplete) {
    // The time reported on exit counts from the latest Show or ShowImmediate, so showing the
    // screen again starts it from zero.
    _troubleShooterStartTime = Time::Real();
    if (_topPanel) _topPanel->Show();
    SetCameraPadding(GetCameraOffsets());
    BaseVarnelTimelineViewControl::Show(std::move(onComplete));
}

void TroubleshooterTimelineViewControl::ShowImmediate(Action<> onComplete) {
    _troubleShooterStartTime = Time::Real();
    BaseVarnelTimelineViewControl::ShowImmediate(std::move(onComplete));
    if (_topPanel) _topPanel->ShowImmediate();
}

void TroubleshooterTimelineViewControl::Hide(Action<> onComplete) {
    if (_cameraActions) _cameraActions->Hide(CameraActionButton::ResetCamera);
    // The padding is held by the context's camera processor and not by this screen, so leaving has
    // to put the session's values back.
    SetCameraPadding(GetSessionCameraOffsets());
    BaseVarnelTimelineViewControl::Hide(std::move(onComplete));
}

void TroubleshooterTimelineViewControl::HideImmediate(Action<> onComplete) {
    // Another screen may take the 3D view without a close, as the hub does after a reconnect.
    EndLookBack();
    if (_cameraActions) _cameraActions->Hide(CameraActionButton::ResetCamera);
    SetCameraPadding(GetSessionCameraOffsets());
    BaseVarnelTimelineViewControl::HideImmediate(std::move(onComplete));
}

void TroubleshooterTimelineViewControl::HideTroubleshooter() {
    HideControls(false, {});
    // The close event waits for the end of the hide, and the parent is checked only then, since it
    // may have gone in the meantime.
    Hide(Bind(this, [this] {
        if (Parent) Parent->Raise(CloseTroubleshooterEvent{});
    }));
}

void TroubleshooterTimelineViewControl::SetCameraPadding(Vector4 padding) {
    // The padding has to change first: a recalculation made before it would still use the old
    // values.
    Context().StepCameraProcessor->UpdatePadding(padding);
    Context().RecalculateCameraData(0, 0);
}

Vector4 TroubleshooterTimelineViewControl::GenerateCameraBottomOffset() {
    // The second component is the room at the bottom. A display scale factor of 2 turns the
    // strip's 128 points into 256.
    return {0, STRIP_ROOM * DisplayUtility::GetDisplayScaleFactor(), 0, 0};
}

Vector4 TroubleshooterTimelineViewControl::GetSessionCameraOffsets() {
    return {ElementOverviewPresentation::GetCameraPadding(),
            StepNavigationPresentation::GetCameraPadding(ProgressVisuals::None), 0,
            MultiBuildPreviewPresentation::GetCameraPadding()};
}

void TroubleshooterTimelineViewControl::HideMultiBuildPreview() {
    if (_multiBuildPreviewControl) _multiBuildPreviewControl->HideImmediate();
}

// Events and stepping.

void TroubleshooterTimelineViewControl::Notify(EventArgument& event) {
    if (auto* exit = event.As<ExitTroubleshooterNavigationEventArgument>()) {
        // The time is written into the event itself, so it must be there before the base passes
        // the event on.
        exit->TimeSpent = GetCurrentTimeSpentInTroubleshooter();
        // The parent hears of the close first, and then of the time spent.
        ExitTroubleShooterMode();
        return BaseVarnelTimelineViewControl::Notify(event);
    }
    // The strip's selections move this screen's overview and step, not the platform's timeline.
    if (const auto* drag = event.As<SliderDragEventArgument>()) {
        Log::Info(Format("SliderDragEventArgument {0}", drag->SliderIndex));
        return HighlightBricks(drag->SliderIndex);
    }
    if (const auto* release = event.As<SliderReleaseEventArgumentWithValue>()) {
        // The logged value is still the index from before the release, because MoveToStep stores
        // the new one afterwards.
        Log::Info(Format("SliderReleaseEventArgument _currentPathSliderValue {0}", _currentPathSliderValue));
        return MoveToStep(release->SliderIndex);
    }
    BaseVarnelTimelineViewControl::Notify(event);
}

DebugAnswer TroubleshooterTimelineViewControl::OnHandleDebugRequest(const DebugRequest& request) {
    if (request.As<DebugRequestIsTroubleshooterActive>()) return DebugRequestResult<bool>::Of(IsActive());
    return nullptr;
}

bool TroubleshooterTimelineViewControl::IsAtEndOfTimeline() const { return _vnTimeline->IsCursorAtEnd(); }

void TroubleshooterTimelineViewControl::HandleNextStepRequest(bool) {
    // The press is tracked before the end is checked, so a press that leaves the troubleshooter is
    // counted too.
    Abstraction->TrackingService->TrackEvent(
        ButtonClick{.Label = VarnelTrackingButtonClickConstants::VN_TROUBLESHOOTER_NEXT_PRESSED});
    // On the last step there is nothing to advance to, so Next closes the look-back.
    if (_vnTimeline->IsCursorAtEnd()) return ExitTroubleShooterMode();
    BaseVarnelTimelineViewControl::HandleNextStepRequest(true);
}

void TroubleshooterTimelineViewControl::PrevStep() {
    Abstraction->TrackingService->TrackEvent(
        ButtonClick{.Label = VarnelTrackingButtonClickConstants::VN_TROUBLESHOOTER_PREV_PRESSED});
    BaseVarnelTimelineViewControl::PrevStep();
}

// The exit itself happens in Notify, which fills in the time spent first.
void TroubleshooterTimelineViewControl::OnCloseButtonClicked() { Raise(ExitTroubleshooterNavigationEventArgument{}); }

double TroubleshooterTimelineViewControl::GetCurrentTimeSpentInTroubleshooter() const {
    return Time::Real() - _troubleShooterStartTime;
}

// Entering and leaving.

ZemoraSteps TroubleshooterTimelineViewControl::SourceSteps(bool complete, ISubBuildInfo* subBuild) const {
    // A complete session looks back on the whole model, an unfinished one on a single sub-build.
    // The sub-build may be null only in the complete case, as EnterTroubleShooterMode returns
    // early otherwise.
    if (complete) return Context().TimelineData->GetAllSteps();
    return TimelineDataUtils::GetAllSteps(subBuild);
}

void TroubleshooterTimelineViewControl::EnterTroubleShooterMode(TimelineStep* currentLastStep) {
    const bool complete = Abstraction->ConnectionManager->IsComplete();
    ISubBuildInfo* subBuild = currentLastStep ? GetParentSubBuild(currentLastStep) : nullptr;
    // Without its sub-build an unfinished session has no steps to look back on.
    if (!subBuild && !complete) {
        Log::Warning("The troubleshooter has no sub-build to show for the current step");
        return Raise(CloseTroubleshooterEvent{});
    }
    _currentSubBuildId = subBuild ? subBuild->Id() : std::string();
    _stepVisualizer->HideBricks(0);

    const ZemoraSteps source = SourceSteps(complete, subBuild);
    const std::string lastId = currentLastStep ? GetId(*currentLastStep) : std::string();
    std::vector<HistoricalBuildStep> history;
    // In an unfinished session the history stops at the current step and includes it: with steps 1
    // to 5 and step 3 current, it holds 1, 2 and 3. A complete session takes every step, whichever
    // one is current.
    for (const Ref<ZemoraStep>& step : source) {
        history.emplace_back(*step);
        if (!complete && GetId(*step) == lastId) break;
    }
    // The look-back is handed over with the newest step first, so 1, 2, 3 goes in as 3, 2, 1.
    std::ranges::reverse(history);

    _vnTimeline->BeginLookBack(history);

    // For an unfinished sub-build the overview comes from its last step and not from the last step
    // of the history, so bricks still to be built can appear as ghosts.
    BiStep* overviewSource = complete ? (source.empty() ? nullptr : source.back().Get()) : subBuild->LastBiStep();
    if (overviewSource) ComputeMiniDuzeStepAndCameraData(overviewSource);
    // The mark is set on a step of the look-back, and EndLookBack takes it off again while that
    // step can still be reached as the last one.
    if (TimelineStep* last = _vnTimeline->GetLastStep()) last->IsLastInCurrentTimeline() = complete;

    const int count = _vnTimeline->StepCount();
    _vnStepNavigation->Setup(_vnTimeline->Cursor(), count - 1, NO_BOOKMARK, false);
    _vnStepNavigation->SetupImageData(_imageService.As<IVarnelImageService>(), _vnTimeline);
    _vnStepNavigation->SetSliderIndex(0);
    // The strip opens on the newest step. With no steps, count - 1 would be -1, so the index is
    // held at 0.
    _vnStepNavigation->SetSliderIndex(std::max(count - 1, 0));
    _vnStepNavigation->ToggleCompleteCheckmarkAtEnd(false);

    if (_elementOverview) {
        _elementOverview->Hide();
        // ExitTroubleShooterMode sets the preferred state to Open again, so a change to one of the
        // two calls affects the other.
        _elementOverview->SetPreferredState(ElementOverviewState::Hidden);
    }
    _stepVisualizer->SetBackgroundGradientOptions(Backdrop(Abstraction->VarnelFranchiseData.Get()));

    _currentPathSliderValue = _vnTimeline->Cursor();
    // The strip works without an overview: HighlightBricks then just stores the index, and
    // MoveToStep does not need one to show a step.
    if (!_miniDuzeStep) return;
    Context().ExplosionsManager->SetExplosions(_miniDuzeStep->CurrentView);
    Context().ExplosionsManager->ApplyExplosions(ExplosionMask::All);
    HighlightBricks(_currentPathSliderValue);
}

// Prepares the overview once per entry, so that dragging can reuse its view and camera. The last
// step's view is the fallback, or its first extra view if it has a special EOP. The sub-build's
// start image view takes precedence, and the EOAH step's view is tried only when the sub-build
// lists no start images.
void TroubleshooterTimelineViewControl::ComputeMiniDuzeStepAndCameraData(BiStep* lastStep) {
    ViewInfo* view = lastStep->HasSpecialEop() && !lastStep->ExtraViews.empty() ? lastStep->ExtraViews.front().Get()
                                                                                : lastStep->CurrentView.Get();
    _parentSubBuild = GetParentSubBuild(lastStep);
    bool rebuild = true;
    if (ISubBuildInfo* parent = _parentSubBuild.Get()) {
        if (!parent->StartImageViewInfos.empty()) {
            if (ViewInfo* start = parent->StartImageViewInfos.front().Get()) {
                view = start;
                // A view found in one of these two places keeps its own framing; only the fallback
                // gets new fittings below.
                rebuild = false;
            }
        } else if (InstructionsTimelineExtensions::HasRootSubBuildAncestorWithEOAHView(parent)) {
            if (BiStep* high = Context().TimelineData->GetEoahStep()) {
                view = high->CurrentView;
                rebuild = false;
            }
        }
    }
    if (!view) return;

    Ref<CustomViewInfo> overview;
    if (rebuild) {
        // A step's own fittings are made for the step; the whole sub-build is framed by what it shows.
        const MekLib::Box visible = view->CameraFittings().VisibleElements;
        const CameraFittings fittings{visible, visible, visible, visible, visible};
        // Explosions with arrows are left out here, and the other branch goes through
        // WithoutArrows, so neither kind of overview asks for them.
        auto explosions =
            Filter(view->Explosions(), [](const MekLib::Explode* explode) { return !HasArrows(*explode); });
        overview =
            Make<CustomViewInfo>(view->ActiveBricks, view->InactiveBricks, view->GhostableBricks, std::move(explosions),
                                 view->CameraData, view->Camera(), fittings, view->ModelTransformation());
    } else {
        overview = CustomViewInfo::WithoutArrows(*view, view->ActiveBricks, view->InactiveBricks, view->GhostableBricks,
                                                 view->CameraData);
    }
    _miniDuzeStep = Make<CustomBiStep>(overview);
    _miniDuzeStep->ParentSubBuild = lastStep->ParentSubBuild;
    _miniDuzeStep->Bags().clear();

    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    // On a screen of 1000 by 2000 with a scale factor of 2, the sides get 50 each and the top 100,
    // while the bottom gets 100 + 256 + 50 = 406 to keep the model clear of the strip.
    const Vector4 padding{OVERVIEW_MARGIN * width,
                          OVERVIEW_MARGIN * height + GenerateCameraBottomOffset().y + OVERVIEW_ABOVE_STRIP,
                          OVERVIEW_MARGIN * width, OVERVIEW_MARGIN * height};
    _miniDuzeStepCameraData = Context().StepCameraProcessor->Compute(_miniDuzeStep, _miniDuzeStep->CurrentView, padding,
                                                                     0, 0, false, std::nullopt);
}

// Gives the overview's bricks that are built once the step at the index is done, in the overview's
// order. If three steps add bricks a, b and c in turn, index 1 gives a and b. A step's brick that
// the overview lacks is left out.
SceneBrickList TroubleshooterTimelineViewControl::GetBricksToHighlightInDetailsView(int index) const {
    if (!_miniDuzeStep || !_miniDuzeStep->CurrentView) return {};
    const SharedSceneBrickList& overview = _miniDuzeStep->CurrentView->ActiveBricks;
    const TimelineSteps& steps = _vnTimeline->Timeline();
    // An index past the end means everything is built, and a negative one means nothing is. Both
    // must be caught before the list is indexed below.
    if (index > static_cast<int>(steps.size()) - 1) return overview.ToVector();
    if (index < 0) return {};

    // A clone of a repeated sub-build shows each step's whole brick set; its bricks in the copy are those.
    const ISubBuildInfo* parent = _parentSubBuild.Get();
    // The copy with index 0 is handled like a sub-build that is not repeated; only the later
    // copies take whole sets.
    const bool wholeSets = parent && parent->IsMultiBuild() && parent->MultibuildIndex() > 0;
    SceneBrickIdentitySet built;
    const TimelineStep* target = steps[index].Get();
    for (const Ref<TimelineStep>& step : steps) {
        if (const auto* building = step.As<ZemoraStep>()) {
            const SceneBrickSet& bricks =
                wholeSets ? building->Bricks : BrickExtensions::GetSpecificMultibuildBricks(*building);
            built.insert(bricks.begin(), bricks.end());
        }
        // The check comes after the insertion, so the target's own bricks count as built. It
        // stands outside the condition because a target of another kind adds no bricks but must
        // still end the loop.
        if (step.Get() == target) break;
    }
    SceneBrickList shown;
    for (const Handle<SceneBrick>& brick : overview)
        if (built.contains(brick)) shown.push_back(brick);
    return shown;
}

// Splits the overview's bricks in two with none left over: those built up to the index are shown
// and the rest are ghosted. The index is stored before the check for an overview, so it is up to
// date even when nothing is drawn.
void TroubleshooterTimelineViewControl::HighlightBricks(int index) {
    _currentPathSliderValue = index;
    if (!_miniDuzeStep) return;
    const SceneBrickList shown = GetBricksToHighlightInDetailsView(index);
    const SceneBrickList ghosted = Except(_miniDuzeStep->CurrentView->ActiveBricks, shown);
    IStepVisualizerControl& visualizer = *_stepVisualizer;
    visualizer.GhostBricks(ghosted, 0);
    visualizer.ResetOutline();
    Context().ExplosionsManager->SetExplosions(_miniDuzeStep->CurrentView);
    Context().ExplosionsManager->ApplyExplosions(ExplosionMask::All);
    visualizer.ShowBricks(shown, 0);
    // The overview never animates, and the camera always comes back to its framing.
    visualizer.MoveCamera(_miniDuzeStepCameraData, 0);
    visualizer.ResetCameraPosition(0);
    visualizer.ProcessFittings();
    Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    // The gestures get the same camera data as the move above, so both refer to one framing.
    visualizer.SetGesturesReferenceCameraData(_miniDuzeStepCameraData);
}

void TroubleshooterTimelineViewControl::MoveToStep(int index) {
    // The index has to be stored before the clean-up is started, since that reads the field and
    // not its argument.
    _currentPathSliderValue = index;
    _timelinePlayer->OnStepRequest(index);
    _stepVisualizer->HideBricks(0);
    // The clean-up is not awaited: it waits for the next frame while the transition to the step is
    // started below.
    ResetGhostedBricks(index, _resetGhostedBricksCts.Renew()).Forget();
    HandleSelectInstantTransition();
}

Task<> TroubleshooterTimelineViewControl::ResetGhostedBricks(int, CancellationToken token) {
    // The overview's ghosts go once the step's transition has put its own bricks in place.
    co_await NextFrame(token);
    if (!_miniDuzeStep) co_return;
    // The index is read after the wait, so if the strip has moved on in between, the ghosts are
    // worked out for the newer position.
    const SceneBrickList ghosts =
        Except(_miniDuzeStep->CurrentView->ActiveBricks, GetBricksToHighlightInDetailsView(_currentPathSliderValue));
    _stepVisualizer->HideGhostBricks(ghosts, 0);
}

// Both the exit event and Next on the last step end here. Besides ending the look-back, it
// reverses what entry did to the element overview and puts the theme's customization on the
// visualizer, where entry had set its own backdrop.
void TroubleshooterTimelineViewControl::ExitTroubleShooterMode() {
    _currentSubBuildId.clear();
    HideControls(false, {});
    HideMultiBuildPreview();
    if (_elementOverview) _elementOverview->SetPreferredState(ElementOverviewState::Open);
    _stepVisualizer->SetCustomization(FranchiseStepVisualizerCustomization(CurrentTheme()));
    EndLookBack();
    Raise(CloseTroubleshooterEvent{});
}

void TroubleshooterTimelineViewControl::EndLookBack() {
    // A normal close ends the look-back in ExitTroubleShooterMode, and a later HideImmediate calls
    // this again. The check makes that second call do nothing.
    if (!_vnTimeline || !_vnTimeline->IsLookingBack()) return;
    // The last step must be fetched while the look-back is still on; afterwards the timeline's
    // last step may be a different one, and the mark would stay behind.
    if (TimelineStep* last = _vnTimeline->GetLastStep()) last->IsLastInCurrentTimeline() = false;
    // The step view comes back on its own steps and on the step that it was on, whichever step the strip showed last.
    _vnTimeline->EndLookBack();
    KeepTheStepInHand();
}

void TroubleshooterTimelineViewControl::KeepTheStepInHand() {
    // The history ends at the step that was current on entry. A step that the server gave after it, which the step view
    // had not reached yet, would leave the timeline with it, and the step view would report the one before again.
    const IConnectionManager* connection = Abstraction->ConnectionManager.Get();
    // The copied shared pointer keeps the build step alive for the rest of the method.
    const std::shared_ptr<BuildStep> inHand = connection ? connection->CurrentBuildStep : nullptr;
    if (!inHand || connection->IsComplete()) return;
    // Finds the newest building step by going backwards past steps of other kinds, and compares
    // only that one. If the timeline ends in steps 4 and 5, a step 5 in hand is already there,
    // while a step 6 is appended. It is also appended when there is no building step at all.
    for (auto step = _vnTimeline->Timeline().rbegin(); step != _vnTimeline->Timeline().rend(); ++step) {
        if (!step->As<ZemoraStep>()) continue;
        if (GetId(**step) == inHand->StepId) return;
        break;
    }
    _vnTimeline->AddNewBuildStep(inHand);
}

const Ui::ViewTemplate<TroubleshooterTimelineViewPresentation> TEMPLATE{
    "Presentations/CoBuilding/TroubleshooterTimelineView", &BaseVarnelTimelineViewPresentation::Template};

const AgentKind<ITroubleshooterTimelineViewControl, CreateTroubleshooterTimelineViewOptions, VarnelAgentFactory>
    KIND([](VarnelAgentFactory& factory, auto& request) {
        auto* view = factory.View<TroubleshooterTimelineViewPresentation>(request);
        // The options are copied into an object that the abstraction shares, so it does not depend
        // on how long the request lives.
        const auto data = Make<TroubleshooterTimelineViewAbstraction>(
            std::make_shared<CreateTroubleshooterTimelineViewOptions>(request.Options), factory);
        return Make<TroubleshooterTimelineViewControl>(view, data, request.Parent);
    });

} // namespace QudaPlatform::CoBuilding
