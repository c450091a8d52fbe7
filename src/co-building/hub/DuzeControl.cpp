/*
 * Drives the hub as one thin on/off view over a 3D view that is borrowed from the options. The two
 * screens, home and celebration, are children, and at most one of them is current; changing it
 * hides the previous one and ends a celebration that it interrupts. Restore brings the model into
 * the hub by asking the progress visualizer which bricks are opaque and then running a transition,
 * while TransitionOut collects the step's camera, hides the hub and runs the reverse. A
 * celebration goes through the screen, its video, an optional camera turn and the animation, and
 * gives input and shadows back at its end. Opening the parts list hides the current screen but
 * keeps it current, so that closing the list can bring it back.
 */
#include "agents/element-list/IElementListControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/handover/IHandoverControl.h"
#include "co-building/hub/ICelebrationDuzeScreenControl.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/hub/IHomeDuzeScreenControl.h"
#include "co-building/hub/IProgressVisualizerControl.h"
#include "co-building/images/VarnelImageService.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/step-views/HubTransitions.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/timeline/EndOnAHighTimelineBuilder.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SkuInfo.h"
#include "engine/async/Wait.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Light.h"
#include "engine/storage/Settings.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/helpers/TransformHelpers.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "services/audio/AudioLibrary.h"
#include "services/audio/IAudioManager.h"
#include "services/audio/Sounds.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "timeline/explosions/IExplosionsManager.h"
#include "visualizer/step-view/IStepVisualizerControl.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform::CoBuilding {
namespace {

using CameraRecord = std::shared_ptr<StepCameraData>;

// Serves both as the name of the library sound below and as the id that PlayCelebrationSound asks
// for, so the two must stay the same.
constexpr auto CELEBRATION_SOUND = "vn_model_complete_long";
/// The product whose finished model is shown in its main view rather than its end-on-a-high one.
constexpr auto MAIN_VIEW_PRODUCT_SETTING = "coBuilding.hubMainViewProduct";
// A whole turn, so the camera ends in the pose it started from and needs no move back.
constexpr float ROTATION_DEGREES = 360;
// Twice CELEBRATION_AFTER, so the celebration animation sets in while the camera is halfway round.
constexpr float ROTATION_DURATION = 2;
constexpr Seconds CELEBRATION_AFTER = 1s;
// Strength of the light itself, set at once; the fade in SetupShadows runs on the camera's own
// shadow strength, up to 1.
constexpr float LIGHT_SHADOW_STRENGTH = 0.3f;
constexpr float SHADOW_FADE_DURATION = 0.5f;
constexpr float PARTS_LIST_CAMERA_ANGLE = 31;
constexpr auto REFRESH_REASON = "debug";

/// A long rising fanfare for the finished model, longer than a sub-build's.
const LibrarySound MODEL_COMPLETE(AudioLibrary::VARNEL, CELEBRATION_SOUND,
                                  Melody({0, 4, 7, 12, 7, 12, 16, 19, 24}, 0.12f, 0.9f));

/// The hub is nothing but an object that is switched on and off over the shared 3D view.
class DuzePresentation final : public Presentation {
public:
    static Ui::Node Template() { return Ui::Node().Screen(); }

    // Nothing is animated, so the callback runs inside this call, after the object is on.
    void Show(Action<> onComplete) override {
        ShowImmediate();
        if (onComplete) onComplete();
    }
    void ShowImmediate() override { GetSceneObject()->SetActive(true); }
    // The callback runs before the object goes off, so code in it still finds the hub showing.
    void Hide(Action<> onComplete) override {
        if (onComplete) onComplete();
        HideImmediate();
    }
    void HideImmediate() override { GetSceneObject()->SetActive(false); }
    bool IsShowing() const override { return GetSceneObject()->ActiveSelf(); }
};

const Ui::ViewTemplate<DuzePresentation> TEMPLATE{"Presentations/CoBuilding/Duze"};

/// The hub's data: its options, the snapshot service of its screens, and the step that the builder is on.
class DuzeAbstraction final : public Abstraction {
public:
    explicit DuzeAbstraction(CreateDuzeViewOptions options) : _options(std::move(options)) {}

    // Set by the factory at the end of the file after construction; its users check it for null.
    Handle<ITrackingService> TrackingService;

    const CreateDuzeViewOptions& Options() const { return _options; }
    IConnectionManager* ConnectionManager() const { return _options.ConnectionManager; }
    VarnelSkuDataLoader* SkuDataLoader() const { return _options.SkuDataLoader; }
    IVarnelImageService* ImageService() const { return _imageService; }
    IStepVisualizerControl* StepVisualizerControl() const { return _options.StepVisualizerControl; }
    QudaPlatform::TimelineContext* TimelineContext() const { return _options.TimelineContext; }
    // Later reads through TimelineContext() see the new context. The image service and the child
    // screens were given their values when they were constructed.
    void SetTimelineContext(QudaPlatform::TimelineContext* context) { _options.TimelineContext = context; }
    VarnelInstructionsTimeline* Timeline() const { return _options.Timeline; }
    IPopupManagerControl* PopupManagerControl() const { return _options.PopupManagerControl; }

