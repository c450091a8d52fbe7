/*
 * Builds the step camera and the touch field, and carries out camera moves, light changes, sticker
 * animations and brick picking on them. Camera motion is handed to the positioning behaviour,
 * while fades run as sequences that request a frame on each update. The controller for ODR and the
 * sticker manager are made on first need by whichever call comes first. Ambient light is shared by
 * the whole process, so its daylight values are saved before the scene darkens and must be
 * restored afterwards.
 */
#include "visualizer/step-view/StepVisualizerPresentation.h"

#include "engine/physics/Physics.h"
#include "engine/tween/Tweens.h"
#include "rendering/ODRController.h"
#include "rendering/VisibilityManager.h"
#include "rendering/cameras/FittingController.h"
#include "rendering/cameras/StepCamera.h"
#include "services/events/PlatformDebugRequests.h"
#include "visualizer/stickers/StickerManager.h"

namespace QudaPlatform {
namespace {

const Ui::ViewTemplate<StepVisualizerPresentation> TEMPLATE{"Presentations/StepVisualizer"};

constexpr float SHADOW_FADE_DURATION = 1;
constexpr float DARKEN_PHASE_DURATION = 1.5f;
constexpr float GLOW_STRENGTH = 1.5f;

/// Boxes are values here, so one that is drawn again is known by its corners.
bool IsSameBox(const Fitting& a, const Fitting& b) {
    // An exact comparison, so the slightest change to a corner makes it another box.
    return a.min == b.min && a.max == b.max && a.corners == b.corners && a.cameraRotation == b.cameraRotation;
}

} // namespace

Ui::Node StepVisualizerPresentation::Template() {
    using Self = StepVisualizerPresentation;
    const auto addCamera = [](Self& view) {
        // The camera starts as a child of the view, but SetupCamera detaches it. That is why
        // enabling, disabling and destroying the view handle the camera's object explicitly.
        const SceneObject* camera = StepCamera::Create(view.GetTransform());
        view._camera = camera->RequireComponent<Camera>();
        view._trpCamera = camera->RequireComponent<PlatformMainCamera>();
        view._cameraPositioningBehaviour = camera->RequireComponent<CameraPositioningBehaviour>();
    };
    return Ui::Node().Screen().With(addCamera).Children({
        Ui::Node("GestureInputField")
            .Stretch()
            .CatchTouches()
            .With<GestureInputField>()
            .Into(&Self::_gestureInputField),
    });
}

void StepVisualizerPresentation::OnEnable() {
    Presentation::OnEnable();
    if (_camera) _camera->GetSceneObject()->SetActive(true);
    // Paired with the removal in OnDisable, so that switching the view off and on doesn't deliver
    // each touch twice.
    _gestureInputField->TouchEvent += Bind(this, &StepVisualizerPresentation::OnTouch);
}

void StepVisualizerPresentation::OnDisable() {
    _hideGhostRoutines.StopAll();
    // The camera and the touch field may already be gone when the view is disabled during
    // teardown, hence the checks.
    if (_camera) _camera->GetSceneObject()->SetActive(false);
    if (_gestureInputField) _gestureInputField->TouchEvent -= Bind(this, &StepVisualizerPresentation::OnTouch);
}

void StepVisualizerPresentation::OnUpdate() {
    _diagnosticsProcessor();
    Presentation::OnUpdate();
}

void StepVisualizerPresentation::InternalOnDestroy() {
    // A fade still running would go on writing to the camera that is destroyed below.
    _shadowSequence.Kill();
    // The ambient light is the whole process's, and would stay dark for the next screen.
    RestoreDaylight();
    if (_odrController) _odrController->Cleanup();
    // Follows RestoreDaylight, which still writes the camera's background. Neither the camera nor
    // the fitting box need be a child of the view, so both are destroyed by hand.
    if (_camera) _camera->GetSceneObject()->Destroy();
    if (_fitting) _fitting->GetSceneObject()->Destroy();
}

DebugAnswer StepVisualizerPresentation::OnHandleDebugRequest(const DebugRequest& request) {
    // Other requests get a null answer.
    return request.As<DebugRequestIsOdrActive>() ? DebugRequestResult<bool>::Of(IsODROn()) : nullptr;
}

// Called from camera setup, the ODR setting and the sticker methods, so that these may come in any
// order. Later calls return at once.
void StepVisualizerPresentation::EnsureInitialized() {
    if (_odrController && _stickerManager) return;
    _odrController = _trpCamera->RequireComponent<ODRController>();
    // The lambda reads OnOdrActivated when it fires, so listeners added after this point are
    // reached too.
    _odrController->OnOdrActive = Bind(this, [this](bool isIdle) { OnOdrActivated(isIdle); });
    _odrController->HighRefreshRateManager = GetHighRefreshRateManager();
    // Needs the controller made above. The namespace is spelled out because inside this class
    // StickerManager names the method.
    _stickerManager = Make<QudaPlatform::StickerManager>(_odrController);
}

void StepVisualizerPresentation::SetupCamera(const SceneBrickList& bricks, CameraRecord stepCameraData) {
    EnsureInitialized();
    _sceneBricks = bricks;
    // Takes the camera out of the view's hierarchy, so the view's own transform no longer affects
    // it. The scale is then set to one, so that none is left over from the parent.
    GetStepCameraTransform()->SetParent(nullptr);
    GetStepCameraTransform()->SetLocalScale(Vector3::One);
    _trpCamera->IsODROn = Bind(this, &StepVisualizerPresentation::IsODROn);
    _trpCamera->PrepareOutline(bricks);
    _cameraPositioningBehaviour->Initialize(std::move(stepCameraData));
}

void StepVisualizerPresentation::MoveCamera(CameraRecord to, float duration, Action<> onComplete) {
    _cameraPositioningBehaviour->AnimateCamera(std::move(to), duration, std::move(onComplete));
}

void StepVisualizerPresentation::MoveCamera(CameraRecord from, CameraRecord to, float duration, Action<> onComplete) {
    // Places the camera on the first pose before animating, so the move doesn't start from
    // wherever the camera was.
    _cameraPositioningBehaviour->Position(std::move(from));
    MoveCamera(std::move(to), duration, std::move(onComplete));
}

void StepVisualizerPresentation::FocusCamera(CameraRecord cameraData, float duration, Action<> onComplete) {
    // Routines need an active view. Otherwise the camera is moved with a duration of 0, and the
    // callback still goes along.
    if (!IsActiveAndEnabled()) return MoveCamera(std::move(cameraData), 0, std::move(onComplete));
    StartRoutine(_cameraPositioningBehaviour->AnimateFocus(std::move(cameraData), duration, std::move(onComplete)));
}

void StepVisualizerPresentation::PanCameraToViewportPosition(Vector2 targetPosition, Vector3 modelStartPosition,
                                                             float duration, Action<> onComplete) {
    _panRoutine = StartRoutine(_cameraPositioningBehaviour->AnimatePanToViewportPosition(
        targetPosition, modelStartPosition, duration, std::move(onComplete)));
}

// Made on first use and left inactive, so giving it a box does not show it. Only
// SetActualFittingVisible switches it on.
FittingController& StepVisualizerPresentation::Gizmo() {
    if (!_fitting) {
        _fitting = ObjectTemplate::Get(FittingController::TEMPLATE_PATH).Instantiate<FittingController>();
        _fitting->GetSceneObject()->Name = "FittingController";
        _fitting->GetSceneObject()->SetActive(false);
    }
    return *_fitting;
}

void StepVisualizerPresentation::SetActualFittingVisible(bool isTrue) { Gizmo().GetSceneObject()->SetActive(isTrue); }

void StepVisualizerPresentation::SetActualFitting(const std::optional<Fitting>& toActualFitting,
                                                  std::optional<Quaternion> cameraRotation) {
    FittingController& gizmo = Gizmo();
    // No fitting means no change: the box drawn last stays.
    if (!toActualFitting) return;
    if (!cameraRotation) {
        // The rotation and the rotated box are set and cleared together, which lets the check
        // below read the rotation once it has found a rotated box.
        _cachedFittingRotation.reset();
        _cachedRotatedFitting.reset();
        return gizmo.SetFitting(*toActualFitting, Color::Green);
    }
    // The rotated box is reused while the source box is equal and the rotation nearly so. The dot
    // product of unit quaternions is the cosine of half the angle between them: 1 for equal
    // rotations, about 0.996 at 10 degrees. Abs is needed because q and -q are the same rotation.
    const bool isCached =
        _cachedRotatedFitting && _cachedSourceFitting && IsSameBox(*_cachedSourceFitting, *toActualFitting) &&
        Math::Abs(Quaternion::Dot(*_cachedFittingRotation, *cameraRotation)) > RotationSimilarityThreshold;
    if (!isCached) {
        _cachedSourceFitting = toActualFitting;
        _cachedFittingRotation = cameraRotation;
        // The rotation is applied to a copy. The source box stays unrotated, so the next call
        // compares like with like.
        _cachedRotatedFitting = toActualFitting;
        _cachedRotatedFitting->SetCameraRotation(*cameraRotation);
    }
    gizmo.SetFitting(*_cachedRotatedFitting, Color::Green);
}

void StepVisualizerPresentation::EnableInput() {
    Presentation::EnableInput();
    _gestureInputField->GetSceneObject()->SetActive(true);
}

void StepVisualizerPresentation::DisableInput() {
    Presentation::DisableInput();
    _gestureInputField->GetSceneObject()->SetActive(false);
}

void StepVisualizerPresentation::OnTouch(const GestureInputData& sample) {
    _resetCameraOnAnimation = false;
    TouchEvent(sample);
}

// Casts a ray through the tapped point and follows the collider's marker to its brick. It reports
// only a hit, through BrickTapped; a miss, a collider without a marker or collider creation being
// off ends it silently.
void StepVisualizerPresentation::TryGetBrick(Vector2 dataPosition) {
    if (!_shouldCreateBrickColliders) return;
    const auto hit = Physics::Raycast(_camera->ScreenPointToRay(dataPosition));
    const auto* marker = hit ? hit->Collider->GetComponent<ParentSceneBrick>() : nullptr;
    if (!marker || !marker->reference) return;
    if (auto* brick = marker->reference->GetComponent<SceneBrick>()) BrickTapped(brick, dataPosition);
}

// Without a camera behaviour or controller the answer is no. Otherwise the controller has to be
// both active and enabled.
bool StepVisualizerPresentation::IsODROn() const {
    const ODRController* odr = _cameraPositioningBehaviour ? _cameraPositioningBehaviour->OdrController.Get() : nullptr;
    return odr && odr->IsODRActive && odr->IsODREnabled();
}

void StepVisualizerPresentation::SetOdrSettingProvider(IOdrSettingProvider* provider) {
    // A provider may be set before the camera is, so the controller is made here if need be.
    EnsureInitialized();
    _odrController->OdrSettingProvider = provider;
}

void StepVisualizerPresentation::SetDiagnosticsProcessor(const Action<>& action) {
    // Removing before adding keeps a processor that is set twice from running twice in each
    // update.
    _diagnosticsProcessor -= action;
    _diagnosticsProcessor += action;
}

bool StepVisualizerPresentation::GetIsRenderingTransparentBricks() const {
    return VisibilityManager::HasTransparentBricks();
}

void StepVisualizerPresentation::ProcessFittings(CameraRecord cameraData) {
    if (_trpCamera) _trpCamera->ProcessFittings(std::move(cameraData));
}

void StepVisualizerPresentation::ApplyCustomization(const Sprite* visualizerBackground) {
    // A null sprite clears the texture and the clear mode together, so the camera isn't left in
    // texture mode without one.
    _trpCamera->SpecialClearMode = visualizerBackground ? TRPSpecialClearMode::Texture : TRPSpecialClearMode::None;
    _trpCamera->BackgroundTexture = visualizerBackground ? visualizerBackground->Texture : nullptr;
    RequestFrame();
}

void StepVisualizerPresentation::ApplyCustomization(Color backgroundColor) {
    // The camera is its only owner, so it goes with the next background.
    const auto texture = Make<Texture2D>(1, 1);
    texture->SetPixel(0, 0, backgroundColor);
    texture->Apply();
    // The sprite lasts only for this call, while the texture in it is handed on to the camera.
    ApplyCustomization(Make<Sprite>(texture));
}

void StepVisualizerPresentation::EnableShadows(bool enable) {
    // A fade left running would raise the shadow strength again after shadows were switched off.
    _shadowSequence.Kill();
    if (enable) {
        _trpCamera->DeparentMainLight();
        // Shadows fade in from their present strength, but go off at once, without a fade.
        _shadowSequence = CreateLightSequence().Append(
            Tweens::Field(_trpCamera, _trpCamera->ShadowStrength, 1, SHADOW_FADE_DURATION));
    } else if (_trpCamera) {
        _trpCamera->ReparentMainLight();
        _trpCamera->ShadowStrength = 0;
    }
    RequestFrame();
}

Sequence StepVisualizerPresentation::CreateLightSequence() {
    // Each step of a light change needs a new frame, or the change would not be seen as it runs.
    return Sequence::Create(this).OnUpdate(Bind(this, &StepVisualizerPresentation::RequestFrame));
}

/// Appends the changes that make night or day, all at once.
void StepVisualizerPresentation::JoinLighting(const Sequence& sequence, float ambient, float reflection, float overlay,
                                              float bloom, float duration) {
    AmbientLighting& lighting = AmbientLighting::Current();
    // Ambient light goes through a setter because its three colours have to change along with the
    // intensity. The other values are plain fields.
    const auto getAmbient = [&lighting] { return lighting.Intensity; };
    const auto setAmbient = [this](float intensity) { SetAmbientIntensity(intensity); };
    // Append starts the group after whatever the sequence already holds, and the joins make the
    // other three run beside it.
    sequence.Append(Tweens::To(this, getAmbient, setAmbient, ambient, duration))
        .Join(Tweens::Field(this, lighting.ReflectionIntensity, reflection, duration))
        .Join(Tweens::Field(_trpCamera, _trpCamera->TextureOverlayRatio, overlay, duration))
        .Join(Tweens::Field(_trpCamera, _trpCamera->BloomIntensity, bloom, duration));
}

void StepVisualizerPresentation::SetAmbientIntensity(float intensity) {
    AmbientLighting& lighting = AmbientLighting::Current();
    lighting.Intensity = intensity;
    if (!_daylight) return;
    // Starts from the saved colours and not the present ones, so repeated calls don't darken them
    // further. A saved channel of 0.8 at an intensity of 0.05 becomes 0.04.
    for (const auto color : {&AmbientLighting::SkyColor, &AmbientLighting::EquatorColor, &AmbientLighting::GroundColor})
        lighting.*color = Color::Lerp(Color::Black, _daylight->Ambient.*color, intensity);
}

void StepVisualizerPresentation::DoDarkenSceneAnimation(const SceneBrickList& emissiveBricks, Action<> onComplete) {
    // Saved only if nothing is saved yet. A second darkening would otherwise keep the dark values
    // as daylight and restore those.
    if (!_daylight) _daylight = Daylight{AmbientLighting::Current(), _camera->BackgroundColor};
    // Set to zero before the bricks get their emission, so that they don't light up before the
    // glow phase.
    _trpCamera->SetEmissionValue(0);
    _trpCamera->ApplyEmission(emissiveBricks);
    _trpCamera->EnableOutline = false;
    _camera->BackgroundColor = Color::Black;

    _darkenSequence.Kill();
    _darkenSequence = CreateLightSequence().OnComplete(std::move(onComplete));
    // The light goes down first and the glow comes up after it. Two phases of 1.5 make 3 in all.
    JoinLighting(_darkenSequence, 0.05f, 0.3f, 0.01f, 1, DARKEN_PHASE_DURATION);
    _darkenSequence.Append(
        Tweens::Field(_trpCamera, _trpCamera->EmissiveStrength, GLOW_STRENGTH, DARKEN_PHASE_DURATION));
}

void StepVisualizerPresentation::DoLightenSceneAnimation(Action<> onComplete, float duration) {
    _lightSequence.Kill(true);
    // Outline, emission and daylight are back to normal before the caller's callback runs, so it
    // may start from a plain scene.
    _lightSequence = CreateLightSequence().OnComplete(Bind(this, [this, onComplete] {
        _trpCamera->EnableOutline = true;
        _trpCamera->ResetEmission();
        RestoreDaylight();
        onComplete();
    }));
    // Runs the darkening backwards, glow first and light second. Each part takes the full
    // duration, so a duration of 1 gives an animation of 2.
    _lightSequence.Append(Tweens::Field(_trpCamera, _trpCamera->EmissiveStrength, 0, duration));
    JoinLighting(_lightSequence, 1, 1, 1, 0, duration);
}

void StepVisualizerPresentation::ResetDarkenAnimation() {
    // Both sequences are stopped first, or a running one would overwrite the values set below.
    _darkenSequence.Kill();
    _lightSequence.Kill();
    RestoreDaylight();
    _trpCamera->BloomIntensity = 0;
    _trpCamera->TextureOverlayRatio = 1;
    _trpCamera->EmissiveStrength = 0;
    _trpCamera->EnableOutline = true;
    _trpCamera->ResetEmission();
    RequestFrame();
}

void StepVisualizerPresentation::RestoreDaylight() {
    if (!_daylight) return;
    // Needs the saved colours, so it comes before they are dropped at the end. At an intensity of
    // 1 the blend gives exactly those colours.
    SetAmbientIntensity(1);
    AmbientLighting::Current().ReflectionIntensity = 1;
    if (_camera) _camera->BackgroundColor = _daylight->Background;
    // Marks the scene as lit, so the next darkening saves its values afresh.
    _daylight.reset();
}

StickerManager& StepVisualizerPresentation::StickerManager() {
    EnsureInitialized();
    return *_stickerManager;
}

void StepVisualizerPresentation::SetupStickers(SceneBrickSpan bricks) {
    StickerManager().AddStickerAnimationControllers(bricks);
}

void StepVisualizerPresentation::ToggleStickerAnimations(const SceneBrickList& bricks, bool animate,
                                                         float delayDuration, float animationDuration) {
    // The callback lets the sticker manager ask for frames while its animations run.
    StickerManager().ToggleStickerAnimations(bricks, animate, delayDuration, animationDuration,
                                             Bind(this, &StepVisualizerPresentation::RequestFrame));
}

void StepVisualizerPresentation::PauseStickerAnimations(bool skipToEnd) {
    StickerManager().PauseStickerAnimations(skipToEnd);
}

void StepVisualizerPresentation::ResumeStickerAnimations() { StickerManager().ResumeStickerAnimations(); }

} // namespace QudaPlatform
