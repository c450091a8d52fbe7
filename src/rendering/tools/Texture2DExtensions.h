#pragma once

#include "engine/graphics/Sprite.h"

namespace QudaPlatform::Texture2DExtensions {

using namespace Engine;

/// By its format, whatever its pixels are.
bool HasAlpha(const Texture2D& tex);
/// With mipmaps. Each pixel is sampled at its lower left corner.
Ref<Texture2D> ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight);
/// The transparent margins (left, bottom, right, top), each less `offset`. An empty picture is all margin.
Vector4 GetPadding(const Texture2D& texture, int offset);
/// Keeps three pixels of the transparent border; null when nothing is visible.
Ref<Texture2D> CreateCroppedTexture(const Texture2D& texture);
/// A sprite of what is visible. `imageInfo` is its centre's offset from the texture's, then its size.
Ref<Sprite> CreateSpriteAndBoundsData(Texture2D& texture, Vector4& imageInfo);

} // namespace QudaPlatform::Texture2DExtensions
