#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <vector>

namespace Engine {

class Camera;
class RenderPipeline;

/// The settings that a pipeline is made from.
class RenderPipelineAsset : public Object {
public:
    virtual Ref<RenderPipeline> CreatePipeline() = 0;
};

/// Turns cameras into pictures. While no asset is set, a built-in one draws every material's default pass.
class RenderPipeline : public Object {
public:
    static RenderPipelineAsset* Asset();
    /// Destroys the present pipeline and frees the pooled textures. Null goes back to the built-in pipeline.
    static void SetAsset(Ref<RenderPipelineAsset> asset);
    /// The asset's pipeline, made on first use; null without an asset.
    static RenderPipeline* Current();

    /// Draws the cameras in this order, and leaves the drawing state as it was. Throws when called from inside itself.
    static void RenderCameras(const std::vector<Camera*>& cameras);

    /// Every pipeline raises these. `CameraStarted` comes before the camera is culled.
    static Event<>& RenderingStarted();
    static Event<>& RenderingEnded();
    static Event<Camera*>& CameraStarted();
    static Event<Camera*>& CameraEnded();

    /// Sets "_MainLightDirection", which points at the light, and the linear "_MainLightColor".
    static void PublishMainLight(Vector3 direction, Color color);
    /// Fills what is still at the farthest depth in the active target.
    static void DrawSkybox(const Camera& camera);

protected:
    virtual void Render(const std::vector<Camera*>& cameras) = 0;
};

} // namespace Engine
