/*
 * Turns touches and callers' requests into camera moves, brick effects and tracking events for a
 * step view. Touch samples come from the view, pass through the gesture recogniser and return as
 * pan, swipe, pinch and tap callbacks, which drive the camera gestures and raise events. A move
 * that a caller starts ends by storing its pose, and a camera reset returns to the stored pose.
 * Tutorial demos feed the same orbit and pinch handlers with the movement of animated fingertips.
 * Setup gives the control its bricks and first pose, and until a pose is stored a reset does
 * nothing.
 */
#include "content/device/DeviceUtils.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Wait.h"
#include "framework/agents/AgentFactory.h"
#include "framework/agents/Control.h"
#include "framework/helpers/ScreenHelpers.h"
#include "framework/helpers/UiHelpers.h"
#include "services/events/PlatformEvents.h"
#include "services/theming/FranchiseData.h"
#include "services/tracking/TrackingEvents.h"
#include "services/tracking/TrackingService.h"
#include "visualizer/gestures/GestureStateMachine.h"
#include "visualizer/step-view/CameraGestures.h"
#include "visualizer/step-view/StepVisualizerPresentation.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace QudaPlatform {

namespace {

/// Runs its callback from the last copy's end, unless some copy ran it before.
struct CalledOnce {
    explicit CalledOnce(Action<> onComplete) : OnComplete(std::move(onComplete)) {}
    // A copy would carry its own flag and could run the callback a second time, so sharing goes
    // through one shared_ptr instead.
    CalledOnce(const CalledOnce&) = delete;
    // Reached when the last Action holding the shared_ptr is destroyed or overwritten. The
    // callback is copied into the posted function because this object is gone by the time that
    // runs.
    ~CalledOnce() {
        // The view drops a callback inside one of its own calls, which is no place to go on from.
        if (!std::exchange(IsCalled, true)) FrameLoop::Post([onComplete = OnComplete] { onComplete(); });
    }
    void operator()() {
        // The flag is set before the call, so a callback that calls back into this object, or
        // drops its last owner, can't start a second run.
        if (!std::exchange(IsCalled, true)) OnComplete();
    }

    const Action<> OnComplete;
    // A plain bool without a lock, so the copies have to be called and dropped on one thread.
    bool IsCalled = false;
};

} // namespace

// All copies of the returned Action share one CalledOnce. If three copies exist and two are
// called, the callback runs once, directly inside the first call. If none is called, it runs once
// from the frame loop after the third copy has gone.
Action<> CalledEvenIfDropped(Action<> onComplete) {
    return Action<>([once = std::make_shared<CalledOnce>(std::move(onComplete))] { (*once)(); });
}

FranchiseStepVisualizerCustomization::FranchiseStepVisualizerCustomization(FranchiseData* franchiseData) {
    // With no franchise data the texture keeps its default value.
    if (franchiseData) BackgroundTexture = franchiseData->LoadBackgroundImage();
}

struct StepVisualizerAbstraction final : Abstraction {
    StepVisualizerAbstraction(ITrackingService* trackingService, bool hasCameraFittingPresentation)
        : TrackingService(trackingService), HasCameraFittingPresentation(hasCameraFittingPresentation) {}

    const Ref<ITrackingService> TrackingService;
    // Decides only whether the fitting box follows camera moves. ToggleCameraFitting draws the box
    // whatever this says.
    const bool HasCameraFittingPresentation;
};