    // Null without a timeline or without a current step, so callers have to check, also in
    // callbacks that run later.
    BiStep* CurrentStep() const {
        TimelineStep* step = _options.Timeline ? _options.Timeline->GetCurrentStep() : nullptr;
        return step ? step->As<BiStep>() : nullptr;
    }

    // Empty as long as the loader, its accessor or the product information is absent.
    std::string ProductId() const {
        SkuAssetAccessor* accessor = _options.SkuDataLoader ? _options.SkuDataLoader->GetSkuAssetAccessor() : nullptr;
        return accessor && accessor->SkuInfo ? accessor->SkuInfo->Id : std::string();
    }

    // The test for an empty setting matters because ProductId() is empty too while nothing is
    // loaded: two empty strings would match and choose the main view. With a setting of A and a
    // product A the result is mainView; with product B, or no setting, it is eoahView.
    EoahViewType GetEoahViewType() const {
        const std::string product = Settings::GetString(MAIN_VIEW_PRODUCT_SETTING);
        const std::string id = ProductId();
        return !product.empty() && id == product ? EoahViewType::mainView : EoahViewType::eoahView;
    }

    /// The camera's pipeline component, which the pictures of this hub's screens are taken like.
    TRPCamera* StepCameraPipeline() const {
        // Each link may be absent: no view, no camera or no such component all give null.
        IStepVisualizerControl* view = StepVisualizerControl();
        Camera* camera = view ? view->GetStepCamera() : nullptr;
        return camera ? camera->GetComponent<TRPCamera>() : nullptr;
    }

protected:
    // The image service takes the camera component and the explosions manager as they are now, and
    // either may be null.
    void Construct() override {
        Abstraction::Construct();
        _imageService = Make<VarnelImageService>(
            StepCameraPipeline(), TimelineContext() ? TimelineContext()->ExplosionsManager.Get() : nullptr);
    }

private:
    CreateDuzeViewOptions _options;
    Ref<VarnelImageService> _imageService;
};

/// The hub of a co-built model: the whole model with the party's finished sub-builds solid, under the home screen or
/// the celebration of the finished model. It borrows the building phase's 3D view from the step view and gives it
/// back, with the step's bricks flying between the two.
class DuzeControl final : public Control<DuzePresentation, DuzeAbstraction>, public virtual IDuzeControl {
public:
    using Control::Control;

    // Read by ShouldAnimateTransition, so it acts on the transitions in both directions.
    bool DisableBrickAnimation() const override { return _disableBrickAnimation; }
    void SetDisableBrickAnimation(bool disable) override { _disableBrickAnimation = disable; }

    // Asks the current screen, whereas IsShowing asks the hub's own object. The two can differ:
    // ShowCompleted, for one, shows its screen without switching that object on.
    bool IsActive() const override { return _currentDuzeScreen && _currentDuzeScreen->IsActive(); }
    bool IsShowing() const override { return Presentation->IsShowing(); }
    bool IsNoMoreStepsActive() const override { return _homeAgent && _homeAgent->IsNoMoreStepsActive(); }
    // Does not look at _showingCelebration, so an active celebration screen that ShowCompleted put
    // up counts as well, although no celebration runs.
    bool IsCelebrationActive() const override {
        return (_celebrationAgent && _celebrationAgent->IsActive()) ||
               (_rotateCelebrationCancellationTokenSource &&
                !_rotateCelebrationCancellationTokenSource->IsCancellationRequested());
    }
    bool IsHandoverActive() const override { return _handoverControl && _handoverControl->IsHandoverActive(); }

    // The parts list goes first, as before the finished model: the home screen would stand over it, button on button.
    void ShowHome(bool firstShow) override {
        // Closing the list shows the current screen again, so it has to come before
        // SetCurrentScreen, which then hides that screen if it is not the home screen.
        CloseElementList();
        ReportScreen(VarnelScreens::DuzeHome);
        SetCurrentScreen(_homeAgent);
        Presentation->ShowImmediate();
        // The flag is set along with the set-up because TransitionToEoahView reads it to decide
        // whether shadows belong to the hub at that moment.
        _shadowsEnabled = true;
        SetupShadows();
        _homeAgent->Show();
        _homeAgent->ShowBuildText(firstShow);
        // Keeps ShowNoMoreSteps from treating a later call as the hub's first show.
        _hasShownHome = true;
    }

    void ShowNoMoreSteps() override {
        CloseElementList();
        // The same home screen serves both cases; this switch comes before Show, so it appears in
        // the right state.
        _homeAgent->SetNoMoreSteps(true);
        // The hub's first show carries the build text; for a builder who joins a party late it is this one, and the
        // button says what it does once a step has come.
        if (!std::exchange(_hasShownHome, true)) _homeAgent->ShowBuildText(true);
        SetCurrentScreen(_homeAgent);
        Presentation->ShowImmediate();
        ReportScreen(VarnelScreens::DuzeNoMoreSteps);
        _homeAgent->Show();
    }

