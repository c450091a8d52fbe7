/*
 * Declares the hub's control, the data it works on and the state that its groups of methods share.
 * _currentContext, _additionalSubBuildData and _lastSelectedPath decide what the hub shows: a
 * context change replaces the first and rebuilds the second, and the third picks a path in it. The
 * small accessors read these three and expect them to be filled. Some children live as long as the
 * hub while others come and go with an overlay, so a method that can run at any time has to check
 * the latter for null.
 */
#pragma once

#include "framework/agents/Control.h"
#include "framework/helpers/TransformHelpers.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingService.h"
#include "single-user/closing-moment/IHoYMClosingMomentControl.h"
#include "single-user/hub-details/IHoYMDetailsViewUIControl.h"
#include "single-user/hub-menu/IHoYMMenuControl.h"
#include "single-user/hub/HomeOfYourModelPresentation.h"
#include "single-user/hub/HoymPathData.h"
#include "single-user/hub/IHomeOfYourModelControl.h"
#include "single-user/model-selection/IModelSelectionControl.h"
#include "single-user/progress/SkuProgressController.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform {

// This header only holds these types by Ref or takes them by pointer or reference, so the sources
// that use them include the definitions.
class IBagVisualizerControl;
class IChoiceMomentControl;
class ImageService;
class ISettingsPanelControl;
class ITokkelinExploreControl;
class ITopPanelControl;
class ITrackingTouchEventsControl;
class IVideoPlayerControl;
struct AnimationsViewData;
struct TrackingCustomEventArgument;
struct VideoPlayerConfiguration;

/// The hub's options, of which it changes the sub-model and the forcing of the base model.
struct HomeOfYourModelAbstraction final : Abstraction, CreateHomeOfYourModelOptions {
    // The options are copied in as a base, so their fields are read directly on the abstraction
    // next to the tracking service.
    HomeOfYourModelAbstraction(const CreateHomeOfYourModelOptions& options, ITrackingService* trackingService)
        : CreateHomeOfYourModelOptions(options), TrackingService(trackingService) {}

    const Ref<ITrackingService> TrackingService;

    // Progress is kept per sub-model, and one without a progress record does not pass Require.
    bool HasPlayedSoahVideo(const SubModelInfo* subModel) const {
        return Require(SKUProgressController->GetSubModelProgress(subModel)).hasPlayedSoahVideo;
    }
    // Const because it changes the progress record and not the abstraction. The save follows at
    // once, so the flag does not wait for a later one.
    void SetPlayedSoahVideo(const SubModelInfo* subModel) const {
        Require(SKUProgressController->GetSubModelProgress(subModel)).hasPlayedSoahVideo = true;
        SKUProgressController->Save();
    }
};

