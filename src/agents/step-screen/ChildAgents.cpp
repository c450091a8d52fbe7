/*
 * Builds the child agents of a step screen and wires them together. CreateAgents runs the creators
 * in an order that matters, since later agents take the step camera, the image service and their
 * stacking places from earlier ones. The step visualizer therefore comes first, and the transition
 * player follows when the agents are in place. Some agents are skipped when a setting is off, so
 * code that uses them has to check for null.
 */
#include "agents/step-screen/BaseTimelineViewControl.h"

#include "agents/attention-panel/AttentionPanelAnchoringBehaviour.h"
#include "agents/attention-panel/IAttentionPanelControl.h"
#include "agents/basic-customization/IBasicCustomizationControl.h"
#include "agents/choice-moment/IChoiceMomentControl.h"
#include "agents/click-icon/IClickIconControl.h"
#include "agents/look-alikes/IConflictingElementsControl.h"
#include "agents/special-elements/ISpecialElementsControl.h"
#include "agents/top-panel/ITopPanelControl.h"
#include "agents/touch-tracking/ITrackingTouchEventsControl.h"
#include "agents/tutorial/ITutorialControl.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SkuInfo.h"
#include "content/quality/QualityManager.h"
#include "directing/contracts/IAlignmentElementsControl.h"
#include "directing/contracts/IAlignmentValidationControl.h"
#include "directing/contracts/IAugmentationsControl.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IElementOverviewControl.h"
#include "directing/contracts/IImagePlayerControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/contracts/IRightVsWrongControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "rendering/TRPCamera.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/tracking/TrackingService.h"
#include "snapshots/IImageService.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "ui-kit/button/ButtonVariants.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/OrientationHandler.h"
#include "ui-kit/tokens/Margin.h"
#include "visualizer/camera-actions/ICameraActionsControl.h"
#include "visualizer/lights/ILumoProximityBrickManagerControl.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {
namespace {

constexpr std::nullopt_t ON_TOP = std::nullopt;

// A missing control yields a null view, which Above and Below pass on instead of dereferencing the
// control.
IUIPresentationSortOrder* ViewOf(const IControl* control) {
    return control ? control->GetUIPresentationSortOrder() : nullptr;
}

SortOrderArgument Above(const IControl* control) { return SortOrderArgument::Above(ViewOf(control)); }
SortOrderArgument Below(const IControl* control) { return SortOrderArgument::Bellow(ViewOf(control)); }

// A quarter of each side, so a sixteenth of the pixels: 1920 by 1080 gives 480 by 270. Integer
// division drops any remainder.
Vector2Int PreviewResolution() {
    const Vector2Int screen = QualityManager::GetBaseScreenSize();
    return {screen.x / 4, screen.y / 4};
}

} // namespace

// The top panel must precede the multi-build preview and the video player, which are placed below
// it, and the video player must precede the augmentations above it. The parts panel precedes the
// navigation, which takes its column width from it; the navigation precedes the look-alikes and
// the choices, which go below it.
void BaseTimelineViewControl::CreateAgents() {
    CreateStepVisualizer();
    CreateBagVisualizer();
    CreateResetCamera();
    CreateTopPanel();
    CreateEOP();
    CreateStepNavigation();
    CreateAttentionPanel();
    CreateMultiBuildPreview();
    CreateConflictingElements();
    CreateVideoPlayer();
    CreateImagePlayer();
    CreateAugmentations();
    CreateChoiceMoment();
    CreateBasicCustomization();
    CreateRightVsWrong();
    CreateAlignmentElements();
    CreateClickIcon();
    CreateSpecialElements();
    CreateTutorial();
    CreateLumoProximityBrickManager();
    // Has to follow the look-alikes and the special elements, because agents that are null at this
    // point get no subscriber.
    AddEopItemSubscribers();
    CreateTrackingTouchEvents();

    // The handlers are attached after the agents have been created, so no transition reports to a
    // half-built screen.
    _transitionSequencePlayer = Make<TransitionSequencePlayer>();
    _transitionSequencePlayer->OnSequenceCompleted += Bind(this, &BaseTimelineViewControl::OnTransitionComplete);
    _transitionSequencePlayer->OnSequenceStarted += Bind(this, &BaseTimelineViewControl::OnTransitionInitialize);
}