    void ShowCelebration(bool rotateModel, bool instant) override {
        // Taking and setting the flag in one step turns a second call into nothing while a
        // celebration is under way. FinishCelebration, Hide and TransitionOut clear it.
        if (std::exchange(_showingCelebration, true)) return;
        ++_celebrationsStarted;
        if (IsHandoverActive()) _handoverControl->HideImmediate();
        // Asked while the home screen is still current; SetCurrentScreen below hides it. Popups
        // are closed only over its no-more-steps state.
        if (IPopupManagerControl* popups = Abstraction->PopupManagerControl();
            popups && IsNoMoreStepsActive() && popups->HasActivePopup())
            popups->ClosePopup();
        CloseElementList();
        // _showingCelebration is already true here, yet the new celebration is not ended at once:
        // the check for a cut-short one still sees the previous screen as current.
        SetCurrentScreen(_celebrationAgent);
        ReportScreen(VarnelScreens::DuzeCelebration);
        // Input stays off through the video and the animation until FinishCelebration turns it on
        // again.
        if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl()) view->DisableInput();
        // The chain is: screen shown, video over, sound and camera turn together, the animation a
        // second later, then FinishCelebration. Each link starts from the callback of the one
        // before. Of the two ways, this one alone plays the sound from here.
        if (rotateModel)
            return _celebrationAgent->Show(Bind(this, [this] {
                _celebrationAgent->PlayVideoIfAvailable(Bind(this, [this] {
                    PlayCelebrationSound();
                    RotateStepVisualizerCameraAroundTheModel(_celebrationsStarted).Forget();
                }));
            }));
        // The rotating way relies on `Restore` for the hub's own object; this one shows it.
        Presentation->ShowImmediate();
        _celebrationAgent->Show(Bind(this, [this, instant] {
            _celebrationAgent->PlayVideoIfAvailable(Bind(this, [this, instant] {
                // The instant way leaves out the animation but still has to finish, or input would
                // stay disabled and the flag would block the next celebration.
                if (instant) return FinishCelebration();
                _celebrationAgent->ShowCelebrationAnimation(Bind(this, &DuzeControl::FinishCelebration));
            }));
        }));
    }

    // Shows the finished state without sound, video or animation. It leaves _showingCelebration
    // false and input as it is, so there is nothing to finish later; during a running celebration
    // it does nothing.
    void ShowCompleted() override {
        if (_showingCelebration) return;
        CloseElementList();
        SetCurrentScreen(_celebrationAgent);
        ReportScreen(VarnelScreens::DuzeCelebration);
        _celebrationAgent->Show();
        _celebrationAgent->ShowUiAnimated({});
    }

    void PlayCelebrationSound() override {
        if (IAudioManager* audio = Abstraction->Options().AudioManager) audio->PlaySfxForId(CELEBRATION_SOUND);
    }

    void SetTimelineContext(QudaPlatform::TimelineContext* timelineContext) override {
        Abstraction->SetTimelineContext(timelineContext);
    }

    // Stands in for the button of whichever screen is up. The order of the tests decides: no more
    // steps means nothing to press, a celebration counts as finished, and only then does the home
    // screen's continue apply.
    void InstantNextPressed() override {
        if (IsNoMoreStepsActive()) return;
        if (IsCelebrationActive()) return Raise(DuzeCelebrationFinishedClickedEventArgument{});
        if (_currentDuzeScreen != _homeAgent.Get()) return;
        DuzeContinueButtonClickedEventArgument event;
        // A fixed value, as nobody waited on the screen; it is not measured.
        event.TimeSpent = 1.0;
        Raise(std::move(event));
    }

    void EnableShadows(bool enable) override {
        _shadowsEnabled = enable;
        if (enable)
            SetupShadows();
        else
            TurnOffShadows();
    }

    // Null without a timeline context. The view type depends on the product setting, so the step
    // can be the main view's or the end-on-a-high one's.
    Ref<BiStep> GetEoahStep() override {
        QudaPlatform::TimelineContext* context = Abstraction->TimelineContext();
        return context ? EndOnAHighTimelineBuilder::StepOf(*context, Abstraction->GetEoahViewType()) : nullptr;
    }