/// Leads the builder between the finished model, a focused path, the overlays and the step view.
class HomeOfYourModelControl final : public Control<HomeOfYourModelPresentation, HomeOfYourModelAbstraction>,
                                     public virtual IHomeOfYourModelControl,
                                     public virtual IInputLockable {
public:
    using Control::Control;

    void Notify(EventArgument& event) override;
    // The InputLocker reaches the hub through this pair. They cover the hub's own presentation;
    // the menu and the closing moment are listed in the locker separately.
    void EnableInput() override { Presentation->EnableInput(); }
    void DisableInput() override { Presentation->DisableInput(); }

    // These two flags mark the films that the hub plays of its own accord. When both are false, a
    // film that fails is taken as one the user asked for, and a popup says so.
    bool IsPlayingStartOnAHighVideo() const override { return _playingStartOnAHighVideo; }
    bool IsPlayingClosingMomentVideo() const override { return _playingClosingMomentVideo; }
    void Hide(Action<> onComplete) override;
    void Show(Action<> onComplete) override;
    void IntroSequence() override;
    void IntroCameraAnimation() override;
    void IntroFromChoiceMoment() override;
    void RefreshContext(SubModelInfo* subModelInfo) override;
    // Swaps the context and nothing else. Path data, bricks, closing moment and input locker stay
    // as they are; RefreshContext is the call that renews those too.
    void RebuildContext() override { _currentContext = CreateContext(Abstraction->InitialSubModel); }
    // Null while no element list is open.
    IElementListControl* GetElementListControl() const override { return _elementList; }
    IStepVisualizerControl* GetStepVisualizerControl() const override { return _stepVisualizer; }
    void SetExternalRootCanvasOverride(RectTransform* rect) override {
        Presentation->SetExternalRootCanvasOverride(rect);
    }
    void HandleLoginResult(const LoginResult& result) override;
    // Stores the wish without touching hotspots that already stand.
    void ForceHotspotsUnlocked(bool forceUnlocked) override { _forceHotspotsUnlocked = forceUnlocked; }
    void RefreshStepVisualizerBackground() override;

private:
    using Self = HomeOfYourModelControl;
    using Context = std::shared_ptr<HomeOfYourModelContext>;
    using CameraRecord = IStepVisualizerControl::CameraRecord;

    static constexpr auto MAIN_VIEW_SCREEN = "HoYM - Main view";
    static constexpr auto DETAILS_VIEW_SCREEN = "HoYM - Details view";
    static constexpr float SILHOUETTE_ALPHA = 0.1f;

    // Needs a loaded context. The reference points into that context, so do not keep it across a
    // context change.
    const Overview& Finished() const { return Require(_currentContext).Overview; }
    const SharedSceneBrickList& ModelBricks() const { return Finished().ViewInfo->ActiveBricks; }
    // Valid only while a path is focused and present in the path data, because `at` has no
    // fallback for a null or unknown key.
    const HoymPathData& FocusedPath() const { return _additionalSubBuildData.at(_lastSelectedPath); }
    // One path gives false and two give true; a model without paths also counts as not having
    // several. HideUI, ShowUI and the back button all turn on this.
    bool HasMultiplePaths() const { return _additionalSubBuildData.size() > 1; }
    // The reference belongs to the step visualizer, which must have its camera by the time this is
    // called.
    Camera& StepCamera() const { return Require(_stepVisualizer->GetStepCamera()); }
    FranchiseData* Theme() const;
    void HideAllBricks() { _stepVisualizer->HideBricks(0.0f); }
    Action<> FullRate();

    // Start-up and routing: HomeOfYourModelControl.cpp.
    void Construct() override;
    void OnDispose() override;
    void CreateChildren();
    Context CreateContext(SubModelInfo* subModel) const;
    void OnHomeOfYourModelContextChanged(Context context);
    void FinishStartup();
    void Route(EventArgument& event);
    void OnClosingMomentToggled(bool opened);
    void HandleStartButtonPressed();
    void RaisePathSelected();
    void HandleDetailsBackButton();
    void ShowUI();
    void HideUI();
    void ShowModelMenuIfNecessary();

    // The figure that walks around the model: HubFigureExplore.cpp.
    void SetupTokkelinExplore();
    void TearDownTokkelinExplore();

    // HubOverlays.cpp.
    void CreateClosingMoment();
    void AddClosingMoment();
    StatisticsData GetStatisticsData() const;
    void CreateStatisticsAgent();
    // CreateChildren also calls this, with empty options, just to measure the view before any path
    // is open.
    void CreateDetailsViewInternal(CreateHoYMDetailsViewUIOptions options);
    void CreateDetailsView(bool isLocked, const Hoym::Node& path);
    void DismissDetailsView();
    // Used with default options at start-up, and with a close button and a background animation
    // when opened from within the hub.
    void CreateModelSelection(ShowOptions showOptions);
    void ApplyModelSelection(const ModelSelectionEntryInfo& selected);
    // The outcome when the selection ends without a chosen model; otherwise ApplyModelSelection
    // runs.
    void LeaveModelSelection();
    void PlaySoahVideo();
    void ShowVideo(const VideoPlayerConfiguration& configuration);
    // Shared by films that finish, are closed or fail.
    void EndVideo();
    void CreateChoiceMomentControl(SortOrderArgument sortOrder, IChoiceData* choices);
    void ReopenChoiceMoment();
    /// Over the hub, with a close button.
    void OfferChoiceMoment(IChoiceData* choices);
    /// Whether the paths are built up to a story choice that is still to be made.
    bool IsAwaitingChoice() const;
    void CloseChoiceMoment();
    Ref<ImageService> CreateImageService() const;
    void CreateElementList();
    void OnElementListHidden();

    // Framing, focus and hotspots: HubFocus.cpp.
    Vector4 GetCustomPadding() const;
    Vector4 GetCustomEOAHComputePadding() const;
    Vector4 GetCustomComputePadding() const;
    CameraRecord ComputeCustomCameraData(SceneBrickSpan bricks, Vector4 margins) const;
    void ComputeCustomEoahCameraData();
    void ComputePathZooms();
    void SetupEOAHView();
    // Static, so the view and the timeline are passed in instead of being read from the current
    // context.
    static void Explode(const ViewInfo* view, const TimelineContext* context);
    static void ExplodeAndMeasure(const ViewInfo* view, const TimelineContext* context);
    // Searches by id, so a path can be looked for in the data of another context. Null when there
    // is no match.
    const HoymPathData* FindPathData(const std::string& nodeId) const;
    void OnHotspotSelected(Ref<Hoym::Node> path);
    void FocusOnPath(Ref<Hoym::Node> path);
    // Takes no path because Show passes it as a callback for the one already in _lastSelectedPath.
    void HandleFocusOnPath();
    void FocusOnEOAHView();
    void EnterMainView();
    /// Keeps double taps off the model until the camera has flown, and then calls `onArrival`.
    Action<> HoldDoubleTapsUntil(Action<> onArrival);
    void HighlightBricks(int sliderValue);
    void SetupHotspots();
    /// Hotspots stand where the model was drawn in the window before; a new size draws it elsewhere.
    void FollowResolution(Resolution resolution);
    bool AreAllNodesCompleted() const;
    bool AreAnyPathsInProgress() const;

    // HubIntro.cpp.
    void BasicIntroCameraAnimation();
    void ChoicesMorphIntroCameraAnimation();
    Routine Morph(std::vector<ChoiceViewApplicationData> views);
    Routine StowModelSelection(Handle<RectTransform> handle);
    Routine StowChoiceMoment(Handle<RectTransform> handle);

    // To and from the step view, and the bag on the way: HubTransitions.cpp.
    void AnimateToStepView(Action<> onComplete);
    void FlyToStepView(Action<> onComplete);
    void AnimateFromStepView(Action<> onComplete);
    void AnimateBricksBetweenViews(Action<> onComplete, const AnimationsViewData& from, const AnimationsViewData& to,
                                   const SceneBrickList& bricks, bool reposition);
    void StoreInitialTransformations();
    void ShowBag(Action<> onComplete);
    // Bound to the bag's close button in Construct.
    void CancelBagVisualization();
    void RecoverFromBagOpening();

    // HubScenery.cpp.
    PlatformMainCamera& MainCamera() const;
    void SetupModelEnvironment(bool animated);
    // A null camera and no configuration ask for no environment. The presentation ignores this if
    // none was set up, so Hide and OnDispose can call it without checking.
    void RevertModelEnvironment() { Presentation->SetupModelEnvironment(nullptr, {}, nullptr, false); }
    void SetupShadows();
    void TurnOffShadows();
    void SetupTransparencies();

    // HubTracking.cpp.
    void EnterScreen(const std::string& name);
    // The counterpart of naming a screen on opening: settings, statistics and closing moment call
    // this when they close.
    void ReturnToPreviousScreen();
    void TrackTimeInMainView();
    void TrackTimeInDetailView(const Hoym::Node& path, const std::string& subModelName);
    void TrackTimePathView(const Hoym::Node& path);
    void TrackReturnToMainView();
    // The main view passes an empty name; leaving for the step view passes the name of the active
    // sub-build.
    void NotifyTouchTracking(bool isMainView, std::string pathName);
    void AddTrackingFields(TrackingCustomEventArgument& event) const;

    // Null until the first context is loaded, which can be after a model selection.
    Context _currentContext;
    // Keyed by the path's node and cleared on each context change. FinishStartup takes the front
    // entry when it is the only one.
    HoymPaths _additionalSubBuildData;
    CameraRecord _eoahCustomCameraData;
    /// Null in the view of the finished model.
    Ref<Hoym::Node> _lastSelectedPath;
    /// 0 stands for the whole path.
    int _currentPathSliderValue = 0;
    TransformStore _transformStore;

    // This and the next four are created once in CreateChildren. The closing moment belongs to a
    // context and is replaced along with it.
    Ref<IStepVisualizerControl> _stepVisualizer;
    Ref<IBagVisualizerControl> _bagVisualizer;
    Ref<IHoYMMenuControl> _hoymMenu;
    Ref<ISettingsPanelControl> _settingsControl;
    Ref<ITrackingTouchEventsControl> _trackingTouchEventsControl;
    Ref<IHoYMClosingMomentControl> _hoymClosingMoment;
    // These exist only while they are open.
    Ref<IHoYMDetailsViewUIControl> _hoymDetails;
    Ref<IElementListControl> _elementList;
    Ref<IModelSelectionControl> _modelSelectionControl;
    Ref<IStatisticsControl> _statisticsControl;
    Ref<IVideoPlayerControl> _videoPlayer;
    Ref<IChoiceMomentControl> _choiceMomentControl;
    Ref<ITopPanelControl> _choiceTopPanel;
    Ref<ITokkelinExploreControl> _tokkelinExploreControl;

    // Filled in Construct. Empty means that the hub starts with its initial sub-model instead of a
    // selection.
    std::optional<std::vector<ModelSelectionEntryInfo>> _modelSelectionEntryInfos;
    std::optional<ModelSelectionEntryInfo> _currentModelSelection;
    CreateHoYMClosingMomentOptions _lastClosingMomentCreationOptions;
    Ref<InputLocker> _inputLocker;
    Ref<ImageService> _imageService;
    // Stopped on disposal, so delayed work that touches the children belongs in this set.
    RoutineSet _routines;
    Tween _shadowFade;
    /// Held while a bag is being opened.
    std::optional<HighRefreshRateHold> _bagOpening;

    /// In pixels.
    float _hoymMenuLeftOffset = 0;
    // Like the menu's offset, measured from a real view during start-up and not updated in
    // CreateChildren afterwards.
    float _detailsViewBottomOffset = 0;

    bool _isUsingModelEnvironment = false;
    bool _hasReportedModelEnvironment = false;
    // Set by a double tap and cleared when the camera arrives with no path focused.
    bool _isResettingCamera = false;
    bool _enteredAtLeastOnePath = false;
    bool _hasNotSeenClosingMomentAnimation = true;
    // While set, events that show or hide the controls leave the hotspots alone.
    bool _openedElementsList = false;
    bool _playingStartOnAHighVideo = false;
    bool _playingClosingMomentVideo = false;
    /// Whether the film that is up failed and is on its way out.
    bool _isSkippingVideo = false;
    bool _forceHotspotsUnlocked = false;
    /// A single path's details, which the closing moment hides while it is open.
    bool _detailsHiddenForClosingMoment = false;
};

} // namespace QudaPlatform
