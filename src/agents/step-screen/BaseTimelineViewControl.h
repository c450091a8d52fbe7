#pragma once

#include "agents/step-screen/BaseTimelineViewAbstraction.h"
#include "agents/step-screen/BaseTimelineViewPresentation.h"
#include "agents/step-screen/ButtonHandlers.h"
#include "agents/step-screen/ExplosionManagerAccess.h"
#include "agents/tutorial/TutorialTrackingHandler.h"
#include "directing/TransitionSequenceBasedSelector.h"
#include "framework/agents/DependencyContainer.h"
#include "framework/async/FrameLoopUpdate.h"
#include "services/settings/ElementOverviewState.h"
#include "visualizer/navigation/AutoplayStateMachine.h"

namespace QudaPlatform {

class AttentionPanelAnchoringBehaviour;
class FranchiseData;
class IAlignmentElementsControl;
class IAlignmentValidationControl;
class IAttentionPanelControl;
class IAugmentationsControl;
class IBagVisualizerControl;
class IBasicCustomizationControl;
class ICameraActionsControl;
class IClickIconControl;
class IConflictingElementsControl;
class IExploreOverlayControl;
class IImagePlayerControl;
class IImageService;
class ILumoProximityBrickManagerControl;
class IMultiBuildPreviewControl;
class InputLocker;
class IRightVsWrongControl;
class ISpecialElementsControl;
class ITrackingTouchEventsControl;
class ITutorialControl;
class IVideoPlayerControl;
class TRPCamera;
enum class ProgressVisuals;
struct AlignmentElementsEventArgument;
struct ConflictingElementsEventArgument;
struct PlayVideoEventArgument;
struct TutorialAnimation;
struct VideoClosedEventArgument;

/// The step screen that both modes derive from: it owns the 3D view and the agents around it, turns input into step
/// changes, and has the transitions between steps played. Each group of operations below has a source file of its own.
///
/// A step change has three phases: the cursor moves, the sequence starts (`OnTransitionInitialize`), and the sequence
/// completes (`OnTransitionComplete`). A derived screen may leave any child agent out, so each may be null.
class BaseTimelineViewControl : public Control<BaseTimelineViewPresentation, BaseTimelineViewAbstraction>,
                                public virtual IBaseTimelineViewControl {
public:
    static constexpr auto CloseButtonId = "TimelineView_CloseButtonId";
    static constexpr float RESET_CAMERA_POSITION_ANIMATION_DURATION = 0.8f;

    using Control::Control;

    /// The way in for children. A derived screen overrides it, and hands what it does not consume to `Route`.
    void Notify(EventArgument& event) override { Route(event); }

    void GoToStep(const std::string& stepName) override;
    bool GoToStep(TimelineStep* stepRequested) override;
    void GoToStepWithId(const std::string& stepId) override;
    void OpenTimeline(IInstructionsTimeline* timeline) override;
    void RefreshContext(std::shared_ptr<TimelineOptions> timelineOptions) override;

    bool IsTransitionPlaying() const { return _transitionSequencePlayer && _transitionSequencePlayer->IsPlaying(); }
    void ShowControls(bool immediate) { SetControlsShown(true, immediate); }
    void HideControls(bool immediate) { SetControlsShown(false, immediate); }
    /// In explore mode the screen plays the timeline by itself, under an overlay.
    virtual void SetExploreMode(bool enabled);

protected:
    static constexpr int NO_BOOKMARK = -1;

    // Construction, services and the opening of a timeline: BaseTimelineViewControl.cpp.
    void Construct() override;
    void OnDispose() override;
    virtual void OnConstructorDone() { OpenTimeline(_timeline); }
    virtual Ref<ILumoProximityBrickService> CreateLumoProximityBrickService();
    virtual void CreateOldScaleCanvasRoot(RectTransform* rootCanvasRect);
    virtual void AddShowHideControls();
    virtual Ref<IImageService> CreateImageService(TRPCamera* camera, IExplosionsManager* explosionsManager);
    virtual Ref<IBagService> CreateBagService() { return CreateBagServiceWith({}); }
    Ref<IBagService> CreateBagServiceWith(std::vector<int> openedBags);
    virtual Ref<InputLocker> CreateInputLocker();
    virtual Ref<ITimelineCompletedHandler> CreateCompletedHandler();
    virtual Ref<INextButtonLookHandler> CreateNextButtonLookHandler();
    virtual Ref<INextButtonClickHandler> CreateNextButtonClickHandler();
    virtual Ref<IBackButtonClickHandler> CreateBackButtonClickHandler();
    virtual Ref<ITransitionSequenceSelector> CreateSequenceTransitionSelector();
    virtual void ApplyCustomizations(FranchiseData* franchiseData);
    virtual void CreateTimeline();
    virtual ISubBuildInfo* GetTimelineRootSubBuildInfo() const;
    virtual void SetupStepNavigation();
    virtual void DoInitialTransition();

    const TimelineOptions& Options() const { return *Abstraction->Options; }
    /// Where the children that keep the old interface scale go.
    RectTransform* OldScaleRoot() const;
    TimelineContext& Context() const { return *Options().TimelineContext; }
    IExplosionsManager* ExplosionsManager() const { return _explosionsManager; }
    FranchiseData* CurrentTheme() const;
    /// Both are null before a timeline is open; the second also on a media step.
    TimelineStep* CurrentStep() const;
    BiStep* CurrentBiStep() const;
    /// What the transitions and the handlers work with.
    StepScreenParts Parts() const;

    template <class Selector>
    Ref<Selector> MakeSelector() {
        return Make<Selector>(_timeline, Options().TimelineContext, _transitionDependencyContainer,
                              Bind(this, [this](bool show) { ToggleUI(show, false); }),
                              Bind(this, &BaseTimelineViewControl::ToggleInput),
                              Bind(Presentation, &Presentation::TriggerHighRefreshRate));
    }

    // The child agents, in the order of their creation: ChildAgents.cpp.
    virtual void CreateAgents();
    virtual void CreateStepVisualizer();
    virtual void CreateAlignmentValidation();
    virtual void CreateBagVisualizer();
    virtual void CreateResetCamera();
    virtual void CreateTopPanel();
    virtual void CreateEOP();
    virtual void CreateStepNavigation();
    void CreateStepNavigationWith(ProgressVisuals progressVisuals);
    /// The slider keeps clear of the parts panel only as far as the panel reaches, and a special element's film
    /// keeps clear of the parts that it shows over the whole screen.
    void FitBesidePanel();
    virtual void CreateAttentionPanel();
    virtual void CreateMultiBuildPreview();
    virtual void CreateConflictingElements();
    virtual void CreateVideoPlayer();
    virtual void CreateImagePlayer();
    virtual void CreateAugmentations();
    virtual void CreateChoiceMoment();
    virtual void CreateBasicCustomization();
    virtual void CreateRightVsWrong();
    virtual void CreateAlignmentElements();
    virtual void CreateClickIcon();
    virtual void CreateSpecialElements();
    virtual void CreateTutorial();
    virtual void CreateLumoProximityBrickManager();
    virtual void AddEopItemSubscribers();
    virtual void CreateTrackingTouchEvents();
    /// Hides a new player, and gives it the user's choices of sound and subtitles.
    void PrepareVideoPlayer(IVideoPlayerControl& player) const;
    /// In points.
    static float ComputeNavigationButtonsBottomSafeZone();

    // Events: EventRouting.cpp.
    /// Reacts to an event and passes it up. The screen's own events start here, unseen by a derived `Notify`.
    void Route(EventArgument& event);
    void Route(EventArgument&& event) { Route(event); }
    void SetCalloutButtonVisibility(bool visible, bool isCalloutSelected);

    // Step changes: StepChanges.cpp.
    virtual bool GetSkipTransitions() const { return false; }
    /// Plays the transition from the previous step to the current one. Only an instant one ends a running sequence.
    virtual void HandleSelectTransition(bool instant);
    void HandleSelectInstantTransition() { HandleSelectTransition(true); }
    virtual void OnBeforeStepChange(TimelineStep*) {}
    virtual void OnTransitionInitialize(ITransitionSequence* transitionSequence);
    virtual void OnTransitionComplete(ITransitionSequence* transitionSequence);
    virtual void OnStepChanged(TimelineStep* currentStep);
    virtual std::string GetFormattedStepName(TimelineStep* currentStep) const;
    virtual void ToggleInput(bool on);
    virtual void ToggleUI(bool show, bool immediate) { SetControlsShown(show, immediate); }
    virtual void ReactToEopStateChanged(ElementOverviewState eopState);
    virtual void HandleExternalMoveCamera(std::shared_ptr<StepCameraData> cameraData, float duration);

    // Explore mode: ExploreMode.cpp.
    virtual ExploreModeConfiguration CreateExploreModeConfiguration() { return {}; }
    virtual void AdvanceAutoplayStep(bool instant);
    virtual bool IsAtEndOfTimeline() const;
    static bool IsVideoStep(const TimelineStep* step);

    // Tutorials, videos and the aids that take the buttons over: BuildingAids.cpp.
    void PlayTutorial(BiStep* biStep);
    void PlayCloseTutorial(BiStep* biStep);
    virtual void OnTutorialStarted(std::shared_ptr<TutorialAnimation> tutorialAnimation);
    virtual void OnTutorialAnimationFinished(bool didComplete);

    // Repeated sub-builds: MultiBuilds.cpp.
    virtual void HandleMultiBuildCleanUpWithContext(const InstructionsTransitionContext& context);
    virtual void HandleMultiBuildCleanUp(BiStep* toBiStep, bool isInstant);
    virtual void ShowMultiBuildPopUp(Action<> onPrimaryButtonClicked);
    void SkipMultibuildProgression();

    /// Runs each time the step's analytics context is read.
    virtual void UpdateStepTrackingContext(StepTrackingContext& context) const;

    Handle<IStepVisualizerControl> _stepVisualizer;
    Handle<IBagVisualizerControl> _bagVisualizer;
    Handle<ICameraActionsControl> _cameraActions;
    Handle<IStepNavigationControl> _stepNavigation;
    Handle<ITopPanelControl> _topPanel;
    Handle<IVideoPlayerControl> _videoPlayer;
    Handle<IElementOverviewControl> _elementOverview;
    Handle<IAttentionPanelControl> _attentionPanel;
    Handle<IMultiBuildPreviewControl> _multiBuildPreviewControl;
    Handle<IConflictingElementsControl> _conflictingElementsControl;
    Handle<IImagePlayerControl> _imagePlayerControl;
    Handle<IAugmentationsControl> _augmentationsControl;
    Handle<IChoiceMomentControl> _choiceMomentControl;
    Handle<IBasicCustomizationControl> _basicCustomizationControl;
    Handle<IRightVsWrongControl> _rightVsWrongControl;
    Handle<IAlignmentElementsControl> _alignmentElementsControl;
    Handle<IAlignmentValidationControl> _alignmentValidation;
    Handle<IClickIconControl> _clickIconControl;
    Handle<ITutorialControl> _tutorialControl;
    Handle<ITrackingTouchEventsControl> _trackingTouchEventsControl;
    Handle<ISpecialElementsControl> _specialElementsControl;
    Handle<ILumoProximityBrickManagerControl> _lumoProximityBrickManagerControl;
    /// Those that are shown and hidden together.
    std::vector<Handle<IShowHideControl>> _showHideControls;
    Handle<RectTransform> _oldScalingCanvasParentRect;

    // These last as long as the screen.
    const Ref<DependencyContainer> _transitionDependencyContainer = Make<DependencyContainer>();
    const Ref<ExplosionManagerAccess> _explosionsManager = Make<ExplosionManagerAccess>();
    Ref<ITransitionSequencePlayer> _transitionSequencePlayer;
    Ref<IImageService> _imageService;
    Ref<IBagService> _bagService;
    Ref<ILumoProximityBrickService> _lumoProximityBrickService;
    Ref<InputLocker> _inputLocker;
    Ref<ITimelineCompletedHandler> _timelineCompletedHandler;
    Ref<INextButtonLookHandler> _nextButtonLookHandler;
    std::shared_ptr<AttentionPanelAnchoringBehaviour> _attentionPanelAnchoringBehaviour;
    QudaPlatform::TutorialTrackingHandler _tutorialTrackingHandler;
    FrameLoopUpdate _updateTicker;

    // These are replaced with the timeline.
    Ref<IInstructionsTimeline> _timeline;
    Ref<ITimelinePlayer> _timelinePlayer;
    Ref<ITransitionSequenceSelector> _transitionSequenceSelector;
    Ref<INextButtonClickHandler> _nextButtonClickHandler;
    Ref<IBackButtonClickHandler> _backButtonClickHandler;

    bool _isInExploreMode = false;
    std::optional<ExploreModeConfiguration> _exploreModeConfiguration;
    Ref<IAutoplayStateMachine> _autoplayStateMachine;
    Handle<IExploreOverlayControl> _exploreOverlay;

private:
    template <class TControl>
    TControl* BindForTransitions(const Ref<TControl>& child) {
        _transitionDependencyContainer->Bind<TControl>(child);
        return child;
    }
    void OnCloseButtonClicked();

    void ReactToSceneEvent(EventArgument& event);
    void ReactToNavigationEvent(EventArgument& event);
    void ReactToPanelEvent(EventArgument& event);
    void ReactToTutorialEvent(EventArgument& event);
    void OnSliderReleased();
    void ChangeView(ViewInfo* view);
    void OnCustomizationOptionsVisibilityChanged(bool isVisible);

    void SetControlsShown(bool show, bool immediate, const IShowHideControl* except = nullptr);
    void CancelRunningSequence();
    void HideAids();
    void SetUpAids(BiStep* step, ViewInfo* view);
    void UpdateAttentionIcons(const InstructionsTransitionContext& context, bool timelineIsFinished);
    static void LeaveCallout(TimelineStep* step);
    void PrepareNextParts(const TimelineStep& step);

    void EnterExploreMode();
    void LeaveExploreMode();
    void UpdateAutoplay(float deltaTime);
    void HandleAutoplayAdvance();
    void OnAutoplayEndOfTimeline();
    void SkipCurrentVideoStep(bool instant);
    void PassVideoSteps();

    void PlaySpecialElementsVideo(const BiStep& step);
    void OnPlayVideoRequested(const PlayVideoEventArgument& request);
    void OnPlayVideoRequestFinished(VideoClosedEventArgument& event);
    void OnAlignmentElementsClick(const AlignmentElementsEventArgument& tap);
    void OnConflictingElementsClick(const ConflictingElementsEventArgument& tap);
    void CloseConflictsWithNext();
    void RestoreNavigationAfterConflicts();

    void ShowMultiBuildProgress(const BiStep& step, bool isInstant);

    // Analytics: StepTracking.cpp.
    void InstallStepTrackingContext();
    void RemoveStepTrackingContext();
    void OnTransitionCompleteTrack(const ITransitionSequence& transition);
    void ReportInputWithoutResponse(std::string context, int swipeCount, int tapCount);
};

} // namespace QudaPlatform
