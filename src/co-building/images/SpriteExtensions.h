#pragma once

#include "engine/graphics/RenderTexture.h"
#include "engine/graphics/Sprite.h"

namespace QudaPlatform::CoBuilding::SpriteExtensions {

using namespace Engine;

/// A readable copy of the picture as a sprite, pivot at the centre; when trimming, cut down to what is visible plus
/// `padding` pixels (one transparent pixel when nothing is). The render texture is left as it is.
Ref<Sprite> CreateSpriteFromRenderTexture(RenderTexture* texture, bool trimTransparent, int padding);

} // namespace QudaPlatform::CoBuilding::SpriteExtensions
