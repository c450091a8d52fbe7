/*
 * Builds a step screen, opens a timeline on it and takes it down again. Construct makes the
 * services, child agents and longer-lived handlers, then OnConstructorDone by default calls
 * OpenTimeline, which makes the player, selector and click handlers for one timeline and requests
 * the first transition. RefreshContext joins the same path later, with new options. The steps
 * share their results through fields, so their order matters: agents come before the handlers that
 * take them, and the timeline before the bag service.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/attention-panel/IAttentionPanelControl.h"
#include "agents/basic-customization/IBasicCustomizationControl.h"
#include "agents/step-screen/DebugAutoplayBridge.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "content/materials/MaterialFactory.h"
#include "directing/TransitionSequenceBasedSelector.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "engine/storage/Resources.h"
#include "framework/agents/AgentFactory.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"
#include "snapshots/ImageService.h"
#include "timeline/TimelineContext.h"
#include "timeline/arrows/FunctionArrowsManager.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InputLocker.h"
#include "timeline/playback/InstructionsTimeline.h"
#include "timeline/services/BagService.h"
#include "timeline/services/LumoProximityBrickService.h"
#include "ui-kit/display/SafeZones.h"
#include "visualizer/figure/TokkelinResourceProvider.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<BaseTimelineViewPresentation> TEMPLATE{"Presentations/BaseTimelineView"};

/// No margins of its own: the root keeps clear of cut-outs, and the views in it choose their distance from the edge.
const Resource<SafeZoneSettings> PLATFORM_SAFE_ZONES("Configs/PlatformSafeZoneSettings",
                                                     [] { return Make<SafeZoneSettings>(); });

// The request's options are copied into a shared object, so the screen keeps its own set until
// RefreshContext puts another in its place.
const AgentKind<IBaseTimelineViewControl, TimelineOptions> KIND([](AgentFactory& factory, auto& request) {
    auto* view = factory.View<BaseTimelineViewPresentation>(request);
    const auto data = Make<BaseTimelineViewAbstraction>(std::make_shared<TimelineOptions>(request.Options), factory);
    return Make<BaseTimelineViewControl>(view, data, request.Parent);
});

} // namespace

void BaseTimelineViewControl::Construct() {
    Control::Construct();
    MaterialFactory::Pipeline = TargetPipeline::TRP;
    // The access object lasts as long as the screen, while the manager inside it is exchanged with
    // the context. Whoever holds the access object therefore sees the new manager after
    // RefreshContext.
    _explosionsManager->ExplosionsManager = Context().ExplosionsManager;
    _lumoProximityBrickService = CreateLumoProximityBrickService();
    if (RectTransform* canvas = Options().ExperienceOldScaleRootCanvas) CreateOldScaleCanvasRoot(canvas);

    // The show and hide list, the handlers and the input locker below are built from the agent
    // handles, so the agents have to exist first. The old-scale root is made before them because
    // some children are placed in it.
    CreateAgents();
    AddShowHideControls();
    // Sets the timeline field without opening it. The bag service and the completed handler on the
    // next lines already read that field.
    CreateTimeline();
    _bagService = CreateBagService();
    _timelineCompletedHandler = CreateCompletedHandler();
    _nextButtonLookHandler = CreateNextButtonLookHandler();
    _inputLocker = CreateInputLocker();

    Options().FranchiseManager->FranchiseChanged += Bind(this, &BaseTimelineViewControl::ApplyCustomizations);
    // The event reports later changes only, so the theme in force now is applied by hand.
    ApplyCustomizations(CurrentTheme());
    _transitionDependencyContainer->Bind<ITokkelinResourceProvider>(Abstraction->TokkelinResourceProvider);
    _transitionDependencyContainer->Bind<ITrackingService>(Abstraction->TrackingService);
    _updateTicker.StartUpdating(Bind(this, [this] { UpdateAutoplay(Time::Delta()); }));
    // Stays last: by default it opens the timeline and requests a transition, by which time the
    // agents, services and bindings above must be in place.
    OnConstructorDone();
}

void BaseTimelineViewControl::OnDispose() {
    // Stopped first, so that no autoplay update runs while the screen is being taken apart.
    _updateTicker.StopUpdating();
    DebugAutoplayBridge::NotifyTimelineClosed();
    Options().FranchiseManager->FranchiseChanged -= Bind(this, &BaseTimelineViewControl::ApplyCustomizations);
    if (_transitionSequencePlayer) _transitionSequencePlayer->Cleanup();
    if (_imageService) _imageService->Cleanup();
    if (_transitionSequenceSelector) _transitionSequenceSelector->Cleanup();
    // The object stays, and the next screen of this class finds it by its name.
    _oldScalingCanvasParentRect = nullptr;

    // The explosions and arrows belong to the timeline context, which came in with the options, so
    // they do not end with the screen and have to be put back here.
    ExplosionsManager()->RevertExplosions(ExplosionMask::All);
    ExplosionsManager()->SetArrowsVisibility(false);
    ExplosionsManager()->RefreshArrows();
    if (_stepVisualizer) _stepVisualizer->HideBricks(0);
    Context().FunctionArrowsManager->DestroyFunctionArrows();
    RemoveStepTrackingContext();
}

Ref<ILumoProximityBrickService> BaseTimelineViewControl::CreateLumoProximityBrickService() {
    return BindForTransitions<ILumoProximityBrickService>(
        Make<LumoProximityBrickService>(Context().TimelineData->LumoProximityBrickDataRoot()));
}

void BaseTimelineViewControl::CreateOldScaleCanvasRoot(RectTransform* rootCanvasRect) {
    // The name is built from the presentation's type, so a type called StepView gives
    // "StepView(Clone)". A root that an earlier screen left under that name is used again instead
    // of adding a second one beside it.
    const std::string name = Presentation->GetType().Name() + "(Clone)";
    const Transform* earlier = rootCanvasRect->Find(name);
    SceneObject* root = earlier ? earlier->GetSceneObject() : SceneObject::Create<RectTransform>(name, rootCanvasRect);
    Ui::Node().Stretch().Pivot({0.5f, 0.5f}).ApplyTo(*root);
    root->GetOrAddComponent<SafeZonesFromSettingsComponent>()->ApplySafeZoneSettings(PLATFORM_SAFE_ZONES.Load());
    _oldScalingCanvasParentRect = RectOf(root);
}

void BaseTimelineViewControl::AddShowHideControls() {
    _showHideControls = {_topPanel, _attentionPanel, _stepNavigation, _basicCustomizationControl};
}

Ref<IImageService> BaseTimelineViewControl::CreateImageService(TRPCamera* camera,
                                                               IExplosionsManager* explosionsManager) {
    return Make<ImageService>(camera, explosionsManager);
}

// Reads the timeline field, so CreateTimeline must have run. The service is initialised before it
// is bound, and transitions thus never receive an empty one.
Ref<IBagService> BaseTimelineViewControl::CreateBagServiceWith(std::vector<int> openedBags) {
    const TimelineData& data = *Context().TimelineData;
    const auto service = Make<BagService>();
    service->Init(data.BagBricksInfoMap, data.LooseBricks, _timeline,
                  std::make_shared<std::vector<int>>(std::move(openedBags)));
    return BindForTransitions<IBagService>(service);
}

Ref<InputLocker> BaseTimelineViewControl::CreateInputLocker() {
    return Make<InputLocker>(std::vector<Handle<IInputLockable>>{_stepVisualizer, _stepNavigation, _elementOverview});
}

Ref<ITimelineCompletedHandler> BaseTimelineViewControl::CreateCompletedHandler() {
    return Make<TimelineCompletedHandler>(Parts(), Options().Choices,
                                          Bind(this, [this] { Route(PathCompleteEventArgument()); }));
}

Ref<INextButtonLookHandler> BaseTimelineViewControl::CreateNextButtonLookHandler() {
    return Make<NextButtonLookHandler>(_stepNavigation, Options().Choices,
                                       Options().TimelineSelectionFlags.CanBeContinued);
}

// Next plays its transition at normal speed, with false for instant, whereas the back handler
// below asks for an instant one, which may end a running sequence. The completed handler must
// already exist when this runs.
Ref<INextButtonClickHandler> BaseTimelineViewControl::CreateNextButtonClickHandler() {
    return Make<NextButtonClickHandler>(Parts(), _timelineCompletedHandler,
                                        Bind(this, [this] { HandleSelectTransition(false); }));
}

Ref<IBackButtonClickHandler> BaseTimelineViewControl::CreateBackButtonClickHandler() {
    return Make<BackButtonClickHandler>(Parts(), Bind(this, &BaseTimelineViewControl::HandleSelectInstantTransition));
}

Ref<ITransitionSequenceSelector> BaseTimelineViewControl::CreateSequenceTransitionSelector() {
    return MakeSelector<TransitionSequenceBasedSelector>();
}

// Runs once during construction and again whenever the franchise changes. The checks are needed
// because a derived screen may leave either agent out.
void BaseTimelineViewControl::ApplyCustomizations(FranchiseData* franchiseData) {
    if (_stepVisualizer) _stepVisualizer->SetCustomization(FranchiseStepVisualizerCustomization(franchiseData));
    if (_topPanel) _topPanel->SetCustomization(franchiseData);
}

void BaseTimelineViewControl::CreateTimeline() {
    // Timeline() gives null both for missing options and for options without a timeline, so one
    // test covers the two cases.
    if (!Abstraction->Timeline()) throw InvalidOperationException("TimelineOptions.Timeline must be set");
    _timeline = Abstraction->Timeline();
}

// Can run repeatedly on one screen. Everything made here is tied to the given timeline and
// replaces what the previous one used, while the agents and the completed handler stay.
void BaseTimelineViewControl::OpenTimeline(IInstructionsTimeline* timeline) {
    _timeline = timeline;
    SetupStepNavigation();

    const auto announceChange = Bind(this, &BaseTimelineViewControl::OnBeforeStepChange);
    // The player from the previous timeline is released from this screen before it is replaced,
    // otherwise its step changes could still be announced here. On the first opening there is
    // none.
    if (_timelinePlayer) _timelinePlayer->BeforeStepChange -= announceChange;
    _timelinePlayer = Make<TimelinePlayer>(_timeline);
    _timelinePlayer->BeforeStepChange += announceChange;
    DebugAutoplayBridge::NotifyTimelineOpened(_timelinePlayer, _stepNavigation,
                                              Bind(this, [this] { AdvanceAutoplayStep(false); }),
                                              Bind(this, &BaseTimelineViewControl::IsAtEndOfTimeline));

    _transitionSequenceSelector = CreateSequenceTransitionSelector();
    _nextButtonClickHandler = CreateNextButtonClickHandler();
    _backButtonClickHandler = CreateBackButtonClickHandler();
    InstallStepTrackingContext();
    // Requested only now, when the player, the selector, both click handlers and the tracking
    // context all refer to the new timeline.
    DoInitialTransition();
}

void BaseTimelineViewControl::RefreshContext(std::shared_ptr<TimelineOptions> timelineOptions) {
    // Ends the old sequence while the options it was started with are still in place. The lines
    // after it read the new options, so the assignment has to precede them.
    _transitionSequencePlayer->Cleanup();
    Abstraction->Options = std::move(timelineOptions);
    _explosionsManager->ExplosionsManager = Context().ExplosionsManager;
    CreateTimeline();
    OnConstructorDone();
}

// An id takes precedence over the name. An id that matches nothing is not tried again by name.
ISubBuildInfo* BaseTimelineViewControl::GetTimelineRootSubBuildInfo() const {
    const TimelineSelectionFlags& flags = Options().TimelineSelectionFlags;
    const TimelineData& data = *Context().TimelineData;
    return flags.SubBuildId.empty() ? data.GetSubBuildByNameFromRootBF(flags.TimelineName, 0)
                                    : data.GetSubBuildByIdFromRoot(flags.SubBuildId);
}

void BaseTimelineViewControl::SetupStepNavigation() {
    if (!_stepNavigation) return;
    // Passes the index of the last step, not the count: a timeline of 12 steps gives 11.
    _stepNavigation->Setup(_timeline->Cursor(), _timeline->StepCount() - 1, NO_BOOKMARK,
                           Options().TimelineSelectionFlags.WasContinued);
}

// Requests the step the cursor already stands on, so a timeline handed over with its cursor at 5
// opens there and not at its beginning.
void BaseTimelineViewControl::DoInitialTransition() {
    _timelinePlayer->OnStepRequest(_timeline->Cursor());
    HandleSelectTransition(false);
}

FranchiseData* BaseTimelineViewControl::CurrentTheme() const {
    return Options().FranchiseManager->CurrentFranchiseData();
}

TimelineStep* BaseTimelineViewControl::CurrentStep() const {
    // The count is tested as well, so an empty timeline gives null and is not asked for a current
    // step.
    return _timeline && _timeline->StepCount() > 0 ? _timeline->GetCurrentStep() : nullptr;
}

// A null step passes through the cast as null, so callers need a single test for no step and for a
// step of another type.
BiStep* BaseTimelineViewControl::CurrentBiStep() const { return dynamic_cast<BiStep*>(CurrentStep()); }

// Gathers the fields as they stand at the call, and agents that were left out go in as null. The
// timeline player is set only in OpenTimeline, which is why the click handlers are made there,
// after it.
StepScreenParts BaseTimelineViewControl::Parts() const {
    return {.Timeline = _timeline,
            .TimelinePlayer = _timelinePlayer,
            .SequencePlayer = _transitionSequencePlayer,
            .StepVisualizer = _stepVisualizer,
            .StepNavigation = _stepNavigation,
            .ElementOverview = _elementOverview,
            .ChoiceMoment = _choiceMomentControl,
            .TopPanel = _topPanel};
}

} // namespace QudaPlatform