    void TransitionOut(Action<> onComplete, bool) override {
        // Hide below would send the current screen off with its ordinary hide; a running
        // celebration is taken away at once instead. Clearing the flag also stops a turn that is
        // still waiting to start its animation.
        if (std::exchange(_showingCelebration, false)) _celebrationAgent->HideImmediate();
        BiStep* current = Abstraction->CurrentStep();
        // Null when the step or its main view is absent; the context then gets the zero position
        // and the identity rotation.
        const CameraRecord target = TargetCameraData(current);
        IStepVisualizerControl* view = Abstraction->StepVisualizerControl();
        DuzeToTimelineViewTransitionContext context;
        context.ExplosionsManager = Explosions();
        context.StepVisualizer = view;
        context.FromStep = GetEoahStep();
        context.CurrentStepMainView = current ? current->MainView.Get() : nullptr;
        context.TargetCameraPosition = target ? target->position : Vector3::Zero;
        context.TargetCameraRotation = target ? target->rotation : Quaternion::Identity;
        context.StepVisualizerCameraTransform =
            view && view->GetStepCamera() ? view->GetStepCamera()->GetTransform() : nullptr;
        context.CanBeAnimated = ShouldAnimateTransition();
        context.OnAnimationSequenceUpdate = FullRate();
        const auto transition = Make<DuzeToTimelineViewTransition>(
            std::move(context), Bind(this, [this, onComplete = std::move(onComplete)] {
                // Asked again at the end instead of remembered, since the current step or the
                // brick setting may have changed while the transition ran.
                if (ShouldAnimateTransition()) {
                    // The flight leaves the bricks displaced, so they first return to the poses
                    // stored in Construct; the explosions of the step's view are applied on top of
                    // those. The other order would wipe the explosions out.
                    _bricksTransformStore.RevertToInitialTransformations();
                    if (BiStep* step = Abstraction->CurrentStep()) SnapTo(*step->MainView, TargetCameraData(step));
                }
                if (onComplete) onComplete();
            }));
        // The context above is complete by now, so the hub can go before the flight begins and its
        // screens do not stand over the moving bricks.
        Hide({});
        TurnOffShadows();
        transition->Execute().Forget();
    }

    void Restore(Action<> onComplete, bool) override {
        // The hub's object goes on before the model has arrived. The callback is handed on to the
        // progress visualizer's ShowImmediate, so it is that call which answers, once the
        // transition is over.
        Presentation->ShowImmediate();
        TransitionToEoahView(Bind(this, [this, onComplete = std::move(onComplete)] {
            if (_progressVisualizer) _progressVisualizer->ShowImmediate(onComplete);
        }));
    }

    // Only answers. What appears is decided by ShowHome, ShowNoMoreSteps, ShowCelebration and
    // ShowCompleted.
    void Show(Action<> onComplete) override {
        if (onComplete) onComplete();
    }
    void ShowImmediate(Action<> onComplete) override {
        if (onComplete) onComplete();
    }
    // Never calls back.
    void Hide(Action<>) override {
        if (_progressVisualizer) _progressVisualizer->Hide();
        if (_currentDuzeScreen) _currentDuzeScreen->Hide();
        // A turn still in its first second finds this cleared through IsStillCelebrating and does
        // not start the figures over a hidden hub.
        _showingCelebration = false;
        Presentation->Hide({});
    }
    // The whole model leaves with its animated hide even here.
    void HideImmediate(Action<> onComplete) override {
        // Construct calls this before the children exist, so the null checks here are needed.
        if (_progressVisualizer) _progressVisualizer->Hide();
        if (_currentDuzeScreen) _currentDuzeScreen->HideImmediate();
        Presentation->HideImmediate();
        // Ends both kinds of high refresh rate, so that a hidden hub does not hold the device at
        // the raised rate.
        Presentation->EndHighRefreshRate(HighRefreshRateType::ThreeDimensional, REFRESH_REASON);
        Presentation->EndHighRefreshRate(HighRefreshRateType::TwoDimensional, REFRESH_REASON);
        if (onComplete) onComplete();
    }

    // Ownership of the information moves on to the handover control; without that control the
    // message is dropped.
    void HandlePassHandover(std::shared_ptr<HandoverInfo> handoverInfo) override {
        if (_handoverControl) _handoverControl->OnPassHandover(std::move(handoverInfo));
    }
    void HandleHandoverAcknowledged(std::shared_ptr<HandoverInfo> data) override {
        if (_handoverControl) _handoverControl->OnHandoverAcknowledged(std::move(data));
    }

    void Notify(EventArgument& event) override {
        // The branches exclude one another, and an event that does not return early is handled
        // here first and then passed to the base class.
        if (const auto* interaction = event.As<ToggleCelebrationModelInteraction>()) {
            if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl())
                interaction->EnableInput ? view->EnableInput() : view->DisableInput();
        } else if (event.Is<DuzeCelebrationFinishedClickedEventArgument>()) {
            if (ITrackingService* tracking = Abstraction->TrackingService)
                tracking->TrackEvent(
                    ButtonClick{.Label = VarnelTrackingButtonClickConstants::VN_CELEBRATION_DONE_CLICK});
            // The exit event is raised in addition: the click itself still goes on to the base
            // class below.
            Raise(DuzeExitEventArgument{});
        } else if (event.Is<ShowHideControlEventArgument>() || event.Is<CameraPositionChangedByInputEventArgument>() ||
                   event.Is<CameraMovedToConfiguredPositionEventArgument>()) {
            // The session manager hands these down from the step view and passes them up itself.
            return;
        } else if (event.Is<DuzeElementsListButtonClickedArgument>()) {
            OpenElementList();
        } else if (event.Is<ElementListExitedEventArgument>()) {
            CloseElementList();
        }
        Control::Notify(event);
    }