/// Turns touches into camera moves, remembers the pose to go back to, and passes the rest on to the view.
class StepVisualizerControl final : public Control<StepVisualizerPresentation, StepVisualizerAbstraction>,
                                    public virtual IStepVisualizerControl {
public:
    // The customization is only parked here. Construct applies it once the listeners are in place.
    StepVisualizerControl(StepVisualizerPresentation* view, StepVisualizerAbstraction* data, IMediator* parent,
                          std::optional<StepVisualizerCustomization> customization, ScreenRefreshRate maxRefreshRate)
        : Control(view, data, parent),
          _firstCustomization(std::move(customization)),
          _maxRefreshRate(maxRefreshRate),
          _cameraGestures(view) {}

    void Notify(EventArgument& event) override {
        // This event is used up here and does not reach the base class; other events do.
        if (const auto* pipeline = event.As<SetRenderingPipelineDataEventArgument>())
            return SetBypassRenderingState(pipeline->BypassRenderingPipeline);
        Control::Notify(event);
    }

    // Makes this pose the one a reset returns to, but neither sets the gestures' reference nor
    // raises the event that a finished move raises. The view gets its copy of the record first,
    // because the record is then moved into the field.
    void Setup(const SceneBrickList& bricks, CameraRecord cameraData) override {
        _bricks = bricks;
        Presentation->SetupCamera(_bricks, cameraData);
        _lastConfiguredCameraData = std::move(cameraData);
        SetupStickers(_bricks);
    }

    // Changes the list used by HideBricks, ShowOnlyBricks and the next SetupCamera. The view is
    // not told now, and stickers are not set up for the new bricks.
    void SetBricks(SceneBrickList bricks) override { _bricks = std::move(bricks); }

    // The camera.

    Camera* GetStepCamera() const override { return Presentation->GetStepCamera(); }
    Vector3 GetFocusPoint() const override { return _cameraGestures.FocusPoint(); }
    // Returns the gestures' reference, which can differ from the pose a reset goes to:
    // SetGesturesReferenceCameraData changes the first and leaves the second alone.
    CameraRecord GetCameraData() const override { return _cameraGestures.Reference(); }
    void SetGesturesReferenceCameraData(CameraRecord cameraData) override {
        _cameraGestures.SetReference(std::move(cameraData));
    }

    // Leaves the stored reset pose alone, so a later reset still goes to the pose from Setup or
    // from the last finished move.
    void SetupCamera(CameraRecord cameraData) override {
        Presentation->SetupCamera(_bricks, cameraData);
        FollowWithGizmo(cameraData);
    }

    // Needs a record that is not null. A camera at (0, 0, 0) and a record at (3, 0, 4) give 5.
    float GetCameraDistance(const CameraRecord& to) const override {
        return Vector3::Distance(Presentation->GetStepCameraTransform()->Position(), Require(to).position);
    }

    // The fitting box jumps to the target before the camera starts, while the target becomes the
    // reset pose only on arrival.
    void MoveCamera(CameraRecord to, float duration, Action<> onComplete) override {
        FollowWithGizmo(to);
        Presentation->MoveCamera(to, duration, ArrivalAt(to, std::move(onComplete)));
    }

    void MoveCamera(CameraRecord from, CameraRecord to, float duration, Action<> onComplete) override {
        FollowWithGizmo(to);
        Presentation->MoveCamera(std::move(from), to, duration, ArrivalAt(to, std::move(onComplete)));
    }

    // Stores the pose on arrival as MoveCamera does, but does not move the fitting box.
    void FocusCamera(CameraRecord to, float duration, Action<> onComplete) override {
        Presentation->FocusCamera(to, duration, ArrivalAt(to, std::move(onComplete)));
    }

    // The callback goes to the view unwrapped, so the place a pan ends at never becomes the reset
    // pose.
    void PanCameraToViewportPosition(Vector2 targetPosition, Vector3 modelStartPosition, float duration,
                                     Action<> onComplete) override {
        Presentation->PanCameraToViewportPosition(targetPosition, modelStartPosition, duration, std::move(onComplete));
    }

    void StopPanningCamera() override { Presentation->StopPanningCamera(); }

    void ResetCameraPosition(float duration, Action<> onComplete) override {
        // A call during a reset, or before a pose is stored, is ignored and its onComplete is not
        // called, so callers must not wait for it.
        if (_isResetingCameraPosition || !_lastConfiguredCameraData) return;
        // Set before the move starts, so that a move which finishes at once clears the flag after
        // it was set and not before.
        _isResetingCameraPosition = true;
        // Gives the gestures their reference back and raises CameraMovedToConfiguredPosition now,
        // at the start of the reset. The event for its end is raised in the callback below.
        StoreConfiguredPose(_lastConfiguredCameraData);
        const auto onBack = [this, onComplete] {
            _isResetingCameraPosition = false;
            // A reference given since the reset began stays; the focus goes back with the camera.
            if (_lastConfiguredCameraData) _cameraGestures.FocusOn(*_lastConfiguredCameraData);
            // Raised after the flag is cleared, so a listener may start another reset from here.
            Raise(CameraReachedTheConfiguredPositionEventArgument());
            onComplete();
        };
        // Goes straight to the view and not through this class's MoveCamera, which would store the
        // pose and raise its event a second time on arrival.
        Presentation->MoveCamera(_lastConfiguredCameraData, duration, Bind(this, onBack));
    }

    // Apart from this, only the reset's own callback clears the flag. Use it when a reset was cut
    // short and that callback won't come, or later resets stay ignored. It does not stop a move
    // that is still running.
    void ClearResetCameraPositionFlag() override { _isResetingCameraPosition = false; }

    // Raises the event without asking whether the camera turned, and adds nothing to the orbit
    // that is tracked for swipes.
    void RotateCamera(Vector2 delta) override {
        _cameraGestures.Rotate(delta);
        Raise(CameraPositionChangedByInputEventArgument());
    }

    void PingPongRotation(const IsRotatedResult& isRotatedResult,
                          const Callback<CameraRecord(ViewInfo*)>& getCameraData) override {
        // The turn needs a pose at each end, so nothing happens when either view is missing.
        if (!isRotatedResult.FromView || !isRotatedResult.ToView) return;
        Presentation->GetCameraPositioningBehaviour()->PingPongRotateAround(getCameraData(isRotatedResult.FromView),
                                                                            getCameraData(isRotatedResult.ToView));
    }

    void RecalculateCameraData(float viewportWidth, float viewportHeight) override {
        // Only raises the request and leaves the camera as it is. Fractions are cut downwards, so
        // a width of 1080.9 is sent as 1080.
        Raise(RecalculateCameraDataEventArgument(Math::FloorToInt(viewportWidth), Math::FloorToInt(viewportHeight)));
    }

    void ProcessFittings() override { Presentation->ProcessFittings(_lastConfiguredCameraData); }

    void ToggleCameraFitting(bool isTrue) override {
        Presentation->SetActualFittingVisible(isTrue);
        // Moves may not have updated the box, as that depends on HasCameraFittingPresentation, so
        // it is redrawn from the gestures' reference when it is shown.
        if (isTrue) DrawGizmo(GetCameraData());
    }

    // Touches.

    void EnableInput() override { Presentation->EnableInput(); }
    void DisableInput() override {
        Presentation->DisableInput();
        // A tap still waiting to be told from a double tap came before the lock, and would act inside it.
        _pendingSingleTaps.Renew();
    }
    void SetupAllowedGestures(Gestures gestures) override;
    void SetRotationAxis(AllowedRotationAxis axis) override { _cameraGestures.RotationAxis = axis; }
    void SetVerticalCameraRotationLimit(std::optional<float> limit) override {
        _cameraGestures.VerticalRotationLimit = limit;
    }
    GestureInputField* GetGestureInputField() const override { return Presentation->GetGestureInputField(); }
    void SetShouldCreateBrickColliders(bool create) override { Presentation->SetShouldCreateBrickColliders(create); }

    // Old colliders are removed first, so that bricks which already have one don't get another.
    // The flag matters beyond this call: while it is off, the view does not look for a brick under
    // a tap.
    void ToggleColliders(bool create) override {
        Presentation->SetShouldCreateBrickColliders(create);
        Presentation->RemoveColliders();
        if (create) Presentation->AddColliders(_visibleBricks);
    }

    // Leaves the flag alone. Colliders added here don't make bricks answer taps while collider
    // creation is switched off.
    void ToggleColliders(const SceneBrickList& bricks, bool create) override {
        create ? Presentation->AddColliders(bricks) : Presentation->RemoveColliders(bricks);
    }

    bool HandleTutorialAnimation(std::shared_ptr<TutorialAnimation> tutorialAnimation) override;

    void HandleTutorialFinished(bool didComplete) override {
        // The field is set only for scene tutorials, so other kinds don't move the camera. A scene
        // tutorial that was not completed leaves the camera where it is.
        if (_currentTutorialAnimation && didComplete) ResetCameraPosition(TUTORIAL_RESET_DURATION, {});
        _currentTutorialAnimation = nullptr;
    }

    // Bricks.

    void ShowBricks(SharedSceneBrickList bricks, float duration, Action<> onComplete) override {
        // Kept because ToggleColliders(true) gives colliders to this list. Hiding bricks does not
        // shorten it.
        _visibleBricks = std::move(bricks);
        Presentation->ShowBricks(_visibleBricks, duration, std::move(onComplete));
    }

    void HideBricks(SceneBrickSpan bricks, float duration, Action<> onComplete) override {
        Presentation->HideBricks(bricks, duration, std::move(onComplete));
    }

    void HideBricks(float duration, bool preserveOutline, Action<> onComplete) override {
        if (!preserveOutline) ResetOutline();
        // Hides the whole list of the step and not just the visible bricks.
        Presentation->HideBricks(_bricks, duration, std::move(onComplete));
    }

    void ShowOnlyBricks(SharedSceneBrickList bricks, bool preserveOutline) override {
        if (!preserveOutline) ResetOutline();
        _visibleBricks = std::move(bricks);
        Presentation->ShowOnlyBricks(_bricks, _visibleBricks);
    }

    void GhostBricks(const SceneBrickList& bricks, float duration, AlphaLevel from, AlphaLevel end,
                     Action<> onComplete) override {
        // Without the pipeline there is no ghosting, and onComplete runs before this method
        // returns. Callers must be ready for that, here and in HideGhostBricks.
        if (GetBypassRenderingState()) return onComplete();
        Presentation->GhostBricks(bricks, duration, from, end, std::move(onComplete));
    }

    void HideGhostBricks(const SceneBrickList& bricks, float duration, Action<> onComplete) override {
        if (GetBypassRenderingState()) return onComplete();
        Presentation->HideGhostBricks(bricks, duration, std::move(onComplete));
    }

    void ApplySilhouette(const SceneBrickList& bricks, float targetOpacity, float duration,
                         Action<> onComplete) override {
        Presentation->ApplySilhouette(bricks, targetOpacity, duration, std::move(onComplete));
    }

    void ApplyOutline(const SceneBrickList& singleBricks, const SceneBrickList& groupedBricks,
                      const std::optional<Fitting>& inBricksFitting) override {
        Presentation->ApplyOutline(singleBricks, groupedBricks, inBricksFitting);
    }

    void ResetOutline() override { Presentation->ResetOutline(); }
    void ApplyGrayscale(const SceneBrickList& bricks) override { Presentation->ApplyGrayscale(bricks); }
    void ResetGrayscaleBricks() override { Presentation->ResetGrayscaleBricks(); }

    // Starts nothing by itself. Having animations stored also changes what taps do: a single tap
    // replays them, and a double tap no longer resets the camera.
    void SetBrickAnimations(BrickAnimations animations) override { _lastBrickAnimationData = std::move(animations); }
    void PlayBrickAnimations() override { Presentation->PlayBricksAnimations(_lastBrickAnimationData); }
    void StopBrickAnimations() override { Presentation->StopBricksAnimations(); }

    void ReplayBrickAnimations() override {
        if (_lastBrickAnimationData) Presentation->ReplayBricksAnimations(_lastBrickAnimationData);
    }

    void DoExpandAnimation(const std::vector<CustomizationAnimationKeyframe>& keyframes) override {
        Presentation->DoExpandAnimation(keyframes);
    }

    void SetupStickers(SceneBrickSpan bricks) override { Presentation->SetupStickers(bricks); }
    void PauseStickerAnimations(bool skipToEnd) override { Presentation->PauseStickerAnimations(skipToEnd); }
    void ResumeStickerAnimations() override { Presentation->ResumeStickerAnimations(); }

    void ToggleStickerAnimations(const SceneBrickList& bricks, bool animate, float delay, float duration) override {
        Presentation->ToggleStickerAnimations(bricks, animate, delay, duration);
    }

    // Background, light and rendering.

    void SetCustomization(const std::optional<StepVisualizerCustomization>& customization) override {
        // No customization keeps the present background, while a customization with a null texture
        // clears it.
        if (customization) Presentation->ApplyCustomization(customization->BackgroundTexture);
    }

    void SetBackgroundColor(Color backgroundColor) override { Presentation->ApplyCustomization(backgroundColor); }
    void SetBackgroundGradientOptions(const RadialGradientBackgroundOptions& options) override {
        Presentation->SetBackgroundGradientOptions(options);
    }
    void SetBackgroundGradientOptions(const GradientBackgroundOptions& options) override {
        Presentation->SetBackgroundGradientOptions(options);
    }
    void EnableShadows(bool enable) override { Presentation->EnableShadows(enable); }
    void DoDarkenSceneAnimation(const SceneBrickList& bricks, Action<> onComplete) override {
        Presentation->DoDarkenSceneAnimation(bricks, std::move(onComplete));
    }
    void DoLightenSceneAnimation(Action<> onComplete, float duration) override {
        Presentation->DoLightenSceneAnimation(std::move(onComplete), duration);
    }
    void ResetDarkenAnimation() override { Presentation->ResetDarkenAnimation(); }
    void SetBypassRenderingState(bool enabled) override { Presentation->SetBypassRenderingState(enabled); }
    bool GetBypassRenderingState() const override { return Presentation->GetBypassRenderingState(); }
    void SetOdrSettingProvider(IOdrSettingProvider* provider) override {
        Presentation->SetOdrSettingProvider(provider);
    }
    void BeginHighRefreshRateClip(HighRefreshRateType type) override {
        Presentation->BeginHighRefreshRate(type, "debug");
    }
    void EndHighRefreshRateClip(HighRefreshRateType type) override { Presentation->EndHighRefreshRate(type, "debug"); }

private:
    using Self = StepVisualizerControl;

    static constexpr float RESET_CAMERA_POSITION_ANIMATION_DURATION = 0.8f;
    static constexpr float TUTORIAL_RESET_DURATION = 0.25f;
    static constexpr float TUTORIAL_DEMO_DELAY = 0.5f;
    // 2 * 1.3 = 2.6 for one round of the rotate demo's loop.
    static constexpr float ROTATE_DEMO_LENGTH = 2 * (1 + 0.3f);
    static constexpr float ZOOM_DEMO_LENGTH = 2 * 1.2f;

    /// The gesture under way, for analytics.
    struct InteractionState {
        // Each gesture's start event sets its own fields afresh. The tutorial demos write the
        // swipe and zoom fields too, but send no tracking event from them.
        Vector2 PanStart;
        Vector2 SwipeStart;
        // A sum of signed steps, so pinching out by 3 and back by 3 ends at 0.
        float TotalZoom = 0;
        /// Degrees turned vertically, and horizontally.
        Vector2 Orbit;
    };

    void Construct() override;
    void OnDispose() override;

    void FollowWithGizmo(const CameraRecord& record) {
        if (Abstraction->HasCameraFittingPresentation) DrawGizmo(record);
    }

    void DrawGizmo(const CameraRecord& record) {
        // For a null record the view receives an empty fitting and leaves the last box as it was.
        record ? Presentation->SetActualFitting(record->actualFitting, record->rotation)
               : Presentation->SetActualFitting({}, {});
    }

    // Wraps a move's callback so that the pose is stored before the caller's part runs; a caller
    // that starts a reset from its callback therefore gets the new pose. onComplete is called
    // unchecked, and callers here pass {}, so the code relies on an empty Action being callable.
    Action<> ArrivalAt(CameraRecord to, Action<> onComplete) {
        return Bind(this, [this, to = std::move(to), onComplete = std::move(onComplete)] {
            StoreConfiguredPose(to);
            onComplete();
        });
    }

    // Both copies of the pose are updated before the event goes out, so a listener that calls
    // GetCameraData already reads the new one.
    void StoreConfiguredPose(CameraRecord pose) {
        _lastConfiguredCameraData = pose;
        _cameraGestures.SetReference(std::move(pose));
        Raise(CameraMovedToConfiguredPositionEventArgument());
    }

    // Brings back the controls that the gesture's start event hid, then tracks the gesture.
    void EndGesture(const auto& trackingEvent) {
        Raise(ShowHideControlEventArgument(true));
        Abstraction->TrackingService->TrackEvent(trackingEvent);
    }

    void ListenToPans(GestureEvents& events);
    void ListenToSwipes(GestureEvents& events);
    void ListenToPinches(GestureEvents& events);
    void OnOrbit(Vector2 position, Vector2 delta);
    void OnPinch(Vector2 position, float delta);
    void OnPan(Vector2 position, Vector2 delta);
    Task<> OnSingleTap(Vector2 position);
    void OnDoubleTap(Vector2 position);
    void ReportDiagnostics();

    void JoinDemo(float loopLength, Action<> onStart, Action<> onTick);
    /// The left and the right fingertip of the tutorial, in screen pixels.
    std::array<Vector2, 2> ReadFingerTips() const;
    void FollowRotatingHand();
    void FollowZoomingHands();

    std::optional<StepVisualizerCustomization> _firstCustomization;
    ScreenRefreshRate _maxRefreshRate;
    SceneBrickList _bricks;
    SharedSceneBrickList _visibleBricks;
    BrickAnimations _lastBrickAnimationData;

    CameraGestures _cameraGestures;
    // Where a reset goes. Setup and the arrival of a MoveCamera or FocusCamera set it; touches and
    // viewport pans don't.
    CameraRecord _lastConfiguredCameraData;
    bool _isResetingCameraPosition = false;

    Ref<GestureStateMachine> _gestureRecognizer;
    // Each waiting single tap holds a token from here. Renew drops the waiting taps and lets later
    // ones wait again; Cancel is for disposal only.
    CancellationTokenSource _pendingSingleTaps;
    InteractionState _interactionState;
    // Null unless a scene tutorial is under way. The demo ticks check it, as they read its hands.
    std::shared_ptr<TutorialAnimation> _currentTutorialAnimation;
    // The tips as of the last demo tick, left first. A tick compares them with the present ones to
    // get the movement.
    std::array<Vector2, 2> _fingerTips;
};

