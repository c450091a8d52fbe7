/*
 * Extends the step screen with a brick animations editor and keeps that editor on the current
 * building step. The editor and its button are created along with the base's agents. Opening a
 * timeline gives the editor its first step, and each completed transition sequence then supplies
 * the next one. A refresh tap replays the current step's brick animations. The editor may not
 * exist yet when these calls arrive, so they check its handle first.
 */
#include "single-user/step-view/AnimationsEditorTimelineViewControl.h"

#include "agents/brick-animations-editor/IBrickAnimationsEditorControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "directing/InstructionsTransitionContext.h"
#include "directing/TransitionSequence.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "framework/agents/AgentFactory.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingService.h"
#include "timeline/data/BiStep.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "visualizer/navigation/StepNavigationPresentation.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

// Makes the view first, then the abstraction from the request's options, and hands both to the
// control together with the requested parent.
const AgentKind<AnimationsEditorTimelineViewControl, CreateTimelineViewOptions> KIND([](AgentFactory& factory,
                                                                                        auto& request) {
    auto* view = factory.View<TimelineViewPresentation>(request);
    return Make<AnimationsEditorTimelineViewControl>(view, Make<TimelineViewAbstraction>(request.Options, factory),
                                                     request.Parent);
});

ButtonOptions EditorButtonOptions() {
    return {.appearance = Types::Appearance::Filled,
            .size = Types::Size::Medium,
            .style = Types::ColorStyle::Accent,
            .icon = Types::Icon::ElementList,
            .colorizeIcon = true,
            .iconOnLeft = true,
            .hasPadding = false,
            .fitMinWidth = true,
            .autoSizeWithBreakpoints = true,
            .refreshOnResize = true,
            .showProgress = false};
}

} // namespace

void AnimationsEditorTimelineViewControl::CreateAgents() {
    // The base goes first, since the two calls below read inherited members: the editor takes its
    // camera from _stepVisualizer without a null check.
    TimelineViewControl::CreateAgents();
    CreateBrickAnimationsEditor();
    AddEditorButton();
}

void AnimationsEditorTimelineViewControl::CreateBrickAnimationsEditor() {
    const BrickAnimationsEditorOption options{
        .ImageService = _imageService,
        .Camera = _stepVisualizer->GetStepCamera(),
        .BottomPadding = StepNavigationPresentation::GetCameraPadding(ProgressVisuals::ProgressSlider)};
    // The editor is sorted above the element overview. Without an overview, a null order is passed
    // on.
    IUIPresentationSortOrder* overview = _elementOverview ? _elementOverview->GetUIPresentationSortOrder() : nullptr;
    _brickAnimationsEditor =
        CreateChild<IBrickAnimationsEditorControl>(options, SortOrderArgument::Above(overview), OldScaleRoot());
}

void AnimationsEditorTimelineViewControl::AddEditorButton() {
    // Without a top panel there is no button, but the editor is still created.
    if (!_topPanel) return;
    _topPanel->AddElement(TopPanelConfigurableButtonData{
        {.AlignLeft = false, .Customization = CurrentTheme(), .Id = EDITOR_BUTTON_ID, .SortLast = false},
        Bind(this,
             [this] {
                 // Checked at the time of the click, because the button can be there before the
                 // editor is. Until then a click does nothing.
                 if (_brickAnimationsEditor) _brickAnimationsEditor->Toggle();
             }),
        EditorButtonOptions()});
}

void AnimationsEditorTimelineViewControl::OpenTimeline(IInstructionsTimeline* timeline) {
    TimelineViewControl::OpenTimeline(timeline);
    // The player is looked at after the base has opened the timeline. Without one, the editor
    // keeps the step it gets below.
    if (_transitionSequencePlayer)
        _transitionSequencePlayer->OnSequenceCompleted +=
            Bind(this, &AnimationsEditorTimelineViewControl::OnSequenceCompleted);
    // Covers the opening step, for which no completed sequence has been reported to this handler
    // yet.
    SetupEditor(timeline->GetCurrentStep());

    // Authors open a path wherever they like; the editor's sessions all count from the start.
    Abstraction->TrackingService->RemoveContext<TimelineTrackingContext>();
    // Replaces the context removed above. MediaSteps is a share of Steps and not an addition: ten
    // steps, two of them media, give 10 and 2.
    Abstraction->TrackingService->SetContext(std::make_shared<TimelineTrackingContext>(TimelineTrackingContext{
        .TimelineName = Options().TimelineSelectionFlags.TimelineName,
        .StartStepIndex = 0,
        .Steps = timeline->StepCount(),
        .MediaSteps = Count(
            Filter(timeline->Timeline(), [](const TimelineStep* step) { return step->As<MediaStep>() != nullptr; }))}));
}

void AnimationsEditorTimelineViewControl::OnSequenceCompleted(TransitionSequence* sequence) {
    // A missing sequence or context leaves the editor's content as it is.
    if (sequence && sequence->Context) SetupEditor(sequence->Context->ToBiStep());
}

void AnimationsEditorTimelineViewControl::SetupEditor(TimelineStep* step) {
    auto* biStep = step ? step->As<BiStep>() : nullptr;
    // A step that arrives before the editor is dropped and not stored. The next completed sequence
    // brings its own step.
    if (biStep && _brickAnimationsEditor) _brickAnimationsEditor->SetContent(biStep);
}

void AnimationsEditorTimelineViewControl::Notify(EventArgument& event) {
    // The replay doesn't consume the event: the base still receives it, like any other.
    if (event.Is<RefreshButtonTappedEvent>()) ReplayBrickAnimations();
    TimelineViewControl::Notify(event);
}

void AnimationsEditorTimelineViewControl::ReplayBrickAnimations() {
    BiStep* step = CurrentBiStep();
    if (!step || !_stepVisualizer) return;
    // Hiding comes before showing, and playing comes last, so that the replay starts from bricks
    // that have just been put back.
    _stepVisualizer->HideBricks(0.0f);
    // A step without a current view shows an empty list, which avoids reading through a null
    // pointer.
    _stepVisualizer->ShowBricks(step->CurrentView ? step->CurrentView->ActiveBricks : SharedSceneBrickList{}, 0.0f);
    _stepVisualizer->PlayBrickAnimations();
}

void AnimationsEditorTimelineViewControl::OnDispose() {
    // Hidden before the base disposes of its own state. The handle is null if the editor never
    // arrived.
    if (_brickAnimationsEditor) _brickAnimationsEditor->Hide();
    TimelineViewControl::OnDispose();
}

} // namespace QudaPlatform
