#pragma once

#include <array>

#include "rendering/SnapshotConfig.h"
#include "rendering/TRPCamera.h"
#include "snapshots/IImageService.h"

namespace QudaPlatform {

/// The base of the controllers, each of which takes one kind of picture with a render request that it reuses.
class SnapshotController : public Object {
public:
    using OptionalSize = IImageService::OptionalSize;

    SnapshotController(TRPCamera* hostCamera, Camera* camera) : Config(camera), HostCamera(hostCamera) {}

    /// The screen's size at the quality tier's resolution.
    static Vector2Int GetDefaultResolution();
    static BackgroundData GetClearBackgroundData(Color backgroundColor = Color::Clear);
    static std::array<Vector3, 8> GetBoxVertices(Vector3 min, Vector3 max);
    /// The orthographic size at which the box's projected diagonal spans the viewport. Leaves the camera at size 1.
    static float GetOrthographicGroupFittingSize(Camera& camera, const std::array<Vector3, 8>& vertices);

protected:
    /// An orthographic picture of the snapshot layers alone, from where `placeCamera` puts the camera.
    void ConfigureForSnapshotLayers(Action<Camera*> placeCamera, float paddingRatio);
    /// Into the texture, else into a new one of that size, else of the default size.
    void SetTarget(RenderTexture* texture, OptionalSize size);
    void EnableTransparencyFor(const SceneBrickList& bricks);
    /// Renders, and hands the picture over.
    Ref<RenderTexture> TakeScreenshot();
    /// Replaces a target texture that is missing or not of the target size.
    void RegenerateRenderTexture();
    /// Changes the picture's size while the camera is being placed.
    void ResizeTarget(Camera& camera, Vector2 size);

    SnapshotConfig Config;
    const Handle<TRPCamera> HostCamera;
};

} // namespace QudaPlatform