void StepVisualizerControl::Construct() {
    Control::Construct();
    // Has to exist before SetupAllowedGestures, which uses its events, and before the first touch
    // reaches the handler below.
    _gestureRecognizer = Make<GestureStateMachine>();
    SetupAllowedGestures(Gestures::All);

    Presentation->BrickTapped +=
        Bind(this, [this](SceneBrick* brick, Vector2 position) { Raise(BrickTappedEventArgument(brick, position)); });
    Presentation->TouchEvent += Bind(this, [this](const GestureInputData& sample) {
        // Raised for every touch sample, not just the first of a gesture, and before the
        // recogniser sees it.
        Raise(TutorialInterruptEventArgument());
        _gestureRecognizer->SetGestureInput(sample);
    });
    Presentation->OnOdrActivated += Bind(this, [this](bool isIdle) {
        // When idle the screen is asked for the Third rate, and otherwise for the maximum given at
        // construction.
        Raise(SetScreenRefreshEventArgument(isIdle ? ScreenRefreshRate::Third : _maxRefreshRate));
    });
    Presentation->BrickAnimationCompleted += Bind(this, [this] { Raise(BrickAnimationCompleteEventArgument()); });
    Presentation->SetDiagnosticsProcessor(Bind(this, &Self::ReportDiagnostics));
    // The exchange empties the field, as the first customization is needed only once.
    SetCustomization(std::exchange(_firstCustomization, std::nullopt));
}

