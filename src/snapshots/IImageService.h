#pragma once

#include "engine/graphics/RenderTexture.h"
#include "snapshots/SnapshotSettings.h"
#include "snapshots/batch/BatchBrickEntry.h"

namespace Engine {
class Camera;
}

namespace QudaPlatform {

class TRPCamera;

/// A picture, and a measure of how it was framed.
using MeasuredSnapshot = std::pair<Ref<RenderTexture>, float>;

/// Takes offscreen pictures of scene bricks, hidden ones too, and leaves the scene as it was.
///
/// A picture belongs to the caller. A texture that is passed in is drawn into if it has the size needed, and is
/// destroyed otherwise, so use the one that comes back. With neither a texture nor a size it is as large as the screen.
class IImageService {
public:
    using OptionalSize = std::optional<Vector2Int>;

    virtual ~IImageService() = default;

    virtual Camera* ReferenceCamera() const = 0;
    virtual TRPCamera* HostCamera() const = 0;

    /// The brick in its catalogue pose. `orthoSize`, when given, receives the orthographic size that was used.
    virtual Ref<RenderTexture> GetBrickSnapshot(SceneBrick* brick, RenderTexture* texture = nullptr,
                                                OptionalSize targetTextureSize = {}, float* orthoSize = nullptr) = 0;
    /// The same over a given extent of the world, which then also holds for all later pictures of single bricks.
    virtual Ref<RenderTexture> GetBrickSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                OptionalSize targetTextureSize, float fixedOrthoSize) = 0;

    /// The active bricks of a view, from its camera.
    virtual Ref<RenderTexture> GetViewInfoSnapshot(ViewInfo* selectedView, RenderTexture* texture,
                                                   SnapshotSettings snapshotSettings) = 0;
    /// The step's current view; with outlines, its new bricks are marked.
    virtual Ref<RenderTexture> GetStepSnapshot(BiStep* biStep, RenderTexture* texture,
                                               SnapshotSettings snapshotSettings) = 0;
    /// The sub-build as its last step leaves it.
    virtual Ref<RenderTexture> GetSubBuildSnapshot(ISubBuildInfo* subBuildInfo, RenderTexture* texture,
                                                   SnapshotSettings snapshotSettings) = 0;

    /// From above, in a texture whose height follows the brick's shape; with the orthographic size.
    virtual MeasuredSnapshot GetConflictingElementSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                           float inverseRootCanvasScale,
                                                           OptionalSize targetTextureSize = {}) = 0;
    /// From the front, stretched over the whole texture; with the brick's height over its width.
    virtual MeasuredSnapshot GetAlignmentElementSnapshot(SceneBrick* brick, RenderTexture* texture,
                                                         float inverseRootCanvasScale,
                                                         OptionalSize targetTextureSize = {}) = 0;
    /// What the camera normally shows, from another pose, into a part of the texture given from 0 to 1.
    virtual Ref<RenderTexture> GetCustomCameraTransformSnapshot(RenderTexture* texture, Rect targetRect,
                                                                Vector3 cameraPosition, Quaternion cameraRotation,
                                                                OptionalSize targetTextureSize = {}) = 0;

    /// All entries side by side at one scale, in one render, into a texture that the next batch draws over. Given a
    /// texture, it draws into that instead, as a picture of the caller's own (a new one where that is not of the size).
    virtual BrickGroupBatchSnapshotResult GetBrickGroupBatchSnapshot(const BatchBrickEntries& bricks,
                                                                     std::optional<float> maximumOrthoSize = {},
                                                                     bool rebuildBounds = true,
                                                                     RenderTexture* texture = nullptr) = 0;

    virtual void Cleanup() = 0;
};

} // namespace QudaPlatform
