#pragma once

#include <array>
#include <unordered_map>

#include "engine/graphics/Light.h"
#include "engine/ui/ViewBuilder.h"
#include "framework/agents/Presentation.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/CameraPositioningBehaviour.h"
#include "rendering/cameras/PlatformMainCamera.h"
#include "scene/SceneBrick.h"
#include "visualizer/gestures/GestureInputField.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace Engine {
class Collider;
}

namespace QudaPlatform {

class FittingController;
class StickerManager;

/// Leads from a collider back to the object of its brick.
class ParentSceneBrick final : public Component {
public:
    Handle<SceneObject> reference;
};

/// Camera commands that an accessibility service could give.
struct AccessibilityEvents {
    Action<> OnRotateRight;
    Action<> OnRotateLeft;
    Action<> OnTiltUp;
    Action<> OnTiltDown;
    Action<> OnZoomIn;
    Action<> OnZoomOut;
};

/// The scene half of the step view: its camera and light, its touch surface, and how the bricks show and move.
class StepVisualizerPresentation final : public Presentation {
public:
    using CameraRecord = IStepVisualizerControl::CameraRecord;
    using BrickAnimations = IStepVisualizerControl::BrickAnimations;

    static Ui::Node Template();

    Event<SceneBrick*, Vector2> BrickTapped;
    Event<const GestureInputData&> TouchEvent;
    /// In every frame; true means that the view is idle.
    Event<bool> OnOdrActivated;
    Event<> BrickAnimationCompleted;
    QudaPlatform::AccessibilityEvents AccessibilityEvents;

    // The camera.

    Camera* GetStepCamera() const { return _camera; }
    Transform* GetStepCameraTransform() const { return _camera->GetTransform(); }
    CameraPositioningBehaviour* GetCameraPositioningBehaviour() const { return _cameraPositioningBehaviour; }
    /// Makes the camera a root of the scene, which this view goes on switching and destroys.
    void SetupCamera(const SceneBrickList& bricks, CameraRecord stepCameraData);
    void MoveCamera(CameraRecord to, float duration, Action<> onComplete);
    void MoveCamera(CameraRecord from, CameraRecord to, float duration, Action<> onComplete);
    void FocusCamera(CameraRecord cameraData, float duration, Action<> onComplete);
    void PanCameraToViewportPosition(Vector2 targetPosition, Vector3 modelStartPosition, float duration,
                                     Action<> onComplete);
    void StopPanningCamera() { std::exchange(_panRoutine, {}).Stop(); }
    void SetActualFitting(const std::optional<Fitting>& toActualFitting, std::optional<Quaternion> cameraRotation);
    void SetActualFittingVisible(bool isTrue);

    // Touches.

    float GetPanSensitivity() const { return _panSensitivity; }
    /// In degrees per inch.
    float GetOrbitSensitivity() const { return _orbitSensitivity; }
    float GetZoomSensitivity() const { return _zoomSensitivity; }
    float GetZoomInLimit() const { return _zoomInLimit; }
    float GetZoomOutPercentageLimit() const { return _zoomOutPercentageExtraFromFittingDistance; }
    GestureInputField* GetGestureInputField() const { return _gestureInputField; }
    void EnableInput();
    void DisableInput();
    void TryGetBrick(Vector2 dataPosition);
    void SetShouldCreateBrickColliders(bool createBrickColliders) {
        _shouldCreateBrickColliders = createBrickColliders;
    }
    void AddColliders(SceneBrickSpan bricks);
    void RemoveColliders();
    void RemoveColliders(SceneBrickSpan bricks);

    // Rendering.

