/*
 * Cuts textures down to their visible pixels, copies them and writes them as PNG or TGA. The work
 * is done on a Bitmap in memory: the pixels are read out, FindOpaqueBox finds the visible area,
 * CopyArea moves it into a new transparent bitmap, and Replace destroys the old texture and builds
 * the new one. The pixels therefore have to be read before Replace is called.
 */
#include "framework/helpers/TextureExtensions.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/graphics/Graphics.h"
#include "engine/storage/Files.h"

namespace QudaPlatform {
namespace {

constexpr int BLOCK = 4;

/// Where a window of whole blocks lies along one side of a picture, and where its pixels go in the result.
struct Window {
    int Start;
    int Length;
    int OutputLength;

    // Rounds the box up to whole blocks, centres the window on it and then shifts it back inside
    // the picture. A box of 6 pixels at 5 in a picture of 16 gives a window of 8 starting at 4.
    // The same box at 10 would start at 9 and is moved to 8.
    Window(int boxStart, int boxLength, int pictureLength) {
        OutputLength = (boxLength + BLOCK - 1) / BLOCK * BLOCK;
        Start = Math::Max(0, Math::Min(boxStart - (OutputLength - boxLength) / 2, pictureLength - OutputLength));
        // Rounding up can exceed the picture: one of 6 pixels may need an output of 8, but only 6
        // can be copied.
        Length = Math::Min(OutputLength, pictureLength);
    }
    // Splits the missing pixels over both edges, so 6 copied pixels in an output of 8 begin at 1.
    int OutputStart() const { return (OutputLength - Length) / 2; }
};

Bitmap Transparent(int width, int height) {
    return {width, height, std::vector<Color32>(static_cast<std::size_t>(width) * height)};
}

// Checks no bounds: callers must pass an area inside the source that also fits the destination at
// `place`.
void CopyArea(const Bitmap& source, RectInt area, Bitmap& destination, Vector2Int place) {
    for (std::ptrdiff_t row = 0; row < area.height; ++row)
        std::copy_n(source.Pixels.begin() + (area.y + row) * source.Width + area.x, area.width,
                    destination.Pixels.begin() + (place.y + row) * destination.Width + place.x);
}

Ref<Texture2D> Replace(Texture2D& texture, const Bitmap& bitmap) {
    // Read before the texture is destroyed, because the new one has to keep the same colour space.
    const bool isLinear = texture.IsLinear();
    texture.DestroyImmediate();
    return Make<Texture2D>(bitmap, false, isLinear);
}

void SaveBitmap(const Bitmap& bitmap, const std::filesystem::path& filePath) {
    Files::WriteBytes(filePath, ImageCodec::EncodePng(bitmap));
    Log::Info("Saved RenderTexture to: " + filePath.string());
}

} // namespace

std::optional<RectInt> FindOpaqueBox(const Bitmap& bitmap, int padding) {
    // Starts inverted, so that the first visible pixel sets every bound, and a `max.x` still at -1
    // means that none was found.
    Vector2Int min{bitmap.Width, bitmap.Height};
    Vector2Int max{-1, -1};
    const Color32* pixel = bitmap.Pixels.data();
    for (int y = 0; y < bitmap.Height; ++y) {
        for (int x = 0; x < bitmap.Width; ++x, ++pixel) {
            if (pixel->a == 0) continue;
            min = {Math::Min(min.x, x), Math::Min(min.y, y)};
            // Rows are visited in ascending order, so the current one is already the largest.
            max = {Math::Max(max.x, x), y};
        }
    }
    if (max.x < 0) return std::nullopt;
    // Negative padding counts as 0. For visible columns 3 to 5 of 10, a padding of 2 gives 1 to 7,
    // so a width of 7.
    padding = Math::Max(0, padding);
    min = {Math::Max(0, min.x - padding), Math::Max(0, min.y - padding)};
    max = {Math::Min(bitmap.Width - 1, max.x + padding), Math::Min(bitmap.Height - 1, max.y + padding)};
    return RectInt{min.x, min.y, max.x - min.x + 1, max.y - min.y + 1};
}

Bitmap CutOut(const Bitmap& bitmap, RectInt area) {
    // An empty area passes, but negative sides are refused before they reach the allocation and
    // the copy.
    if (area.x < 0 || area.y < 0 || area.width < 0 || area.height < 0 || area.XMax() > bitmap.Width ||
        area.YMax() > bitmap.Height)
        throw ArgumentOutOfRangeException("The area does not lie inside the picture.");
    Bitmap cut = Transparent(area.width, area.height);
    CopyArea(bitmap, area, cut, {});
    return cut;
}

Ref<Texture2D> TrimTransparent(Texture2D* texture, int padding) {
    if (!texture) return nullptr;
    const Bitmap bitmap = texture->ToBitmap();
    const std::optional<RectInt> box = FindOpaqueBox(bitmap, padding);
    // A missing box never equals the full picture, so a fully transparent texture goes on to be
    // replaced.
    if (box == RectInt{0, 0, bitmap.Width, bitmap.Height}) return texture;
    return Replace(*texture, box ? CutOut(bitmap, *box) : Transparent(1, 1));
}

Ref<RenderTexture> TrimTransparent(RenderTexture* renderTexture, int padding) {
    if (!renderTexture) return nullptr;
    const Ref<Texture2D> whole = ToTexture2D(renderTexture);
    const Ref<Texture2D> trimmed = TrimTransparent(whole.Get(), padding);
    if (trimmed.Get() == whole.Get()) return renderTexture;
    const auto result =
        Make<RenderTexture>(trimmed->Width(), trimmed->Height(), 0, TextureFormat::RGBA32, trimmed->IsLinear());
    Graphics::Blit(trimmed, *result);
    renderTexture->DestroyImmediate();
    return result;
}

Ref<Texture2D> TrimTransparentToMultipleOf4(Texture2D* texture, int padding) {
    if (!texture) return nullptr;
    const Bitmap bitmap = texture->ToBitmap();
    const std::optional<RectInt> box = FindOpaqueBox(bitmap, padding);
    // One whole block instead of a single pixel, so that both sides stay multiples of 4.
    if (!box) return Replace(*texture, Transparent(BLOCK, BLOCK));

    const Window columns(box->x, box->width, bitmap.Width);
    const Window rows(box->y, box->height, bitmap.Height);
    if (columns.OutputLength == bitmap.Width && rows.OutputLength == bitmap.Height) return texture;
    Bitmap result = Transparent(columns.OutputLength, rows.OutputLength);
    CopyArea(bitmap, {columns.Start, rows.Start, columns.Length, rows.Length}, result,
             {columns.OutputStart(), rows.OutputStart()});
    return Replace(*texture, result);
}

Ref<Texture2D> RecreateWithoutMipmaps(const Texture2D* texture) {
    const Texture2D& source = Require(texture);
    const auto copy = Make<Texture2D>(source.ToBitmap(), false, source.IsLinear());
    // The constructor is given only pixels and colour space, so the sampling settings are carried
    // over by hand.
    copy->Filter = source.Filter;
    copy->WrapU = source.WrapU;
    copy->WrapV = source.WrapV;
    return copy;
}

Ref<Texture2D> CropTexture(Texture* texture) {
    // In the texture's own colour space, so that the bytes come back as they went in.
    const auto target =
        RenderTexture::GetTemporary({.Size = Require(texture).Size(), .IsLinear = Require(texture).IsLinear()});
    Graphics::Blit(texture, *target);
    // Has to come before the release, since a temporary target may be reused afterwards.
    const Ref<Texture2D> copy = ToTexture2D(target);
    RenderTexture::ReleaseTemporary(target);
    return copy;
}

Ref<Texture2D> ToTexture2D(RenderTexture* renderTexture) {
    RenderTexture& source = Require(renderTexture);
    return Make<Texture2D>(source.ReadBitmap(), false, source.IsLinear());
}

void SaveAsPNG(const Texture2D* texture2D, const std::filesystem::path& filePath) {
    SaveBitmap(Require(texture2D).ToBitmap(), filePath);
}

void SaveAsPNG(RenderTexture* renderTexture, const std::filesystem::path& filePath) {
    SaveBitmap(Require(renderTexture).ReadBitmap(), filePath);
}

void SaveAsPNGTrimmed(RenderTexture* renderTexture, const std::filesystem::path& filePath, int padding) {
    const Bitmap bitmap = Require(renderTexture).ReadBitmap();
    const std::optional<RectInt> box = FindOpaqueBox(bitmap, padding);
    SaveBitmap(box ? CutOut(bitmap, *box) : bitmap, filePath);
}

Bytes GetTGABytes(const Texture2D* texture) {
    constexpr std::size_t HEADER_SIZE = 18;
    constexpr std::uint8_t UNCOMPRESSED_TRUE_COLOR = 2;
    constexpr std::uint8_t BITS_PER_PIXEL = 24;
    const Bitmap bitmap = Require(texture).ToBitmap();
    Bytes bytes(HEADER_SIZE);
    bytes[2] = UNCOMPRESSED_TRUE_COLOR;
    // Sizes are stored low byte first: a width of 300 becomes 44 and 1. Two bytes hold at most
    // 65535.
    bytes[12] = static_cast<std::uint8_t>(bitmap.Width);
    bytes[13] = static_cast<std::uint8_t>(bitmap.Width >> 8);
    bytes[14] = static_cast<std::uint8_t>(bitmap.Height);
    bytes[15] = static_cast<std::uint8_t>(bitmap.Height >> 8);
    bytes[16] = BITS_PER_PIXEL;
    bytes.reserve(HEADER_SIZE + bitmap.Pixels.size() * 3);
    // The format wants blue, green, red, and alpha is dropped. A 2 by 2 picture takes 18 + 12 = 30
    // bytes.
    for (const Color32 pixel : bitmap.Pixels) bytes.insert(bytes.end(), {pixel.b, pixel.g, pixel.r});
    return bytes;
}

void SaveAsTGA(const Texture2D* texture, const std::filesystem::path& filePath) {
    Files::WriteBytes(filePath, GetTGABytes(texture));
}

} // namespace QudaPlatform