// The parent for the step visualizer, the augmentations and the touch tracking: the separate rect
// if one is set, or else the screen's own transform.
RectTransform* BaseTimelineViewControl::OldScaleRoot() const {
    return _oldScalingCanvasParentRect ? _oldScalingCanvasParentRect.Get() : Presentation->GetRectTransform();
}

void BaseTimelineViewControl::CreateStepVisualizer() {
    const CreateStepVisualizerOptions options{.Customization = FranchiseStepVisualizerCustomization(CurrentTheme()),
                                              .MaxRefreshRate = Options().AppSettings->MaxRefreshRate,
                                              .HasCameraFittingPresentation = true};
    _stepVisualizer =
        BindForTransitions(CreateChild<IStepVisualizerControl>(options, SortOrderArgument::Bottom(), OldScaleRoot()));
    _stepVisualizer->Setup(Map(Context().TimelineData->BricksMap, [](const auto& entry) { return entry.second; }));

    // The image service is built on a component of the step camera, so it cannot exist before the
    // visualizer. The parts panel, the previews and several other agents are handed this same
    // service later, which is why it is made here and not in their creators.
    auto* camera = _stepVisualizer->GetStepCamera()->GetComponent<TRPCamera>();
    _imageService = BindForTransitions(CreateImageService(camera, _explosionsManager));
    CreateAlignmentValidation();
}

void BaseTimelineViewControl::CreateAlignmentValidation() {
    const CreateAlignmentValidationOptions options{.Camera = _stepVisualizer->GetStepCamera()};
    _alignmentValidation = BindForTransitions(CreateChild<IAlignmentValidationControl>(options, Above(this)));
    // Starts hidden, as do the bag visualizer and the video and image players, so that creating
    // them puts nothing over the step.
    _alignmentValidation->Hide();
}

void BaseTimelineViewControl::CreateBagVisualizer() {
    const CreateBagVisualizerOptions options{.Camera = _stepVisualizer->GetStepCamera(),
                                             .StepVisualizerControl = _stepVisualizer};
    _bagVisualizer = BindForTransitions(CreateChild<IBagVisualizerControl>(options, Above(_stepVisualizer)));
    _bagVisualizer->Hide();
}

void BaseTimelineViewControl::CreateResetCamera() {
    _cameraActions = CreateChild<ICameraActionsControl>(Above(_stepVisualizer));
}

void BaseTimelineViewControl::CreateTopPanel() {
    _topPanel = CreateChild<ITopPanelControl>(ON_TOP);
    _topPanel->SetButtons(
        {TopPanelConfigurableButtonData{{.Customization = CurrentTheme(), .Id = CloseButtonId, .IsBack = true},
                                        Bind(this, &BaseTimelineViewControl::OnCloseButtonClicked),
                                        ButtonVariants::CloseButton()}});
}

// The exit is routed last, after the tutorial interrupt and the request for the maximum refresh
// rate.
void BaseTimelineViewControl::OnCloseButtonClicked() {
    Route(TutorialInterruptEventArgument());
    Route(SetScreenRefreshEventArgument(Options().AppSettings->MaxRefreshRate));
    Route(ExitTimelineEventArgument());
}

void BaseTimelineViewControl::CreateEOP() {
    CreateElementOverviewOptions options;
    options.ImageService = _imageService;
    options.FranchiseManager = Options().FranchiseManager;
    options.SettingsController = Abstraction->PlatformAppSettingsController;
    options.PopupManager = Abstraction->PopupManagerControl;
    // The brick count is held back for a SKU marked IsFourPlus.
    options.CanShowBrickCount = !Options().SkuInfo->IsFourPlus;
    options.NavigationButtonsBottomSafeZone = ComputeNavigationButtonsBottomSafeZone();
    _elementOverview = BindForTransitions(CreateChild<IElementOverviewControl>(options, ON_TOP));
}