    /// True while frames are being drawn anew, on demand.
    bool IsODROn() const;
    void SetOdrSettingProvider(IOdrSettingProvider* provider);
    /// Has the action run in every frame.
    void SetDiagnosticsProcessor(const Action<>& action);
    void SetBypassRenderingState(bool enableBypass) { _trpCamera->SetBypassRenderingState(enableBypass); }
    bool GetBypassRenderingState() const { return _trpCamera->CameraType == TRPCameraType::SimpleBypassCamera; }
    bool GetIsRenderingTransparentBricks() const;
    void ApplyOutline(const SceneBrickList& singleBricks, const SceneBrickList& groupedBricks,
                      const std::optional<Fitting>& inBricksFitting) {
        _trpCamera->ApplyOutline(singleBricks, groupedBricks, inBricksFitting);
    }
    void ResetOutline() { _trpCamera->ResetOutline(); }
    void ApplyGrayscale(const SceneBrickList& bricks) { _trpCamera->ApplyGrayscale(bricks); }
    void ResetGrayscaleBricks() { _trpCamera->ResetGrayscale(); }
    void ProcessFittings(CameraRecord cameraData);
    /// Without a sprite the camera's own colour shows.
    void ApplyCustomization(const Sprite* visualizerBackground);
    void ApplyCustomization(Color backgroundColor);
    void SetBackgroundGradientOptions(const auto& gradientOptions) {
        _trpCamera->SetBackgroundGradientOptions(gradientOptions);
    }

    // Light.

    void EnableShadows(bool enable);
    void DoDarkenSceneAnimation(const SceneBrickList& emissiveBricks, Action<> onComplete);
    void DoLightenSceneAnimation(Action<> onComplete, float duration);
    void ResetDarkenAnimation();

    // Bricks. All fades share the camera's one ghost alpha.

    void ShowBricks(SceneBrickSpan bricks, float duration, Action<> onComplete);
    void HideBricks(SceneBrickSpan bricks, float duration, Action<> onComplete);
    /// `HideBricks(all, 0)` and then `ShowBricks(shown, 0)`: a step change shows most of what it has hidden.
    void ShowOnlyBricks(SceneBrickSpan all, const SharedSceneBrickList& shown);
    void GhostBricks(const SceneBrickList& bricks, float duration, AlphaLevel from, AlphaLevel end,
                     Action<> onComplete);
    void HideGhostBricks(const SceneBrickList& bricks, float duration, Action<> onComplete);
    void ApplySilhouette(const SceneBrickList& bricks, float targetOpacity, float duration, Action<> onComplete);
    void PlayBricksAnimations(const BrickAnimations& brickAnimationData);
    /// Ignored while bricks are moving.
    void ReplayBricksAnimations(const BrickAnimations& brickAnimationData);
    void StopBricksAnimations();
    void DoExpandAnimation(const std::vector<CustomizationAnimationKeyframe>& keyframes);

    void SetupStickers(SceneBrickSpan bricks);
    void ToggleStickerAnimations(const SceneBrickList& bricks, bool animate, float delayDuration,
                                 float animationDuration);
    void PauseStickerAnimations(bool skipToEnd);
    void ResumeStickerAnimations();

private:
    /// The lighting as it was before the darkening.
    struct Daylight {
        AmbientLighting Ambient;
        Color Background;
    };
    struct Flight;

    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void InternalOnDestroy() override;
    DebugAnswer OnHandleDebugRequest(const DebugRequest& request) override;

    void EnsureInitialized();
    QudaPlatform::StickerManager& StickerManager();
    FittingController& Gizmo();
    void OnTouch(const GestureInputData& sample);
    void RequestFrame() { TriggerHighRefreshRate(HighRefreshRateType::ThreeDimensional); }

    Sequence CreateLightSequence();
    void JoinLighting(const Sequence& sequence, float ambient, float reflection, float overlay, float bloom,
                      float duration);
    void SetAmbientIntensity(float intensity);
    void RestoreDaylight();

    /// An inactive view runs no routines, and so does at once what it would have faded.
    bool CanFade(float duration) const { return duration > 0 && IsActiveAndEnabled(); }
    void FadeOrSet(Routine& slot, SceneBrickSpan bricks, AlphaLevel start, AlphaLevel end, float duration,
                   Action<> onComplete);
    /// Up to two stretches of one order.
    using Stretches = std::array<SceneBrickSpan, 2>;
    /// The end of a `ShowOnlyBricks` for the same model as the last, where only `changed` and the bricks that leave
    /// or enter the shown list may differ from what it left.
    void MendShownOnly(const SceneBrickList& changed, const SharedSceneBrickList& shown, const Stretches& leaving,
                       const Stretches& entering);
    /// Whether no brick comes twice in the order, so that two stretches of it differ only where they do not overlap.
    bool HoldsEachBrickOnce(const std::shared_ptr<const SceneBrickList>& order);
    Routine FadeBricks(SceneBrickList bricks, float startAlpha, float endAlpha, SceneBrickVisibility endVisibility,
                       float duration, Action<> onComplete);
    Routine FadeSilhouette(float targetOpacity, float duration, Action<> onComplete);

