/*
 * Declares two controllers that share their construction but differ in how the camera is placed.
 * Construct calls ApplyCustomConfig, which registers the PositionCamera that a later screenshot
 * uses. A call therefore leaves the camera's input in members first and renders second, and one
 * controller cannot serve two pictures at once.
 */
#pragma once

#include "snapshots/controllers/SnapshotController.h"

namespace QudaPlatform {

/// Pictures some bricks from the direction of a view's camera.
class BrickGroupSnapshotController : public SnapshotController {
public:
    BrickGroupSnapshotController(TRPCamera* hostCamera, Camera* refCamera, IExplosionsManager* explosionsManager)
        : SnapshotController(hostCamera, refCamera), _explosionsManager(explosionsManager) {}

    /// Degrees round the subject, sideways and downwards.
    Vector2 ExtraRotation;

    Ref<RenderTexture> TakeBrickGroupSnapshot(const SceneBrickList& bricks, const ViewInfo& viewInfo,
                                              RenderTexture* texture, const SnapshotSettings& settings);

protected:
    void Construct() override { ApplyCustomConfig(); }
    // An override replaces the whole setup, including the choice of layers, and has to register a
    // camera callback itself.
    virtual void ApplyCustomConfig();
    virtual void PositionCamera(Camera* camera);

    const Handle<IExplosionsManager> _explosionsManager;

private:
    void Configure(RenderTexture* texture, const SnapshotSettings& settings);
    Ref<RenderTexture> RenderExploded(const SceneBrickList& bricks, const ViewInfo& viewInfo,
                                      const SnapshotSettings& settings);
    Ref<RenderTexture> RenderWithOverlay(ISnapShotUIOverLay* overlay);

    // Replaced by each TakeBrickGroupSnapshot, from the settings' override or else from the view.
    std::shared_ptr<StepCameraData> _referenceCameraData;
    // The box to fill the picture with; empty means the step's own projection.
    std::optional<Fitting> _fitting;
};

/// Pictures whatever the camera normally shows, from a pose of the caller's.
class CustomPositionScreenshotController final : public BrickGroupSnapshotController {
public:
    using BrickGroupSnapshotController::BrickGroupSnapshotController;

    // Set both before TakeCustomScreenshot: the camera callback reads them while the picture is
    // made.
    Vector3 CameraPosition;
    Quaternion CameraRotation;

    Ref<RenderTexture> TakeCustomScreenshot(RenderTexture* texture, Rect targetRect, OptionalSize targetTextureSize,
                                            bool undoExplosions, bool clearBackground);

private:
    void ApplyCustomConfig() override;
    void PositionCamera(Camera* camera) override;
};

} // namespace QudaPlatform
