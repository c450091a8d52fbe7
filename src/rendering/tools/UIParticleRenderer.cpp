/*
 * Keeps a render texture matched to the on-screen size of an image and hands it to both the image
 * and the camera that draws into it. The check runs on enabling and on each update, so a resized
 * image gets a new texture without any notice from outside; disabling releases it.
 */
#include "rendering/tools/UIParticleRenderer.h"

#include "framework/helpers/UiHelpers.h"
#include "scene/RenderConstants.h"

namespace QudaPlatform {

void UIParticleRenderer::OnFirstFrame() {
    GetSceneObject()->SetLayer(RenderConstants::UI_PARTICLE_LAYER);
    RenderCamera->CullingMask = RenderConstants::UI_PARTICLE_LAYER.Bit();
}

bool UIParticleRenderer::RefreshRenderTexture() {
    if (!TargetRawImage) return false;
    const Rect area = GetScreenSpaceRect(TargetRawImage->GetRectTransform());
    // Fractions are cut off, so an image less than one pixel wide or high counts as having no
    // area.
    const Vector2Int size{Math::TruncateToInt(area.width), Math::TruncateToInt(area.height)};
    if (_renderTexture && _renderTexture->Size() != size) CleanupRenderTexture();

    const bool isNew = !_renderTexture && size.x > 0 && size.y > 0;
    if (isNew) {
        _renderTexture = Make<RenderTexture>(size.x, size.y);
        _renderTexture->Name = "UIParticleRenderer";
    }
    Connect();
    return isNew;
}

void UIParticleRenderer::CleanupRenderTexture() {
    if (!_renderTexture) return;
    // The field is emptied first, so that Connect then takes the destroyed texture away from image
    // and camera.
    std::exchange(_renderTexture, nullptr)->Destroy();
    Connect();
}

void UIParticleRenderer::Connect() {
    if (TargetRawImage) TargetRawImage->SetTexture(_renderTexture);
    if (!RenderCamera) return;
    RenderCamera->TargetTexture = _renderTexture;
    // Without a texture it would draw over the whole screen.
    RenderCamera->SetEnabled(_renderTexture != nullptr);
}

} // namespace QudaPlatform