protected:
    void Construct() override {
        _shadowsEnabled = true;
        Control::Construct();
        // Starts the hub switched off. At this point only the presentation is there to hide, as
        // the children come next.
        HideImmediate({});
        CreateAgents();
        // Taken before any transition of this hub has moved a brick; these poses are what both
        // transitions revert to when they end.
        if (QudaPlatform::TimelineContext* context = Abstraction->TimelineContext();
            context && context->TimelineData && context->TimelineData->BricksRoot)
            _bricksTransformStore.StoreInitialTransformations(ActiveTransformsUnder(context->TimelineData->BricksRoot));
        // Only names the home screen as current, without showing it, so that IsActive and the
        // parts list have a screen to refer to from the start.
        SetCurrentScreen(_homeAgent);
    }

    // Any request other than these two gets null.
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override {
        if (dynamic_cast<const VarnelCelebrationScreenStateRequest*>(&request))
            return DebugRequestResult<bool>::Of(IsCelebrationActive());
        if (dynamic_cast<const DebugRequestHasActiveNoMoreSteps*>(&request))
            return DebugRequestResult<bool>::Of(IsNoMoreStepsActive());
        return nullptr;
    }

    // The fade and the turn act on the borrowed camera, which may outlive the hub, so both are
    // stopped here.
    void OnDispose() override {
        _shadowFade.Kill();
        std::exchange(_rotateCameraTween, nullptr).Kill();
        // The member is emptied before Cancel, so code that runs because of the cancellation
        // already finds no turn under way.
        if (_rotateCelebrationCancellationTokenSource)
            std::exchange(_rotateCelebrationCancellationTokenSource, std::nullopt)->Cancel();
    }