void StepVisualizerControl::OnDispose() {
    // Comes first, so that no waiting tap goes on to use a control that is being taken apart.
    _pendingSingleTaps.Cancel();
    _gestureRecognizer->Dispose();
    // The view may have been destroyed before the control, and then there is nothing left to stop.
    if (Presentation.IsAlive()) StopBrickAnimations();
    Control::OnDispose();
}

// The view calls this on each of its updates, so it should stay cheap. It raises three events a
// time.
void StepVisualizerControl::ReportDiagnostics() {
    const auto report = [this](const char* name, bool value) {
        Raise(DiagnosticsUpdatedEventArgument(name, ToText(value)));
    };
    report("Rendering transparency", Presentation->GetIsRenderingTransparentBricks());
    report("Bypass rendering pipeline", GetBypassRenderingState());
    report(DebugConstants::IsODRActive, Presentation->IsODROn());
}

void StepVisualizerControl::SetupAllowedGestures(Gestures gestures) {
    GestureEvents& events = _gestureRecognizer->Events;
    // The flags replace the earlier set and don't add to it. Allowing Pan and Pinch and later Pan
    // alone leaves only panning, and repeating a call doesn't double the handlers.
    events.RemoveAllOf(this);
    if (HasFlag(gestures, Gestures::Pan)) ListenToPans(events);
    if (HasFlag(gestures, Gestures::Swipe)) ListenToSwipes(events);
    if (HasFlag(gestures, Gestures::Pinch)) ListenToPinches(events);
    if (HasFlag(gestures, Gestures::SingleTap))
        events.SingleTapEvent += Bind(this, [this](Vector2 position) { OnSingleTap(position).Forget(); });
    if (HasFlag(gestures, Gestures::DoubleTap)) events.DoubleTapEvent += Bind(this, &Self::OnDoubleTap);
}