// The room for the buttons plus the larger of display margin and safe area, which overlap and so
// are not added up. A tablet with a margin of 24 and a safe area of 20 gets 96 + 24 = 120; a phone
// with 16 and 34 gets 72 + 34 = 106.
float BaseTimelineViewControl::ComputeNavigationButtonsBottomSafeZone() {
    const float buttons = DisplayUtility::IsTablet() ? 96 : 72;
    const ScreenOrientation orientation = DisplayUtility::GetOrientationHandler()->GetCurrentOrientation();
    return buttons +
           std::max(Margin::GetDisplayMargins(orientation).Bottom, DisplayUtility::GetSafeAreasAsPoints().Bottom);
}

void BaseTimelineViewControl::CreateStepNavigation() { CreateStepNavigationWith(ProgressVisuals::ProgressSlider); }

void BaseTimelineViewControl::CreateStepNavigationWith(ProgressVisuals progressVisuals) {
    const CreateStepNavigationOptions options{.CanSlideForward = true, .ProgressVisuals = progressVisuals};
    _stepNavigation = BindForTransitions(CreateChild<IStepNavigationControl>(options, ON_TOP));
    // Needs the navigation just created and the panel from CreateEOP. During CreateAgents the
    // special elements do not exist yet, so this call sets only the column width.
    FitBesidePanel();
}

// Brings the neighbours of the parts panel in line with its present width and state. Both are read
// at the time of the call, so it has to run again after the panel changes; without a panel nothing
// is touched.
void BaseTimelineViewControl::FitBesidePanel() {
    if (!_elementOverview) return;
    if (_stepNavigation) _stepNavigation->SetPanelColumnWidth(_elementOverview->ColumnWidth());
    if (_specialElementsControl)
        _specialElementsControl->FitBesideParts(_elementOverview->State() == ElementOverviewState::Fullscreen);
}

void BaseTimelineViewControl::CreateAttentionPanel() {
    _attentionPanel = CreateChild<IAttentionPanelControl>(Below(_elementOverview));
    _attentionPanelAnchoringBehaviour = std::make_shared<AttentionPanelAnchoringBehaviour>(_attentionPanel);
}

void BaseTimelineViewControl::CreateMultiBuildPreview() {
    CreateMultiBuildPreviewOptions options;
    options.ImageService = _imageService;
    options.FranchiseData = CurrentTheme();
    _multiBuildPreviewControl = BindForTransitions(CreateChild<IMultiBuildPreviewControl>(options, Below(_topPanel)));
}

void BaseTimelineViewControl::CreateConflictingElements() {
    const CreateConflictingElementsOptions options{.FranchiseManager = Options().FranchiseManager};
    _conflictingElementsControl = CreateChild<IConflictingElementsControl>(options, Below(_stepNavigation));
    // The look-alikes take the image service through a setter, not in their options as other
    // agents do, so creating them is not enough.
    _conflictingElementsControl->SetImageService(_imageService);
}

void BaseTimelineViewControl::CreateVideoPlayer() {
    const CreateVideoPlayerOptions options{.SettingsController = Abstraction->PlatformAppSettingsController};
    _videoPlayer = BindForTransitions(CreateChild<IVideoPlayerControl>(options, Below(_topPanel)));
    PrepareVideoPlayer(*_videoPlayer);
}

void BaseTimelineViewControl::PrepareVideoPlayer(IVideoPlayerControl& player) const {
    const PlatformAppSettingsController& settings = *Abstraction->PlatformAppSettingsController;
    player.Hide();
    // The stored setting says whether sound is on, while the player asks whether it is muted,
    // hence the negation: a status of true becomes muted false.
    player.SetVideoMuted(!settings.GetVideoAudioStatus());
    player.SetSubtitlesVisible(settings.GetVideoSubtitlesStatus());
}

void BaseTimelineViewControl::CreateImagePlayer() {
    _imagePlayerControl = BindForTransitions(CreateChild<IImagePlayerControl>(Above(_stepVisualizer)));
    _imagePlayerControl->Hide();
}

void BaseTimelineViewControl::CreateAugmentations() {
    _augmentationsControl = BindForTransitions(CreateChild<IAugmentationsControl>(Above(_videoPlayer), OldScaleRoot()));
}

