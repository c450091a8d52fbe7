#pragma once

#include "engine/graphics/Camera.h"
#include "engine/ui/Image.h"

namespace QudaPlatform {

using namespace Engine;

/// Shows the particle effect on its object in an image of the interface, through a camera and a texture of its own.
class UIParticleRenderer final : public Component {
public:
    Handle<RawImage> TargetRawImage;
    Handle<Camera> RenderCamera;

    /// Keeps the texture as large as the image is on screen, and says whether it made a new one. An image without
    /// area gets none, and its camera rests.
    bool RefreshRenderTexture();
    void CleanupRenderTexture();

private:
    void OnEnable() override { RefreshRenderTexture(); }
    void OnFirstFrame() override;
    void OnUpdate() override { RefreshRenderTexture(); }
    void OnDisable() override { CleanupRenderTexture(); }
    void Connect();

    Ref<RenderTexture> _renderTexture;
};

} // namespace QudaPlatform