void StepVisualizerControl::ListenToPans(GestureEvents& events) {
    events.PanStartedEvent += Bind(this, [this](Vector2 position) {
        Raise(ShowHideControlEventArgument(false));
        _interactionState.PanStart = position;
    });
    events.PanEvent += Bind(this, &Self::OnPan);
    events.PanEndedEvent +=
        Bind(this, [this](Vector2 position) { EndGesture(PanInteraction(_interactionState.PanStart, position)); });
}

void StepVisualizerControl::ListenToSwipes(GestureEvents& events) {
    events.SwipeStartedEvent += Bind(this, [this](Vector2 position) {
        Raise(ShowHideControlEventArgument(false));
        _interactionState.SwipeStart = position;
        _interactionState.Orbit = Vector2::Zero;
        // Comes from a recognised swipe only. The tutorial's demo calls OnOrbit directly, so it
        // can't count as the user having done the action.
        Raise(TutorialActionPerformedEventArgument(TutorialCommonConstants::RotateTutorialName));
    });
    events.SwipeEvent += Bind(this, &Self::OnOrbit);
    events.SwipeEndedEvent += Bind(this, [this](Vector2 position) {
        EndGesture(RotateInteraction(_interactionState.SwipeStart, position, _interactionState.Orbit));
    });
}

