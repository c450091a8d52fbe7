/*
 * Pictures one brick in three ways, each pairing the picture with a measure of its framing. Each
 * TakeBrickSnapshot goes through TakeScreenshotOf, which makes the brick the fit target and
 * isolates it on the snapshot layers. The camera callback registered in Construct then measures
 * the brick through BeginFraming and places the camera. Measures that the callback works out are
 * left in members, so they are valid only once the picture has been taken.
 */
#include "snapshots/controllers/SingleBrickSnapshotController.h"

#include "engine/core/ScopeExit.h"
#include "rendering/tools/SnapshotUtils.h"
#include "snapshots/controllers/BrickBackups.h"

namespace QudaPlatform {
namespace {

constexpr Vector3 CAMERA_ANGLE{31, 0, 0};
constexpr Vector3 CATALOGUE_POSE{0, -211, 0};
constexpr float LOOK_ALIKE_ORTHO_SIZE = 5;

/// Turns the camera, and puts it where all of the box is in front of it.
void LookAtBox(Camera& camera, Quaternion rotation, const Bounds& box) {
    // Corners lie half a diagonal from the centre and the camera a whole one. A box of 2 by 2 by 1
    // has a diagonal of 3, so every corner is at least 1.5 ahead.
    camera.GetTransform()->SetPositionAndRotation(box.Center + rotation * Vector3::Back * box.Size().Magnitude(),
                                                  rotation);
}

void CutProjectionTo(Camera& camera, Vector2 halfSize) {
    // The clip planes are built into the matrix, so they must be set before this call. A half size
    // of 2 by 1 shows 4 by 2 units.
    camera.SetProjectionMatrix(
        Matrix4x4::Ortho(-halfSize.x, halfSize.x, -halfSize.y, halfSize.y, camera.NearClipPlane, camera.FarClipPlane));
}

/// A brick without width counts as square.
float HeightOverWidth(Vector2 size) { return size.x > 0 ? size.y / size.x : 1; }

} // namespace

Ref<RenderTexture> ElementSnapshotController::TakeScreenshotOf(SceneBrick& brick, RenderTexture* texture,
                                                               OptionalSize targetTextureSize) {
    // BeginFraming gets the brick back from this target, so it must be set before the screenshot.
    Config.FitTarget = brick.GetSceneObject();
    Config.BackgroundData = GetClearBackgroundData(SnapshotUtils::GetTransparentColor(*brick.GetSceneObject()));
    SetTarget(texture, targetTextureSize);
    if (brick.IsTransparent) Config.EnableTransparentRendering = TransparentOverride::EnableTransparency;

    BrickDataBackup layers;
    layers.BackupAndChangeLayers(brick);
    return TakeScreenshot();
}

Bounds ElementSnapshotController::BeginFraming(Camera& camera) const {
    camera.ClearFlags = CameraClearFlags::SolidColor;
    SceneBrick* brick = Config.FitTarget->RequireComponent<SceneBrick>();
    // The bounds are worked out anew, since the brick may just have been turned to its catalogue
    // pose.
    brick->CalculateBounds(true);
    return brick->GetBrickBounds();
}

void SingleBrickSnapshotController::Construct() {
    ConfigureForSnapshotLayers(Bind(this, &SingleBrickSnapshotController::SetupSnapshotCamera), 0.05f);
}

MeasuredSnapshot SingleBrickSnapshotController::TakeBrickSnapshot(SceneBrick& brick, RenderTexture* texture,
                                                                  OptionalSize targetTextureSize) {
    if (_explosionsManager) _explosionsManager->UndoExplosions();
    // Declared before the pose backup and so run after it: the brick has its old pose again when
    // the explosions are refreshed.
    const ScopeExit explode([this] {
        if (!_explosionsManager) return;
        _explosionsManager->RefreshExplosions();
        _explosionsManager->RefreshArrows();
    });

    // Taken after the explosions are undone, so it holds the assembled pose.
    const BrickTransformBackup pose({&brick});
    brick.GetTransform()->SetRotation(Quaternion::Euler(CATALOGUE_POSE));
    Ref<RenderTexture> picture = TakeScreenshotOf(brick, texture, targetTextureSize);
    // The size is read after the screenshot, because the camera callback sets it.
    return {picture, _orthoSize};
}

void SingleBrickSnapshotController::SetupSnapshotCamera(Camera* camera) {
    const Bounds box = BeginFraming(*camera);
    // The extra rotation is the right-hand factor, so it turns about the camera's axes, not the
    // world's.
    LookAtBox(*camera, Quaternion::Euler(CAMERA_ANGLE) * Quaternion::Euler(ExtraRotation.y, ExtraRotation.x, 0), box);
    camera->NearClipPlane = 0;

    const float fittingSize = GetOrthographicGroupFittingSize(*camera, GetBoxVertices(box.Min(), box.Max()));
    _orthoSize = FixedOrthoSize > 0 ? FixedOrthoSize : fittingSize;
    camera->OrthographicSize = _orthoSize;
    // Pixels per unit stay equal: a brick that fits at size 2 in 256 pixels gets 512 at a fixed
    // size of 4, which is 64 per unit both times. A fitting size of 0 would divide by zero.
    if (FixedOrthoSize > 0 && fittingSize > 0)
        ResizeTarget(*camera, Config.TargetTextureSize.ToVector2() * FixedOrthoSize / fittingSize);
}

void ConflictingElementsScreenshotController::Construct() {
    ConfigureForSnapshotLayers(Bind(this, &ConflictingElementsScreenshotController::SetupSnapshotCamera), 0.1f);
}

MeasuredSnapshot ConflictingElementsScreenshotController::TakeBrickSnapshot(SceneBrick& brick, RenderTexture* texture,
                                                                            OptionalSize targetTextureSize) {
    if (_explosionsManager) {
        _explosionsManager->UndoExplosions();
        _explosionsManager->SetArrowsVisibility(false);
    }
    const ScopeExit explode([this] {
        if (!_explosionsManager) return;
        _explosionsManager->RefreshExplosions();
        _explosionsManager->SetArrowsVisibility(true);
        _explosionsManager->RefreshArrows();
    });
    return {TakeScreenshotOf(brick, texture, targetTextureSize), LOOK_ALIKE_ORTHO_SIZE};
}

void ConflictingElementsScreenshotController::SetupSnapshotCamera(Camera* camera) {
    camera->OrthographicSize = LOOK_ALIKE_ORTHO_SIZE;
    const Bounds box = BeginFraming(*camera);
    LookAtBox(*camera, Quaternion::Euler(CAMERA_ANGLE), box);
    // The scene's near plane would cut into a small brick, which the camera stands close to.
    camera->NearClipPlane = 0;
    // The camera is tilted about x alone, so the box's height and depth add up to its outline as
    // seen: extents of 1, 1, 1 give a half size of about 1 by 1.37. With a sideways turn, the
    // parts could cancel out and cut the brick.
    const Vector2 halfSize = camera->GetTransform()->InverseTransformDirection(box.Extents).XY();
    CutProjectionTo(*camera, halfSize);

    const Vector2 size = Config.TargetTextureSize.ToVector2();
    // The height follows the brick's proportions: a 256 by 256 target and a half size of 2 by 1
    // give 256 by 128.
    ResizeTarget(*camera, size.WithY(HeightOverWidth(halfSize) * Math::Max(size.x, size.y)));
}

void AlignmentElementsScreenshotController::Construct() {
    ConfigureForSnapshotLayers(Bind(this, &AlignmentElementsScreenshotController::PositionInitialScreenshotCamera), 0);
}

// Explosions are left as they are, so the brick is measured where it currently stands.
MeasuredSnapshot AlignmentElementsScreenshotController::TakeBrickSnapshot(SceneBrick& brick, RenderTexture* texture,
                                                                          OptionalSize targetTextureSize) {
    Ref<RenderTexture> picture = TakeScreenshotOf(brick, texture, targetTextureSize);
    return {picture, _heightOverWidth};
}

void AlignmentElementsScreenshotController::PositionInitialScreenshotCamera(Camera* camera) {
    camera->NearClipPlane = 0.00001f;
    const Bounds box = BeginFraming(*camera);
    // The target is not resized here, so the box is stretched over it and this ratio carries the
    // true proportions: 4 wide and 2 high gives 0.5.
    _heightOverWidth = HeightOverWidth(box.Size().XY());
    CutProjectionTo(*camera, box.Extents.XY());
    camera->OrthographicSize = Math::Max(box.Extents.x, box.Extents.y) / camera->Aspect();
    // The view runs straight along z, so the depth alone sets the distance. A box without depth
    // still lies at the near plane, not behind it.
    camera->GetTransform()->SetPositionAndRotation(box.Center + Vector3::Back * (box.Size().z + camera->NearClipPlane),
                                                   Quaternion::Identity);
}

} // namespace QudaPlatform
