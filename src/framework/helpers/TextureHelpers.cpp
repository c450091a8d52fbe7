/*
 * Loads, copies, trims and rescales textures, mostly by building a new texture from pixels held in
 * memory. Solid colours and material blits end in MakeOpaque, which drops alpha, while TrimImage
 * relies on FindOpaqueBox and CutOut for its cropping. CopyTexture and TrimImage can hand back
 * their argument, so a caller cannot assume that the result is a separate object.
 */
#include "framework/helpers/TextureHelpers.h"

#include "engine/graphics/Graphics.h"
#include "engine/storage/Files.h"
#include "framework/helpers/TextureExtensions.h"
#include "framework/logging/DivavEVELogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::Utils {
namespace {

// Takes the bitmap by value, so the alpha can be overwritten without touching the caller's pixels.
Ref<Texture2D> MakeOpaque(Bitmap bitmap) {
    for (Color32& pixel : bitmap.Pixels) pixel.a = 255;
    const auto texture = Make<Texture2D>(bitmap.Width, bitmap.Height, TextureFormat::RGB24);
    texture->SetPixels32(bitmap.Pixels);
    texture->Apply();
    return texture;
}

} // namespace

Ref<Texture2D> LoadTextureFromImage(const std::filesystem::path& imagePath) {
    const std::optional<Bitmap> bitmap = ImageCodec::Decode(Files::ReadBytes(imagePath));
    if (!bitmap) throw FormatException("'" + imagePath.string() + "' is not a picture.");
    const auto texture = Make<Texture2D>(*bitmap);
    texture->Name = imagePath.filename().string();
    return texture;
}

Ref<Texture2D> CopyTexture(Texture2D* src) {
    if (!Require(src).IsDestroyed()) return Make<Texture2D>(src->ToBitmap(), false, src->IsLinear());
    TavoLogger::LogDebug(DivavEVELogCategories::Utils,
                         "Can't clone texture with raw data and can't clone unreadable texture. This is bad.");
    return src;
}

Ref<Texture2D> CreateTextureForColor(Color color, int sizeX, int sizeY) {
    // Clamped before the product, because a negative side would turn into a huge unsigned count.
    const auto pixelCount = static_cast<std::size_t>(Math::Max(0, sizeX)) * Math::Max(0, sizeY);
    return MakeOpaque({sizeX, sizeY, std::vector(pixelCount, Color32(color))});
}

Ref<Texture2D> BlitTextures(Texture* texture, const Material* material) {
    const auto target = Make<RenderTexture>(RenderTextureDescription{.Size = Require(texture).Size()});
    Graphics::Blit(texture, *target, material);
    return MakeOpaque(target->ReadBitmap());
}

Ref<Texture2D> TrimImage(Texture2D* src) {
    const Bitmap bitmap = Require(src).ToBitmap();
    const std::optional<RectInt> box = FindOpaqueBox(bitmap);
    // A box that fills the whole picture is not among these cases: the source is then still
    // destroyed and an equal copy returned.
    if (!box || box->width == 1 || box->height == 1) return src;
    src->Destroy();
    return Make<Texture2D>(CutOut(bitmap, *box), false, src->IsLinear());
}

Ref<Sprite> CreateSpriteFromTexture(Texture* texture) { return Make<Sprite>(texture); }

Ref<Texture2D> ScaleTexture(const Texture2D* source, int targetWidth, int targetHeight) {
    const Texture2D& original = Require(source);
    const auto scaled = Make<Texture2D>(targetWidth, targetHeight, original.Format(), false, original.IsLinear());
    for (int y = 0; y < targetHeight; ++y) {
        for (int x = 0; x < targetWidth; ++x) {
            // Samples at x / width without a half-pixel shift: for a width of 4, u is 0, 0.25, 0.5
            // and 0.75, never 1.
            const Vector2 uv = Vector2Int{x, y}.ToVector2() / scaled->Size().ToVector2();
            scaled->SetPixel(x, y, original.GetPixelBilinear(uv.x, uv.y));
        }
    }
    // Comes after the last SetPixel, so that the finished pixels are what gets compressed.
    scaled->Compress();
    scaled->Apply();
    return scaled;
}

} // namespace QudaPlatform::Utils