void StepVisualizerControl::ListenToPinches(GestureEvents& events) {
    events.PinchStartedEvent += Bind(this, [this] {
        Raise(ShowHideControlEventArgument(false));
        _interactionState.TotalZoom = 0;
        Raise(TutorialActionPerformedEventArgument(TutorialCommonConstants::ZoomTutorialName));
    });
    events.PinchEvent += Bind(this, &Self::OnPinch);
    events.PinchEndedEvent +=
        Bind(this, [this] { EndGesture(ZoomInteraction{.ZoomAmount = _interactionState.TotalZoom}); });
}

void StepVisualizerControl::OnOrbit(Vector2 /*position*/, Vector2 delta) {
    // Empty when the camera did not turn, and then nothing is added or raised. The tracked orbit
    // is thus what the camera turned, not what the finger travelled.
    const std::optional<Vector2> turned = _cameraGestures.Orbit(delta);
    if (!turned) return;
    _interactionState.Orbit += *turned;
    Raise(CameraPositionChangedByInputEventArgument());
}

void StepVisualizerControl::OnPinch(Vector2 /*position*/, float delta) {
    // Counted before the camera answers, so the tracked zoom includes steps that did not move it,
    // unlike the orbit.
    _interactionState.TotalZoom += delta;
    if (_cameraGestures.Pinch(delta)) Raise(CameraPositionChangedByInputEventArgument());
}

