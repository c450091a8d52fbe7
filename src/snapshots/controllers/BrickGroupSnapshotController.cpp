/*
 * Renders chosen bricks through a view's camera, or the scene from a given pose.
 * TakeBrickGroupSnapshot moves the bricks to the snapshot layers, fills Config, sets the
 * explosions, chooses the box to fit, and then renders. PositionCamera is handed over as a
 * callback in ApplyCustomConfig and takes its input from members, so these must be set before
 * TakeScreenshot. Whatever was changed in the scene is undone by scope guards, also when rendering
 * throws. CustomPositionScreenshotController swaps in its own callback and moves no bricks between
 * layers.
 */
#include "snapshots/controllers/BrickGroupSnapshotController.h"

#include "engine/core/ScopeExit.h"
#include "engine/graphics/Graphics.h"
#include "framework/helpers/TextureExtensions.h"
#include "scene/BoundsUtils.h"
#include "snapshots/BaseSnapshotUIOverlayController.h"
#include "snapshots/controllers/BrickBackups.h"
#include "timeline/data/ViewInfo.h"

namespace QudaPlatform {
namespace {

using namespace RenderConstants;

// The list is taken by value, so adding the ghosts leaves the caller's bricks as they were.
Fitting RecalculateFitting(SceneBrickList bricks, const ViewInfo& viewInfo, const SnapshotSettings& settings) {
    if (settings.IncludeGhostedBricksInFitting) Append(bricks, viewInfo.GhostableBricks);
    Bounds box = BoundsUtils::GetBounds(bricks, BoundsUtils::BoundType::MeshBounds);
    // Small subjects get a larger box and so look smaller in the picture. With a MinimumScale of
    // 0.5, a threshold of 10 and a longest side of 5, the scale is 0.75 and that side grows to
    // 6.67. At the threshold the scale is 1 and the box stays.
    if (const auto& scaling = settings.RecalculateFittingScalingOptions) {
        const float scale =
            Math::Lerp(scaling->MinimumScale, 1, box.Size().MaxComponent() / scaling->ScaleDownThreshold);
        // A scale of 0, as from a MinimumScale of 0 and a box without size, would divide by zero.
        if (scale > 0) box.Extents /= scale;
    }
    return {box.Min(), box.Max()};
}

// Recalculation comes first, then the view's fitting of the wanted type, and without a type the
// fitting from the settings. Nullopt makes PositionCamera use the step's own projection.
std::optional<Fitting> ChooseFitting(const SceneBrickList& bricks, const ViewInfo& viewInfo,
                                     const SnapshotSettings& settings) {
    if (settings.RecalculateFitting) return RecalculateFitting(bricks, viewInfo, settings);
    if (!settings.FittingType) return settings.Fitting;
    const Fitting* ofView = Require(viewInfo.CameraData).GetFittingForType(settings.FittingType);
    return ofView ? std::optional(*ofView) : std::nullopt;
}

/// Destroys the full-size picture.
Ref<RenderTexture> DownscaleResult(RenderTexture& picture, Vector2Int size) {
    // Both are sRGB, so the stored values stay what they are.
    auto scaled = Make<RenderTexture>(Math::Max(size.x, 1), Math::Max(size.y, 1), 0);
    // The copy has to come before the release, as it reads the full-size picture. Sides of 0 or
    // less have become 1 above.
    Graphics::Blit(&picture, *scaled);
    picture.Release();
    picture.Destroy();
    return scaled;
}

} // namespace

void BrickGroupSnapshotController::ApplyCustomConfig() {
    ConfigureForSnapshotLayers(Bind(this, &BrickGroupSnapshotController::PositionCamera), 0.05f);
}

Ref<RenderTexture> BrickGroupSnapshotController::TakeBrickGroupSnapshot(const SceneBrickList& bricks,
                                                                        const ViewInfo& viewInfo,
                                                                        RenderTexture* texture,
                                                                        const SnapshotSettings& settings) {
    BrickDataBackup layers;
    layers.BackupAndChangeLayers(bricks);
    // Declared after the first backup, so it is undone first: a brick in both lists goes from the
    // ghost layer to the snapshot layer, and from there to its own.
    BrickDataBackup ghostLayers(SNAPSHOT_GHOSTED_LAYER, SNAPSHOT_GHOSTED_TRANSPARENT_LAYER);
    if (settings.RenderGhostedBricks) ghostLayers.BackupAndChangeLayers(viewInfo.GhostableBricks);

    // PositionCamera requires this, so it has to be set before anything is rendered.
    _referenceCameraData = settings.OverrideStepCameraData ? settings.OverrideStepCameraData : viewInfo.CameraData;
    Configure(texture, settings);
    EnableTransparencyFor(bricks);
    Ref<RenderTexture> picture = RenderExploded(bricks, viewInfo, settings);

    // Written before any downscaling, so a picture with ghosts is saved at its full size. A path
    // "car" becomes "car.png".
    if (const std::string& path = settings.SavePngPath; !path.empty())
        SaveAsPNG(picture.Get(), path.ends_with(".png") ? path : path + ".png");
    // With ghosts, Configure has replaced the requested size by the default resolution; the
    // requested one is reached here.
    if (settings.RenderGhostedBricks && settings.OverrideTextureSize)
        return DownscaleResult(*picture, *settings.OverrideTextureSize);
    return picture;
}

void BrickGroupSnapshotController::Configure(RenderTexture* texture, const SnapshotSettings& settings) {
    const bool ghosts = settings.RenderGhostedBricks;
    // Must precede the ghost case, which overwrites the size that this call sets.
    SetTarget(texture, settings.OverrideTextureSize);
    // Ghosts need persistent targets; a picture shares the main view's where it has the view's size.
    if (ghosts) Config.TargetTextureSize = GetDefaultResolution();
    Config.CameraTypeOverride = ghosts ? TRPCameraType::MainSceneCameraDP : TRPCameraType::SnapshotCamera;
    Config.GhostLayers = ghosts ? SNAPSHOT_GHOSTED_LAYER.Bit() : -1;
    Config.GhostTransparentLayers = ghosts ? SNAPSHOT_GHOSTED_TRANSPARENT_LAYER.Bit() : -1;
    Config.OpaqueLayers = SNAPSHOT_LAYER.Bit() | (settings.RenderArrows ? ARROW_LAYER.Bit() : 0);
    Config.BackgroundData = settings.ClearBackground ? std::optional(GetClearBackgroundData()) : std::nullopt;
    // RenderWithOverlay turns this on and leaves it on, so it has to be written for each picture.
    Config.RenderNonOverlayUI = settings.RenderNonOverlayUI;
    Config.EnableOutline = settings.EnableOutline;
}

Ref<RenderTexture> BrickGroupSnapshotController::RenderExploded(const SceneBrickList& bricks, const ViewInfo& viewInfo,
                                                                const SnapshotSettings& settings) {
    IExplosionsManager* explosions = _explosionsManager;
    // Exploding takes both a view with explosions and a mask; otherwise the bricks are pictured
    // assembled. The guard below tests the same value, so each change meets its own reversal.
    const bool isExploded = !viewInfo.Explosions().empty() && settings.OverrideExplosionMask;
    if (explosions && isExploded)
        explosions->SetTemporaryExplosions(&viewInfo, *settings.OverrideExplosionMask);
    else if (explosions)
        explosions->UndoExplosions();
    const ScopeExit restore([&] {
        if (explosions && isExploded)
            explosions->RevertTemporaryExplosions();
        else if (explosions)
            explosions->RefreshExplosions();
    });

    // Chosen after the explosions are set, so that a recalculated box is measured on the bricks as
    // they are pictured.
    _fitting = ChooseFitting(bricks, viewInfo, settings);
    return settings.UIOverlayInstance ? RenderWithOverlay(settings.UIOverlayInstance) : TakeScreenshot();
}

Ref<RenderTexture> BrickGroupSnapshotController::RenderWithOverlay(ISnapShotUIOverLay* overlay) {
    overlay->SetCamera(HostCamera->LocalCamera());
    overlay->Show();
    Config.RenderNonOverlayUI = true;
    HostCamera->ClearDepthBeforeDefaultAndNonOverlay = true;
    // Runs once the picture is taken. The depth flag sits on the host camera, which other pictures
    // may use.
    const ScopeExit hide([&] {
        overlay->Hide();
        HostCamera->ClearDepthBeforeDefaultAndNonOverlay = false;
    });
    return TakeScreenshot();
}

void BrickGroupSnapshotController::PositionCamera(Camera* camera) {
    const StepCameraData& step = Require(_referenceCameraData);
    Transform& transform = *camera->GetTransform();
    transform.SetPositionAndRotation(step.position, step.rotation);

    Vector3 pivot = step.rotationPoint;
    // A missing fitting, or a box with next to no size, falls through to the step's own
    // projection.
    if (_fitting && _fitting->size.Magnitude() > Math::EPSILON) {
        pivot = _fitting->Center();
        camera->Orthographic = true;
        // A projection matrix set for an earlier picture would otherwise override the orthographic
        // size.
        camera->ResetProjectionMatrix();
        camera->NearClipPlane = Math::EPSILON;
        // Backing off by the whole diagonal keeps the box in front: for 3 by 4 by 12 that is 13,
        // while no corner is further than 6.5 from the centre.
        transform.SetPosition(pivot - transform.Forward() * _fitting->size.Magnitude());
        camera->OrthographicSize =
            GetOrthographicGroupFittingSize(*camera, GetBoxVertices(_fitting->min, _fitting->max));
    } else {
        camera->FieldOfView = step.fov;
        camera->Orthographic = step.orthographic;
        camera->OrthographicSize = step.orthographicSize;
        // An all-zero matrix means that none was stored, so the field of view and size above stay
        // in force.
        if (!step.projectionMatrix.Equals(Matrix4x4::Zero)) camera->SetProjectionMatrix(step.projectionMatrix);
    }
    transform.RotateAround(pivot, transform.Up(), ExtraRotation.x);
    // Right is read after the first turn, so the tilt follows the camera as already turned.
    transform.RotateAround(pivot, transform.Right(), -ExtraRotation.y);
}

void CustomPositionScreenshotController::ApplyCustomConfig() {
    Config.FitMode = SnapshotFitMode::Custom;
    Config.CustomCameraTransformProvider = Bind(this, &CustomPositionScreenshotController::PositionCamera);
}

void CustomPositionScreenshotController::PositionCamera(Camera* camera) {
    camera->GetTransform()->SetPositionAndRotation(CameraPosition, CameraRotation);
}

Ref<RenderTexture> CustomPositionScreenshotController::TakeCustomScreenshot(RenderTexture* texture, Rect targetRect,
                                                                            OptionalSize targetTextureSize,
                                                                            bool undoExplosions, bool clearBackground) {
    SetTarget(texture, targetTextureSize);
    Config.TargetRect = targetRect;
    Config.BackgroundData = clearBackground ? std::optional(GetClearBackgroundData()) : std::nullopt;
    Config.EnableTransparentRendering = TransparentOverride::EnableTransparency;
    // Without a manager, or when explosions are to stay, there is nothing to restore afterwards.
    if (!undoExplosions || !_explosionsManager) return TakeScreenshot();

    _explosionsManager->UndoExplosions();
    const ScopeExit explode([this] {
        _explosionsManager->RefreshExplosions();
        _explosionsManager->SetArrowsVisibility(true);
        _explosionsManager->RefreshArrows();
    });
    return TakeScreenshot();
}

} // namespace QudaPlatform
