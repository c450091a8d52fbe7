/*
 * Resizes textures, and measures or cuts them by the box around their visible pixels. The
 * measuring functions copy the pixels to a bitmap and leave the search to FindOpaqueBox; each has
 * its own answer for a picture where nothing is found.
 */
#include "rendering/tools/Texture2DExtensions.h"

#include "framework/helpers/TextureExtensions.h"

namespace QudaPlatform::Texture2DExtensions {
namespace {

constexpr int KEPT_BORDER = 3;

} // namespace

bool HasAlpha(const Texture2D& tex) {
    return tex.Format() == TextureFormat::Alpha8 || tex.Format() == TextureFormat::RGBA32 ||
           tex.Format() == TextureFormat::Compressed;
}

Ref<Texture2D> ScaleTexture(const Texture2D& source, int targetWidth, int targetHeight) {
    const auto scaled = Make<Texture2D>(targetWidth, targetHeight, source.Format(), true, source.IsLinear());
    for (int y = 0; y < targetHeight; ++y)
        for (int x = 0; x < targetWidth; ++x)
            scaled->SetPixel(
                x, y,
                source.GetPixelBilinear(static_cast<float>(x) / targetWidth, static_cast<float>(y) / targetHeight));
    scaled->Apply();
    return scaled;
}

Vector4 GetPadding(const Texture2D& texture, int offset) {
    const Vector2 size = texture.Size().ToVector2();
    const std::optional<RectInt> visible = FindOpaqueBox(texture.ToBitmap());
    // The inverted box makes every margin full size: for an empty 64 by 32 picture it starts at
    // (64, 32) and ends at (0, 0), giving margins 64, 32, 64, 32.
    const Rect box = visible ? visible->ToRect() : Rect(size, -size);
    const Vector4 margins{box.x, box.y, size.x - box.XMax(), size.y - box.YMax()};
    // A margin smaller than the offset becomes 0, not negative.
    return Vector4::Max(margins - Vector4::One * offset, Vector4::Zero);
}

Ref<Texture2D> CreateCroppedTexture(const Texture2D& texture) {
    const Bitmap bitmap = texture.ToBitmap();
    const std::optional<RectInt> kept = FindOpaqueBox(bitmap, KEPT_BORDER);
    return kept ? Make<Texture2D>(CutOut(bitmap, *kept)) : nullptr;
}

Ref<Sprite> CreateSpriteAndBoundsData(Texture2D& texture, Vector4& imageInfo) {
    const Rect visible =
        FindOpaqueBox(texture.ToBitmap()).value_or(RectInt{texture.Width() / 2, texture.Height() / 2}).ToRect();
    // Measured from the middle: pixels 10 to 50 of a 100 wide texture have their centre at 30, so
    // the offset is -20.
    const Vector2 offset = visible.Center() - texture.Size().ToVector2() / 2;
    imageInfo = {offset.x, offset.y, visible.width, visible.height};
    return Make<Sprite>(texture, visible);
}

} // namespace QudaPlatform::Texture2DExtensions
