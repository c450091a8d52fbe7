#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Flags.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Sprite.h"
#include "framework/agents/HighRefreshRate.h"
#include "framework/agents/IControl.h"
#include "rendering/cameras/StepCameraData.h"
#include "services/events/PlatformEvents.h"
#include "services/settings/DebugSettingsController.h"
#include "timeline/data/BiStep.h"
#include "timeline/explosions/TransitionUtils.h"
#include "timeline/playback/InputLocker.h"
#include "timeline/playback/TransitionUtility.h"
#include "ui-kit/effects/GradientBackgroundOptions.h"
#include "visualizer/step-view/StepVisualizerEvents.h"

namespace QudaPlatform {

class FranchiseData;
class GestureInputField;
struct TutorialAnimation;

enum class Gestures { None = 0, Pan = 1, Swipe = 2, Pinch = 4, SingleTap = 8, DoubleTap = 16, All = -1 };
QUDA_FLAGS(Gestures);

enum class AllowedRotationAxis { All, Vertical, Horizontal, None };

/// The ends of a brick fade: hidden, ghosted and visible.
enum class AlphaLevel { Zero, Ghost, One };

/// The look of the step view's background.
struct StepVisualizerCustomization {
    Ref<Sprite> BackgroundTexture;
};

/// The look that a theme gives it.
struct FranchiseStepVisualizerCustomization : StepVisualizerCustomization {
    explicit FranchiseStepVisualizerCustomization(FranchiseData* franchiseData);
};

struct CreateStepVisualizerOptions {
    std::optional<StepVisualizerCustomization> Customization{};
    /// The frame rate while the view is not idle.
    ScreenRefreshRate MaxRefreshRate = ScreenRefreshRate::Full;
    /// Whether the framing gizmo follows every camera move.
    bool HasCameraFittingPresentation = false;
};

/// One stage of the animation that morphs a model into another configuration.
struct CustomizationAnimationKeyframe {
    bool IsInstant = false;
    /// Those that are visible during the stage.
    SceneBrickList Bricks{};
    std::shared_ptr<StepCameraData> CameraData{};
    std::vector<CustomizationBrickAnimationData> CustomizeBrickAnimationData{};
};

/// The 3D view of a step, in which the builder orbits, pinches and pans. Call `Setup` first.
///
/// Durations are seconds, and with 0 a call completes before it returns. An animation that is stopped, or replaced by
/// another of its kind, never calls back.
class IStepVisualizerControl : public virtual IControl, public virtual IInputLockable {
public:
    using CameraRecord = std::shared_ptr<StepCameraData>;
    using BrickAnimations = std::optional<std::vector<SceneBrickAnimationData>>;

    /// Takes all bricks of the model.
    virtual void Setup(const SceneBrickList& bricks, CameraRecord cameraData = nullptr) = 0;
    /// Only replaces that list.
    virtual void SetBricks(SceneBrickList bricks) = 0;

    // The camera.

    virtual Camera* GetStepCamera() const = 0;
    virtual Vector3 GetFocusPoint() const = 0;
    /// The record that gestures work against; null until a move has ended.
    virtual CameraRecord GetCameraData() const = 0;
    virtual void SetGesturesReferenceCameraData(CameraRecord cameraData) = 0;
    /// Places the camera, and leaves the gestures' record and the pose that a reset goes back to.
    virtual void SetupCamera(CameraRecord cameraData) = 0;
    virtual float GetCameraDistance(const CameraRecord& to) const = 0;
    virtual void MoveCamera(CameraRecord to, float duration, Action<> onComplete = {}) = 0;
    virtual void MoveCamera(CameraRecord from, CameraRecord to, float duration, Action<> onComplete = {}) = 0;
    /// A move that nothing can stop.
    virtual void FocusCamera(CameraRecord to, float duration, Action<> onComplete = {}) = 0;
    /// Slides the camera until the world point `modelStartPosition` shows at that viewport position.
    virtual void PanCameraToViewportPosition(Vector2 targetPosition, Vector3 modelStartPosition, float duration,
                                             Action<> onComplete = {}) = 0;
    virtual void StopPanningCamera() = 0;
    /// Goes back to where the last move ended. Ignored, callback and all, while a reset counts as under way.
    virtual void ResetCameraPosition(float duration, Action<> onComplete = {}) = 0;
    /// For when another move is about to replace a reset.
    virtual void ClearResetCameraPositionFlag() = 0;
    /// Orbits as a swipe of that many inches would, but without any limit.
    virtual void RotateCamera(Vector2 delta) = 0;
    virtual void PingPongRotation(const IsRotatedResult& isRotatedResult,
                                  const Callback<CameraRecord(ViewInfo*)>& getCameraData) = 0;
    virtual void RecalculateCameraData(float viewportWidth, float viewportHeight) = 0;
    virtual void ProcessFittings() = 0;
    virtual void ToggleCameraFitting(bool isTrue) = 0;

    // Touches.

