#pragma once

#include <filesystem>

#include "engine/graphics/Sprite.h"
#include "engine/graphics/Texture.h"

namespace Engine {
class Material;
}

namespace QudaPlatform {

using namespace Engine;

namespace Utils {

/// Named after the file, and of the picture's own size. Throws when the file is missing or no picture.
Ref<Texture2D> LoadTextureFromImage(const std::filesystem::path& imagePath);
/// A 32-bit copy; the source itself when its pixels can no longer be read.
Ref<Texture2D> CopyTexture(Texture2D* src);
Ref<Texture2D> CreateTextureForColor(Color color, int sizeX, int sizeY);
/// The texture as the material draws it, without alpha.
Ref<Texture2D> BlitTextures(Texture* texture, const Material* material);
inline Ref<Texture2D> BlitTextureWithColor(Texture* texture, const Material* material) {
    return BlitTextures(texture, material);
}
/// Cuts away the transparent border and destroys the source, unless what is visible is at most one pixel wide or high.
Ref<Texture2D> TrimImage(Texture2D* src);
Ref<Sprite> CreateSpriteFromTexture(Texture* texture);
/// Samples bilinearly, and compresses the result.
Ref<Texture2D> ScaleTexture(const Texture2D* source, int targetWidth, int targetHeight);

} // namespace Utils
} // namespace QudaPlatform