void BaseTimelineViewControl::CreateChoiceMoment() {
    const ChoiceMomentOptions options{.FranchiseManager = Options().FranchiseManager, .AboveStepButtons = true};
    // Starts out below the navigation. When the timeline ends and the choices are shown, the
    // completion handler also moves the top panel above them.
    _choiceMomentControl = BindForTransitions(CreateChild<IChoiceMomentControl>(options, Below(_stepNavigation)));
}

void BaseTimelineViewControl::CreateBasicCustomization() {
    const BasicCustomizationOptions options{.ImageService = _imageService,
                                            .PreviewImageResolution = PreviewResolution(),
                                            .FranchiseData = CurrentTheme(),
                                            .TrackingService = Abstraction->TrackingService};
    _basicCustomizationControl = CreateChild<IBasicCustomizationControl>(options, Below(_elementOverview));
}

void BaseTimelineViewControl::CreateRightVsWrong() {
    const RightVsWrongOptions options{
        .ImageService = _imageService, .ImageResolution = PreviewResolution(), .ExplosionsManager = _explosionsManager};
    _rightVsWrongControl = BindForTransitions(CreateChild<IRightVsWrongControl>(options, Above(_stepVisualizer)));
}

void BaseTimelineViewControl::CreateAlignmentElements() {
    // With the setting off the agent is not created, and OnAlignmentElementsClick then returns at
    // its null check.
    if (!Options().AppSettings->EnableAlignmentElements) return;
    const CreateAlignmentElementsOptions options{.ImageService = _imageService, .FranchiseData = CurrentTheme()};
    _alignmentElementsControl =
        BindForTransitions(CreateChild<IAlignmentElementsControl>(options, Above(_elementOverview)));
    // Registered here and not in AddEopItemSubscribers, so this subscriber is added before those
    // of the look-alikes and the special elements.
    if (_elementOverview) _elementOverview->AddEopIconSubscriber(_alignmentElementsControl->SetupEopItemSubscriber());
}

void BaseTimelineViewControl::CreateClickIcon() {
    Camera* camera = _stepVisualizer ? _stepVisualizer->GetStepCamera() : nullptr;
    if (camera) _clickIconControl = CreateChild<IClickIconControl>(ClickIconOptions{camera}, Above(_stepVisualizer));
}

void BaseTimelineViewControl::CreateSpecialElements() {
    const CreateSpecialElementsOptions options{.FranchiseManager = Options().FranchiseManager};
    _specialElementsControl = CreateChild<ISpecialElementsControl>(options, SortOrderArgument::Top());
}

void BaseTimelineViewControl::CreateTutorial() {
    // With onboarding off there is no tutorial agent, and PlayTutorial and PlayCloseTutorial do
    // nothing.
    if (!Options().AppSettings->OnboardingTutorialEnabled) return;
    const CreateTutorialOptions options{.SkuId = Options().SkuInfo->Id};
    _tutorialControl = CreateChild<ITutorialControl>(options, Above(_elementOverview));
}

void BaseTimelineViewControl::CreateLumoProximityBrickManager() {
    const CreateLumoProximityBrickManagerOption options{.LumoProximityBrickService = _lumoProximityBrickService};
    _lumoProximityBrickManagerControl =
        BindForTransitions(CreateChild<ILumoProximityBrickManagerControl>(options, Above(_stepVisualizer)));
}

void BaseTimelineViewControl::AddEopItemSubscribers() {
    if (!_elementOverview) return;
    if (_conflictingElementsControl)
        _elementOverview->AddEopIconSubscriber(_conflictingElementsControl->SetupEopItemSubscriber(CurrentTheme()));
    if (_specialElementsControl) {
        // The setting does not decide whether the agent or its subscriber exists; it is handed to
        // the subscriber's setup as a flag.
        const bool isEnabled = Options().AppSettings->EnableSpecialElements;
        _elementOverview->AddEopIconSubscriber(
            _specialElementsControl->SetupEopItemSubscriber(isEnabled, CurrentTheme()));
    }
}

void BaseTimelineViewControl::CreateTrackingTouchEvents() {
    // Shares both the bottom sort order and the parent with the step visualizer.
    _trackingTouchEventsControl = CreateChild<ITrackingTouchEventsControl>(SortOrderArgument::Bottom(), OldScaleRoot());
}

} // namespace QudaPlatform
