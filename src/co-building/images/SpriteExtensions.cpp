/*
 * Copies a render texture into a new texture, trims it on request and wraps the result in a
 * sprite; padding counts only when trimming.
 */
#include "co-building/images/SpriteExtensions.h"

#include "framework/helpers/TextureExtensions.h"

namespace QudaPlatform::CoBuilding::SpriteExtensions {

Ref<Sprite> CreateSpriteFromRenderTexture(RenderTexture* texture, bool trimTransparent, int padding) {
    Ref<Texture2D> copy = ToTexture2D(texture);
    if (trimTransparent) copy = TrimTransparent(copy.Get(), padding);
    return Make<Sprite>(copy);
}

} // namespace QudaPlatform::CoBuilding::SpriteExtensions
