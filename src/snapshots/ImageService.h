/*
 * Declares the service that takes pictures of bricks, views, steps and sub-builds and hands each
 * request to a controller. The cameras are borrowed through handles, while the controllers are
 * made in the constructor and held by the service. Between calls the service itself carries one
 * setting, the extra rotation, which a caller stores first and the next brick or group picture
 * takes out. Pictures of views, steps and sub-builds are group pictures underneath, so they follow
 * the same rule.
 */
#pragma once

#include "snapshots/IImageService.h"

namespace QudaPlatform {

// Names are enough for the members below, so code that includes this header does not depend on the
// controllers' headers.
class AlignmentElementsScreenshotController;
class BrickGroupBatchSnapshotController;
class BrickGroupSnapshotController;
class ConflictingElementsScreenshotController;
class CustomPositionScreenshotController;
class SingleBrickSnapshotController;

/// Borrows a scene camera for each picture, and has a controller for each kind of picture.
class ImageService : public Object, public virtual IImageService {
public:
    ImageService(TRPCamera* hostCamera, IExplosionsManager* explosionsService);
    /// Only batches use more than the first manager.
    ImageService(TRPCamera* hostCamera, const std::vector<Handle<IExplosionsManager>>& explosionManagers);

    /// Degrees about the camera's up and right axes, for the next picture of a brick, a group or a view.
    void SetExtraRotation(Vector2 degrees) { _extraRotation = degrees; }
    /// Reading it resets it.
    Vector2 ExtraRotation() { return std::exchange(_extraRotation, {}); }
    // Hands out the service's own controller, so a field changed through it also affects the
    // service's brick pictures. The return type is qualified because the method's name hides the
    // class's name in this scope.
    QudaPlatform::SingleBrickSnapshotController* SingleBrickSnapshotController() const {
        return _singleBrickSnapshotController;
    }
    // Static, as the choice rests on the step alone.
    static ViewInfo* SelectViewForStep(const BiStep* biStep);

    /// The given bricks in place of the view's own.
    Ref<RenderTexture> GetBrickGroupSnapshot(const SceneBrickList& bricks, ViewInfo* selectedView,
                                             RenderTexture* texture, const SnapshotSettings& settings);

    // Null after Cleanup(), while HostCamera() still answers.
    Camera* ReferenceCamera() const override { return _referenceCamera; }
    TRPCamera* HostCamera() const override { return _hostCamera; }
    // If the pointer is not null, it receives the ortho size that the picture used.
    Ref<RenderTexture> GetBrickSnapshot(SceneBrick* brick, RenderTexture* texture = nullptr,
                                        OptionalSize targetTextureSize = {}, float* orthoSize = nullptr) override;
    // The size has no default, which keeps a call with three arguments from being ambiguous
    // between the two overloads.
    Ref<RenderTexture> GetBrickSnapshot(SceneBrick* brick, RenderTexture* texture, OptionalSize targetTextureSize,
                                        float fixedOrthoSize) override;
    Ref<RenderTexture> GetViewInfoSnapshot(ViewInfo* selectedView, RenderTexture* texture,
                                           SnapshotSettings snapshotSettings) override;
    // Takes the step's CurrentView, which need not be the one that SelectViewForStep would choose.
    Ref<RenderTexture> GetStepSnapshot(BiStep* biStep, RenderTexture* texture,
                                       SnapshotSettings snapshotSettings) override;
    Ref<RenderTexture> GetSubBuildSnapshot(ISubBuildInfo* subBuildInfo, RenderTexture* texture,
                                           SnapshotSettings snapshotSettings) override;
    MeasuredSnapshot GetConflictingElementSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                   float inverseRootCanvasScale,
                                                   OptionalSize targetTextureSize = {}) override;
    MeasuredSnapshot GetAlignmentElementSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                 float inverseRootCanvasScale,
                                                 OptionalSize targetTextureSize = {}) override;
    // The pose comes from the arguments alone, and a pending extra rotation is not used up.
    Ref<RenderTexture> GetCustomCameraTransformSnapshot(RenderTexture* texture, Rect targetRect, Vector3 cameraPosition,
                                                        Quaternion cameraRotation,
                                                        OptionalSize targetTextureSize = {}) override;
    BrickGroupBatchSnapshotResult GetBrickGroupBatchSnapshot(const BatchBrickEntries& bricks,
                                                             std::optional<float> maximumOrthoSize = {},
                                                             bool rebuildBounds = true,
                                                             RenderTexture* texture = nullptr) override;
    /// The controllers keep their camera, so later pictures still render.
    void Cleanup() override { _referenceCamera = nullptr; }

private:
    // Holds for one picture: ExtraRotation() puts the default vector back as it reads.
    Vector2 _extraRotation;
    Handle<TRPCamera> _hostCamera;
    // Read from the host camera once, in the constructor.
    Handle<Camera> _referenceCamera;
    // The same controllers serve picture after picture, so a field written for one may still be
    // set at the next.
    Ref<QudaPlatform::SingleBrickSnapshotController> _singleBrickSnapshotController;
    Ref<BrickGroupSnapshotController> _brickGroupSnapshotController;
    Ref<ConflictingElementsScreenshotController> _conflictingElementsScreenshotController;
    Ref<AlignmentElementsScreenshotController> _alignmentElementsScreenshotController;
    Ref<CustomPositionScreenshotController> _customCameraTransformScreenshotController;
    Ref<BrickGroupBatchSnapshotController> _brickGroupBatchScreenshotController;
};

} // namespace QudaPlatform