    std::vector<Flight> PrepareFlights(const std::vector<SceneBrickAnimationData>& data);
    void ApplyAnimationVisibility(SceneBrick* brick);
    Ease PickBrickEasing() const;
    Sequence AddBrickSequence(float delay);
    void HoldFullRateDuring(const Sequence& sequence);

    Handle<Camera> _camera;
    Handle<PlatformMainCamera> _trpCamera;
    Handle<CameraPositioningBehaviour> _cameraPositioningBehaviour;
    Handle<ODRController> _odrController;
    Handle<GestureInputField> _gestureInputField;
    Handle<FittingController> _fitting;
    /// The box last turned for the gizmo, the turn and the result: a camera move draws the same box many times.
    std::optional<Fitting> _cachedSourceFitting;
    std::optional<Quaternion> _cachedFittingRotation;
    std::optional<Fitting> _cachedRotatedFitting;
    Ref<QudaPlatform::StickerManager> _stickerManager;
    Event<> _diagnosticsProcessor;
    Routine _panRoutine;

    /// Two turns count as one above this absolute dot product.
    static constexpr float RotationSimilarityThreshold = 0.999999f;

    float _panSensitivity = 0.1f;
    float _orbitSensitivity = 100;
    float _zoomSensitivity = 18;
    float _zoomInLimit = 5;
    float _zoomOutPercentageExtraFromFittingDistance = 0.5f;

    Sequence _shadowSequence;
    Sequence _darkenSequence;
    Sequence _lightSequence;
    /// Present only while the scene is not in daylight.
    std::optional<Daylight> _daylight;

    SceneBrickList _sceneBricks;
    /// The bricks that were shown last rather than hidden.
    SceneBrickFlags _shouldShowBricks;
    /// What the last `ShowOnlyBricks` left, unless `ShowBricks` or `HideBricks` came since. A step change shows its
    /// first step again, which is mostly as the last change left it, and then its last step, which is mostly another
    /// stretch of the same order.
    struct ShownOnly {
        std::vector<const void*> All;
        SceneBrickFlags InAll;
        SharedSceneBrickList Shown;
        /// The bricks of both lists.
        SceneBrickFlags Covered;
        std::uint64_t Changes = 0;
    };
    std::optional<ShownOnly> _shownOnly;
    /// The last order asked about by `HoldsEachBrickOnce`, and its answer.
    struct CheckedOrder {
        std::shared_ptr<const SceneBrickList> Order;
        bool HoldsEachOnce = false;
    };
    CheckedOrder _checkedOrder;
    Routine _showBricksRoutine;
    Routine _hideBricksRoutine;
    Routine _ghostBricksRoutine;
    RoutineSet _hideGhostRoutines;

    bool _shouldCreateBrickColliders = false;
    std::unordered_map<Handle<SceneBrick>, std::vector<Handle<Collider>>> _colliders;
    std::vector<Handle<ParentSceneBrick>> _referencesComponents;

    std::vector<Sequence> _brickAnimationsSequences;
    Ease _brickAnimationsEasing = Ease::InOutSine;
    float _brickAnimationDuration = 0.6f;
    float _delayBetweenBrickAnimations = 0.5f;
    float _customizationMovementDuration = 0.35f;
    float _customizationPauseDuration = 1;
    bool _wasBrickAnimationForceCompleted = false;
    /// Whether the customisation animation may move the camera: only until the builder touches the view.
    bool _resetCameraOnAnimation = false;
};

using IStepVisualizerPresentation = StepVisualizerPresentation;

} // namespace QudaPlatform