private:
    /// The hub's light, the same for every model: from above, a little from behind on the left.
    static Quaternion CustomLightRotation() {
        static const Quaternion rotation = Quaternion::Euler({60, -115, 2});
        return rotation;
    }

    void CreateAgents() {
        const CreateDuzeViewOptions& options = Abstraction->Options();
        const SortOrderArgument above = SortOrderArgument::Above(GetUIPresentationSortOrder());
        // Comes first because FillScreenOptions hands it to both screens.
        _progressVisualizer = CreateChild<IProgressVisualizerControl>(
            CreateProgressVisualizerViewOptions{.ConnectionManager = options.ConnectionManager,
                                                .VarnelFranchiseData = options.VarnelFranchiseData,
                                                .StepVisualizerControl = options.StepVisualizerControl,
                                                .TimelineContext = Abstraction->TimelineContext(),
                                                .AudioManager = options.AudioManager,
                                                .TimeLine = options.Timeline,
                                                .EoahViewType = Abstraction->GetEoahViewType(),
                                                .SkuId = Abstraction->ProductId()},
            above);

        CreateHomeDuzeScreenOptions home;
        FillScreenOptions(home);
        _homeAgent = CreateChild<IHomeDuzeScreenControl>(home, above);

        CreateCelebrationDuzeScreenOptions celebration;
        FillScreenOptions(celebration);
        celebration.VarnelSettingsController = options.VarnelSettingsController;
        celebration.FranchiseManager = options.FranchiseManager;
        celebration.ExperienceOptions = options.ExperienceOptions;
        celebration.ImageService = Abstraction->ImageService();
        // Resolved once, at creation, with the context and the product of that moment.
        celebration.ImageStep = GetEoahStep();
        const std::shared_ptr<Session> session =
            options.ConnectionManager ? options.ConnectionManager->Session() : nullptr;
        // An empty prefix when there is no connection manager or no session.
        celebration.ImagePrefix = session ? session->SubModelId : std::string();
        celebration.VarnelConfiguration = options.VarnelConfiguration;
        _celebrationAgent = CreateChild<ICelebrationDuzeScreenControl>(celebration, above);

        // Inserted at the top and not merely above the hub like the other children, since it has
        // to cover whichever screen is current.
        _handoverControl = CreateChild<IHandoverControl>(
            HandoverScreenCreateOptions{.ConnectionManager = options.ConnectionManager,
                                        .Timeline = options.Timeline,
                                        .VarnelFranchiseData = options.VarnelFranchiseData,
                                        .ExplosionManager = Explosions(),
                                        .Camera = Abstraction->StepCameraPipeline(),
                                        // Its row of builders and its build button reach far in from the corners.
                                        .StandsBetweenCornerButtons = false,
                                        .PopupManager = options.PopupManagerControl},
            SortOrderArgument{GetUIPresentationSortOrder(), SortOrderArgument::InsertType::Top});
        if (_handoverControl) _handoverControl->HideImmediate();
    }

    /// What both screens share; the home screen does without the co-building settings.
    void FillScreenOptions(CreateBaseDuzeScreenOptions& screen) const {
        const CreateDuzeViewOptions& options = Abstraction->Options();
        screen.ProgressVisualizer = _progressVisualizer;
        screen.ConnectionManager = options.ConnectionManager;
        screen.SkuDataLoader = options.SkuDataLoader;
        screen.VarnelFranchiseData = options.VarnelFranchiseData;
        screen.AudioManager = options.AudioManager;
        screen.PlatformAppSettingsController = options.PlatformAppSettingsController;
        screen.LocalizationService = options.LocalizationService;
        screen.PopupManagerControl = options.PopupManagerControl;
        screen.OldScaleCanvas = options.OldScalingRootCanvas;
    }

    static std::vector<Transform*> ActiveTransformsUnder(SceneObject* root) {
        std::vector<Transform*> transforms;
        const std::function<void(Transform*)> visit = [&](Transform* transform) {
            // An inactive object ends the walk for its whole branch. With A active, its child B
            // inactive and C under B, the list holds A alone, and C is not put back by a later
            // revert.
            if (!transform->GetSceneObject()->ActiveInHierarchy()) return;
            transforms.push_back(transform);
            for (Transform* child : transform->Children()) visit(child);
        };
        visit(root->GetTransform());
        return transforms;
    }

    IExplosionsManager* Explosions() const {
        QudaPlatform::TimelineContext* context = Abstraction->TimelineContext();
        return context ? context->ExplosionsManager.Get() : nullptr;
    }

    // Meant to be called on every update of a tween: the request for the full rate is renewed as
    // long as something moves and stops with it.
    Action<> FullRate() {
        return Bind(this, [this] { Presentation->TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional); });
    }

    void ReportScreen(const char* screen) const {
        if (ITrackingService* tracking = Abstraction->TrackingService) tracking->UpdateScreen(screen);
    }

    void SetCurrentScreen(IBaseDuzeScreenControl* screen) {
        // Choosing the current screen again must not hide it, so this comes before everything
        // else.
        if (screen == _currentDuzeScreen.Get()) return;
        if (_currentDuzeScreen) _currentDuzeScreen->HideImmediate();
        // Has to stand between the hide and the assignment: it compares the old current screen
        // with the celebration, and after the assignment an interrupted celebration would go
        // unnoticed.
        EndCelebrationCutShort();
        _currentDuzeScreen = screen;
    }

    // A hidden celebration never ends by itself: the model goes back to the child now, and the turn starts none.
    void EndCelebrationCutShort() {
        if (_showingCelebration && _currentDuzeScreen == _celebrationAgent.Get()) FinishCelebration();
    }

    // The common end of the instant way, the animation and a celebration cut short. It undoes what
    // ShowCelebration took: input comes back, shadows are set up and the next celebration may
    // start.
    void FinishCelebration() {
        if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl()) view->EnableInput();
        EnableShadows(true);
        _showingCelebration = false;
    }

    // Once a turn has begun the hub counts as celebrating until it is disposed.
    Task<> RotateStepVisualizerCameraAroundTheModel(int celebration) {
        // Replaces the source of an earlier turn. From here on IsCelebrationActive is true by this
        // member alone.
        _rotateCelebrationCancellationTokenSource.emplace();
        const CancellationToken token = _rotateCelebrationCancellationTokenSource->Token();
        const Ref<BiStep> target = GetEoahStep();
        const CameraRecord camera = target && target->MainView ? target->MainView->CameraData : nullptr;
        IStepVisualizerControl* view = Abstraction->StepVisualizerControl();
        Transform* eye = view && view->GetStepCamera() ? view->GetStepCamera()->GetTransform() : nullptr;
        // Without a camera record or a step camera the turn is left out, but the wait and the
        // animation below still take place, so the celebration reaches its end.
        if (camera && eye) {
            const Vector3 pivot = camera->rotationPoint;
            // The up direction in that camera record's own orientation, so the model is circled as
            // this view sees it, even if the view is tilted.
            const Vector3 axis = camera->emt.Rotation() * Vector3::Up;
            // Two tweens on the same camera would add their turns together.
            std::exchange(_rotateCameraTween, nullptr).Kill();
            // The tween delivers the total angle, while RotateAround wants the part since the last
            // update. Totals of 0, 10 and 25 turn the camera by 0, 10 and 15 degrees; the parts
            // add up to 360 however uneven the updates are.
            _rotateCameraTween =
                Tweens::Value(eye, 0.0f, ROTATION_DEGREES, ROTATION_DURATION,
                              [eye, pivot, axis, turned = std::make_shared<float>(0)](float degrees) {
                                  eye->RotateAround(pivot, axis, degrees - std::exchange(*turned, degrees));
                              })
                    .SetEase(Ease::InOutQuint)
                    .OnUpdate(FullRate());
        }
        // The tween goes on during this wait. With its symmetric easing the camera has turned 180
        // of the 360 degrees when the second is over.
        co_await Delay(CELEBRATION_AFTER, token);
        // A celebration that the child left, or that another screen cut short, in its first second is over.
        if (!IsStillCelebrating(celebration)) co_return;
        if (_celebrationAgent) _celebrationAgent->ShowCelebrationAnimation(Bind(this, &DuzeControl::FinishCelebration));
    }

    bool IsStillCelebrating(int celebration) const {
        // The flag alone would not do. If celebration 1 is cut short and number 2 starts within
        // the second, the flag is true again, but the waiting turn carries 1 while the counter
        // says 2, so it stops.
        return _showingCelebration && celebration == _celebrationsStarted &&
               _currentDuzeScreen == _celebrationAgent.Get();
    }

    void SetupShadows() {
        IStepVisualizerControl* view = Abstraction->StepVisualizerControl();
        Camera* stepCamera = view ? view->GetStepCamera() : nullptr;
        auto* camera = stepCamera ? stepCamera->GetComponent<PlatformMainCamera>() : nullptr;
        // Without a step camera of the platform's kind nothing is changed, neither light nor fade.
        if (!camera) return;
        camera->DeparentMainLight();
        // The light is optional; the camera's shadow strength is faded in even without it.
        if (Light* light = camera->MainLight) {
            light->ShadowStrength = LIGHT_SHADOW_STRENGTH;
            light->GetTransform()->SetRotation(CustomLightRotation());
        }
        // Repeated calls are normal, for instance from Restore and then ShowHome; the old fade is
        // killed so that two do not write the same strength.
        _shadowFade.Kill();
        _shadowFade = Sequence::Create(camera)
                          .Append(Tweens::Field(camera, camera->ShadowStrength, 1.0f, SHADOW_FADE_DURATION))
                          .OnUpdate(FullRate());
    }

    // A fade still under way would bring the shadows back after the step view has turned them off.
    void TurnOffShadows() {
        _shadowFade.Kill();
        if (IStepVisualizerControl* view = Abstraction->StepVisualizerControl()) view->EnableShadows(false);
        // Keeps TransitionToEoahView from setting shadows up on the next return until ShowHome,
        // EnableShadows or a finished celebration asks for them.
        _shadowsEnabled = false;
    }

    bool ShouldAnimateTransition() const {
        const BiStep* current = Abstraction->CurrentStep();
        // Without a step there is nothing for the bricks to fly to or from, and the switch set
        // from outside overrules the step's own data.
        if (!current || _disableBrickAnimation) return false;
        // Experience data of this type decides alone: with SkipDuzeAnimation() false, even a step
        // with right-versus-wrong or alignment validation is animated. Those two count only for a
        // step without such data.
        if (const auto* data = dynamic_cast<const IVnExperienceData*>(current->ExperienceData.get()))
            return !data->SkipDuzeAnimation();
        return !current->HasRightVsWrong() && !current->HasAlignmentValidation();
    }

    /// The step's own camera, or its enlarged one on the last step of the timeline.
    static CameraRecord TargetCameraData(const BiStep* step) {
        if (!step || !step->MainView) return nullptr;
        // Both conditions must hold: a last step without an enlarged camera falls back to the
        // ordinary one.
        if (step->IsLastInCurrentTimeline() && step->MainView->EnlargedCameraData)
            return step->MainView->EnlargedCameraData;
        return step->MainView->CameraData;
    }

    /// The camera at once at that pose, and the view's explosions applied.
    void SnapTo(ViewInfo& view, const CameraRecord& camera) {
        // A duration of 0 sets the pose without a move.
        if (IStepVisualizerControl* visualizer = Abstraction->StepVisualizerControl())
            visualizer->MoveCamera(camera, 0);
        if (IExplosionsManager* explosions = Explosions()) {
            // The view's explosions are first selected and then applied to the bricks.
            explosions->SetExplosions(&view);
            explosions->ApplyExplosions(ExplosionMask::All);
        }
    }

    void TransitionToEoahView(Action<> onComplete) {
        BiStep* current = Abstraction->CurrentStep();
        // Without a step the list is empty, and the visualizer still answers the request.
        SceneBrickList given =
            current && current->MainView ? current->MainView->ActiveBricks.ToVector() : SceneBrickList{};
        if (!_progressVisualizer) return;
        // The answer comes through a callback, perhaps later, so the list is handed over by value
        // and the callback looks up the step, the context and the end view afresh.
        _progressVisualizer->RequestOpaqueBricks(
            std::move(given), Bind(this, [this, onComplete = std::move(onComplete)](const SceneBrickList& opaque) {
                const Ref<BiStep> eoah = GetEoahStep();
                QudaPlatform::TimelineContext* context = Abstraction->TimelineContext();
                BiStep* step = Abstraction->CurrentStep();
                // With nothing to fly to, the caller is answered at once and the model stays as it
                // is.
                if (!eoah || !context) return onComplete ? onComplete() : void();
                auto transitionContext = Make<TimelineViewToDuzeTransitionContext>(
                    eoah, *context, Abstraction->StepVisualizerControl(), _shadowsEnabled, ShouldAnimateTransition(),
                    step ? step->MainView.Get() : nullptr, context->StepCameraProcessor, FullRate(), opaque);
                Make<TimelineViewToDuzeTransition>(std::move(transitionContext),
                                                   Bind(this,
                                                        [this, eoah, onComplete] {
                                                            // Same order as in TransitionOut: stored poses
                                                            // first, then the camera and the explosions of the
                                                            // view arrived at. Without animation neither is done
                                                            // here.
                                                            if (ShouldAnimateTransition()) {
                                                                _bricksTransformStore.RevertToInitialTransformations();
                                                                if (eoah->MainView)
                                                                    SnapTo(*eoah->MainView, eoah->MainView->CameraData);
                                                            }
                                                            // Reads the flag as it stands at the end, so shadows
                                                            // switched off during the flight stay off.
                                                            if (_shadowsEnabled) SetupShadows();
                                                            if (onComplete) onComplete();
                                                        }))
                    ->Execute()
                    .Forget();
            }));
    }

    void OpenElementList() {
        VarnelSkuDataLoader* loader = Abstraction->SkuDataLoader();
        const std::shared_ptr<SubModelData> subModel = loader ? loader->GetCurrentSubModelData() : nullptr;
        // Without a current sub-model or its context the list does not open, and the screen stays
        // as it was.
        if (!subModel || !subModel->SubModelInfo) return;
        // The context comes from the loader for the current sub-model, by its id; it is not the
        // hub's own context, from which the whole model is shown.
        TimelineContext* context = loader->GetTimelineContext(subModel->SubModelInfo->VxId);
        if (!context) return;
        const CreateDuzeViewOptions& options = Abstraction->Options();
        const Ref<IElementListControl> list = CreateChild<IElementListControl>(
            ElementListCreateOptions{
                .subModelInfo = subModel->SubModelInfo,
                .renderingCameraOverlayColor =
                    options.VarnelFranchiseData ? options.VarnelFranchiseData->EopBackgroundColor() : Color::Clear,
                .renderingCameraAngle = PARTS_LIST_CAMERA_ANGLE,
                .SkuNumber = Abstraction->ProductId(),
                .EoahFullBricksList =
                    _progressVisualizer ? std::optional(_progressVisualizer->GetEoahBricksList()) : std::nullopt,
                .StepVisualizerControl = options.StepVisualizerControl,
                .ImageService = Abstraction->ImageService(),
                .EnableBrickView = true,
                .TimelineContexts = {context},
                .BaseCustomerSupportUrl = options.BaseCustomerSupportUrl,
            },
            SortOrderArgument::Above(GetUIPresentationSortOrder()));
        if (!list) return;
        // Kept so that CloseElementList can find it; its presence is also what tells that method
        // that a list is open.
        _elementListControl = list;
        list->Show();
        if (_progressVisualizer) _progressVisualizer->HideImmediate();
        // Hidden directly and not through SetCurrentScreen, so it stays the current screen and
        // CloseElementList can show it again.
        if (_currentDuzeScreen) _currentDuzeScreen->HideImmediate();
        // Needed here because the direct hide skips the check that SetCurrentScreen makes.
        EndCelebrationCutShort();
    }

    void CloseElementList() {
        // Lets every way of showing a screen call this first without asking whether a list is
        // open.
        if (!_elementListControl) return;
        // The child is disposed of only when its hide reports back, so it is still there while it
        // leaves.
        _elementListControl->Hide(Bind(this, [this] { DisposeChild(_elementListControl); }));
        if (_currentDuzeScreen) _currentDuzeScreen->Show();
        // The finished model comes back in its surroundings as well, which the list took away: the backdrop of the
        // celebration would otherwise be the 3D view's own after the list, and the model's before it.
        if (_currentDuzeScreen != _homeAgent.Get()) _celebrationAgent->ShowUiAnimated({});
        // The hub may be up without a step to build: the whole model is then the answer.
        BiStep* current = Abstraction->CurrentStep();
        SceneBrickList given =
            current && current->MainView ? current->MainView->ActiveBricks.ToVector() : SceneBrickList{};
        if (!_progressVisualizer) return;
        // The bricks are switched before the visualizer shows, so the model does not appear in the
        // state the list left.
        _progressVisualizer->RequestOpaqueBricks(given, Bind(this, [this](const SceneBrickList& opaque) {
                                                     _progressVisualizer->ToggleBricks(opaque, true);
                                                     _progressVisualizer->ShowImmediate();
                                                 }));
    }

    Ref<IProgressVisualizerControl> _progressVisualizer;
    Ref<ICelebrationDuzeScreenControl> _celebrationAgent;
    Ref<IHomeDuzeScreenControl> _homeAgent;
    // One of the two screens above, or null until Construct has chosen the home screen.
    Handle<IBaseDuzeScreenControl> _currentDuzeScreen;
    Handle<IElementListControl> _elementListControl;
    // Empty until the first camera turn, and emptied again only on disposal.
    std::optional<CancellationTokenSource> _rotateCelebrationCancellationTokenSource;
    // Filled once, in Construct, with the bricks that were active then.
    TransformStore _bricksTransformStore;
    bool _shadowsEnabled = true;
    bool _hasShownHome = false;
    Tween _rotateCameraTween;
    Sequence _shadowFade;
    bool _showingCelebration = false;
    /// Counts the celebrations, so that a turn's late start belongs to the one that began it.
    int _celebrationsStarted = 0;
    Ref<IHandoverControl> _handoverControl;
    bool _disableBrickAnimation = false;
};

const AgentKind<IDuzeControl, CreateDuzeViewOptions, VarnelAgentFactory> KIND([](VarnelAgentFactory& factory,
                                                                                 auto& request) {
    auto* view = factory.View<DuzePresentation>(request);
    const auto data = Make<DuzeAbstraction>(request.Options);
    // Assigned before the control is built on this data, so the control starts with tracking in
    // place.
    data->TrackingService = factory.Tracking();
    return Make<DuzeControl>(view, data, request.Parent);
});

} // namespace
} // namespace QudaPlatform::CoBuilding