    virtual void SetupAllowedGestures(Gestures gestures) = 0;
    virtual void SetRotationAxis(AllowedRotationAxis allowedRotationAxis) = 0;
    /// The least angle, in degrees, between the view direction and straight up.
    virtual void SetVerticalCameraRotationLimit(std::optional<float> verticalRotationLimitEuler) = 0;
    virtual GestureInputField* GetGestureInputField() const = 0;
    virtual void SetShouldCreateBrickColliders(bool shouldCreateColliders) = 0;
    /// Removes all colliders; when on, the bricks of the last `ShowBricks` get new ones.
    virtual void ToggleColliders(bool shouldCreateColliders) = 0;
    virtual void ToggleColliders(const SceneBrickList& bricks, bool shouldCreateColliders) = 0;
    /// Lets the camera follow the hands of a scene tutorial. It never refuses one.
    virtual bool HandleTutorialAnimation(std::shared_ptr<TutorialAnimation> tutorialAnimation) = 0;
    virtual void HandleTutorialFinished(bool didComplete) = 0;

    // Which bricks show, and how.

    virtual void ShowBricks(SharedSceneBrickList bricks, float duration, Action<> onComplete = {}) = 0;
    virtual void HideBricks(SceneBrickSpan bricks, float duration, Action<> onComplete = {}) = 0;
    /// These two hide the whole model.
    virtual void HideBricks(float duration, bool preserveOutline, Action<> onComplete) = 0;
    void HideBricks(float duration, Action<> onComplete = {}) { HideBricks(duration, false, std::move(onComplete)); }
    /// `HideBricks(0, preserveOutline)`, then `ShowBricks(bricks, 0)`, at the cost of the bricks that change.
    virtual void ShowOnlyBricks(SharedSceneBrickList bricks, bool preserveOutline) = 0;
    /// An animated fade ends with the bricks ghosted, whatever `end` is.
    virtual void GhostBricks(const SceneBrickList& bricks, float duration, AlphaLevel from, AlphaLevel end,
                             Action<> onComplete = {}) = 0;
    void GhostBricks(const SceneBrickList& bricks, float duration, Action<> onComplete = {}) {
        GhostBricks(bricks, duration, AlphaLevel::Zero, AlphaLevel::Ghost, std::move(onComplete));
    }
    virtual void HideGhostBricks(const SceneBrickList& bricks, float duration, Action<> onComplete = {}) = 0;
    /// Only an instant call makes the bricks silhouettes; any other fades those that are.
    virtual void ApplySilhouette(const SceneBrickList& bricks, float targetOpacity, float duration,
                                 Action<> onComplete = {}) = 0;
    virtual void ApplyOutline(const SceneBrickList& singleBricks, const SceneBrickList& groupedBricks,
                              const std::optional<Fitting>& inBricksFitting = {}) = 0;
    virtual void ResetOutline() = 0;
    virtual void ApplyGrayscale(const SceneBrickList& bricks) = 0;
    virtual void ResetGrayscaleBricks() = 0;

    // Animations of bricks.

    /// While any list is set, even an empty one, a double tap does not reset the camera.
    virtual void SetBrickAnimations(BrickAnimations brickAnimations) = 0;
    virtual void PlayBrickAnimations() = 0;
    virtual void ReplayBrickAnimations() = 0;
    /// Every brick jumps to its place.
    virtual void StopBrickAnimations() = 0;
    virtual void DoExpandAnimation(const std::vector<CustomizationAnimationKeyframe>& keyframes) = 0;
    virtual void SetupStickers(SceneBrickSpan bricks) = 0;
    virtual void ToggleStickerAnimations(const SceneBrickList& bricks, bool animate, float delayDuration,
                                         float animationDuration) = 0;
    virtual void PauseStickerAnimations(bool skipToEnd) = 0;
    virtual void ResumeStickerAnimations() = 0;

    // Background, light and rendering.

    virtual void SetCustomization(const std::optional<StepVisualizerCustomization>& customization) = 0;
    virtual void SetBackgroundColor(Color backgroundColor) = 0;
    /// Only radial options have a picture.
    virtual void SetBackgroundGradientOptions(const RadialGradientBackgroundOptions& options) = 0;
    virtual void SetBackgroundGradientOptions(const GradientBackgroundOptions& options) = 0;
    virtual void EnableShadows(bool enable) = 0;
    /// Takes 3 seconds, after which only these bricks glow.
    virtual void DoDarkenSceneAnimation(const SceneBrickList& bricks, Action<> onComplete = {}) = 0;
    /// Takes twice the duration.
    virtual void DoLightenSceneAnimation(Action<> onComplete, float duration) = 0;
    virtual void ResetDarkenAnimation() = 0;
    /// While the pipeline is bypassed, requests to ghost and un-ghost only call back.
    virtual void SetBypassRenderingState(bool enabled) = 0;
    virtual bool GetBypassRenderingState() const = 0;
    virtual void SetOdrSettingProvider(IOdrSettingProvider* provider) = 0;
    virtual void BeginHighRefreshRateClip(HighRefreshRateType refreshRateType) = 0;
    virtual void EndHighRefreshRateClip(HighRefreshRateType refreshRateType) = 0;
};

/// A callback for the view that runs once: when the view calls it, or on the next frame once the view has dropped it
/// uncalled, as it does when something else stops or replaces the animation. What waits on it then goes on all the
/// same; since that may be after its owner has gone, give it a `Bind`.
Action<> CalledEvenIfDropped(Action<> onComplete);

} // namespace QudaPlatform