void StepVisualizerControl::OnPan(Vector2 /*position*/, Vector2 delta) {
    if (_cameraGestures.Pan(delta)) Raise(CameraPositionChangedByInputEventArgument());
}

// Takes the position by value because it is still needed after the wait. On a double tap the first
// tap is waiting here when OnDoubleTap renews the token source, so nothing below the wait runs for
// it.
Task<> StepVisualizerControl::OnSingleTap(Vector2 position) {
    // Until then it may turn out to be half of a double tap.
    co_await Delay(GestureStateMachine::DoubleTapDuration, _pendingSingleTaps.Token());
    Abstraction->TrackingService->TrackEvent(SingleTapInteraction(position));
    ReplayBrickAnimations();
    // Returns nothing: a brick that is hit comes back through the view's BrickTapped event.
    Presentation->TryGetBrick(position);
}

void StepVisualizerControl::OnDoubleTap(Vector2 position) {
    // Done before the check below, so the waiting single tap is dropped even when the double tap
    // itself has no effect.
    _pendingSingleTaps.Renew();
    if (_lastBrickAnimationData) return;
    // If a reset is already running this call does nothing, but the tracking and the event below
    // still go out.
    ResetCameraPosition(RESET_CAMERA_POSITION_ANIMATION_DURATION, {});
    Abstraction->TrackingService->TrackEvent(DoubleTapInteraction{.PositionX = position.x, .PositionY = position.y});
    Raise(DoubleTapEventArgument());
}

// Returns true on every path. A scene tutorial with another name gets no demo, yet it is
// remembered, and completing it still resets the camera.
bool StepVisualizerControl::HandleTutorialAnimation(std::shared_ptr<TutorialAnimation> tutorialAnimation) {
    if (Require(tutorialAnimation).Type != TutorialAnimationType::Scene) return true;
    _currentTutorialAnimation = tutorialAnimation;

    if (tutorialAnimation->Name == TutorialCommonConstants::RotateTutorialName) {
        const auto begin = [this] {
            // JoinDemo reads the fingertips just before it calls this, so the left tip is up to
            // date.
            _interactionState.SwipeStart = _fingerTips[0];
            _interactionState.Orbit = Vector2::Zero;
        };
        JoinDemo(ROTATE_DEMO_LENGTH, Bind(this, begin), Bind(this, &Self::FollowRotatingHand));
    } else if (tutorialAnimation->Name == TutorialCommonConstants::ZoomTutorialName) {
        JoinDemo(ZOOM_DEMO_LENGTH, Bind(this, [this] { _interactionState.TotalZoom = 0; }),
                 Bind(this, &Self::FollowZoomingHands));
    }
    return true;
}

/// The demo runs inside the tutorial's own sequence, and so stops with it.
void StepVisualizerControl::JoinDemo(float loopLength, Action<> onStart, Action<> onTick) {
    // Runs when the loop begins and not when the demo is joined. The tips are read after the
    // delay, so the first tick doesn't take the hand's way into place for a drag.
    const auto start = [this, onStart] {
        _fingerTips = ReadFingerTips();
        onStart();
    };
    // The loop has no practical end of its own, so it relies on the tutorial's sequence to stop
    // it.
    const Sequence loop = Sequence::Create(this)
                              .AppendInterval(loopLength)
                              .SetLoops(std::numeric_limits<int>::max())
                              .OnStart(Bind(this, start))
                              .OnUpdate(std::move(onTick));
    const Sequence demo = Sequence::Create(this)
                              .AppendInterval(TutorialCommonConstants::HandShowDuration + TUTORIAL_DEMO_DELAY)
                              .Append(loop);
    _currentTutorialAnimation->Sequence.Join(demo);
}

std::array<Vector2, 2> StepVisualizerControl::ReadFingerTips() const {
    // Without a tutorial the old tips are returned, so the next tick measures no movement.
    if (!_currentTutorialAnimation) return _fingerTips;
    const auto tipOf = [](const TutorialHand* hand) {
        return hand ? Utils::GetScreenRect(hand->FingerTip).Position() : Vector2::Zero;
    };
    return {tipOf(_currentTutorialAnimation->LeftHand), tipOf(_currentTutorialAnimation->RightHand)};
}

void StepVisualizerControl::FollowRotatingHand() {
    // The new tips are read before the old ones are replaced. This happens even while the hand is
    // lifted, so its way back to the start of the stroke is not counted when it presses again.
    const Vector2 previous = std::exchange(_fingerTips, ReadFingerTips())[0];
    const TutorialHand* hand = _currentTutorialAnimation ? _currentTutorialAnimation->LeftHand.Get() : nullptr;
    // Pixels over dots per inch gives inches: 96 pixels on a 96 dpi screen turn the camera as a
    // drag of 1.
    if (hand && hand->IsPressed()) OnOrbit(_fingerTips[0], (_fingerTips[0] - previous) / Utils::GetScreenDpi());
}

// The size of the step is the mean way of both tips in centimetres, and its sign tells whether the
// gap between them grew. At 40 pixels per centimetre, two tips that each move 20 pixels outwards
// give (20 + 20) / 40 / 2 = 0.5; moving back inwards gives -0.5.
void StepVisualizerControl::FollowZoomingHands() {
    constexpr float LEAST_CENTIMETRES = 0.0001f;
    const auto [oldLeft, oldRight] = std::exchange(_fingerTips, ReadFingerTips());
    const auto [left, right] = _fingerTips;
    const float amount =
        (Vector2::Distance(left, oldLeft) + Vector2::Distance(right, oldRight)) / DeviceUtils::ScreenPixelsPerCm() / 2;
    // Hands that rest between strokes would otherwise send steps of next to nothing.
    if (amount < LEAST_CENTIMETRES) return;
    OnPinch((left + right) / 2,
            amount * Math::Sign(Vector2::Distance(left, right) - Vector2::Distance(oldLeft, oldRight)));
}

namespace {

// Constructed during static initialisation. For each request it makes the view first, then the
// data with the tracking service, and then the control that joins the two.
const AgentKind<IStepVisualizerControl, CreateStepVisualizerOptions> KIND([](AgentFactory& factory, auto& request) {
    const CreateStepVisualizerOptions& options = request.Options;
    auto* view = factory.View<StepVisualizerPresentation>(request);
    const auto data =
        Make<StepVisualizerAbstraction>(factory.Get<ITrackingService>(), options.HasCameraFittingPresentation);
    return Make<StepVisualizerControl>(view, data, request.Parent, options.Customization, options.MaxRefreshRate);
});

} // namespace
} // namespace QudaPlatform
