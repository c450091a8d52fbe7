/*
 * Loads pictures by download, from the disk cache or from built-in resources, and encodes them for
 * upload. A download is decoded to a Bitmap on a worker and parked in _decoded;
 * OnFinishedSuccessful then turns it into a texture, names it and compresses it where the size
 * allows. The _resource field remembers a texture that is shared, so that unloading releases it
 * without destroying it.
 */
#include "content/assets/TextureAsset.h"

#include <bit>

#include "cache/DataDiskCache.h"
#include "engine/async/Workers.h"
#include "engine/core/Limits.h"
#include "engine/graphics/Texture.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Resources.h"

namespace QudaPlatform {

namespace {

bool IsErrorTexture(const Texture2D* texture) { return texture == DataDiskCache::ErrorTexture(); }

bool CanCompress(const Texture2D& texture) {
    // With mipmaps each side must be a power of two, otherwise a multiple of four. A 12 by 20
    // picture passes without mipmaps but not with them; 8 by 16 passes either way.
    const auto fits = [&](unsigned side) {
        return texture.MipmapCount() > 1 ? std::has_single_bit(side) : side % 4 == 0;
    };
    return fits(texture.Width()) && fits(texture.Height()) && IsFitForCompression(texture);
}

} // namespace

TextureAsset::TextureAsset(AssetArgs args, Ref<Texture2D> texture)
    : Asset(std::move(args)), Texture(std::move(texture)) {}

Ref<TextureAsset> TextureAsset::FromResource(AssetArgs args) {
    const Ref<TextureAsset> asset = Make<TextureAsset>(args, Resources::Load<Texture2D>(args.FullUrl));
    asset->_resource = asset->Texture;
    asset->Status = EntityStatus::Complete;
    return asset;
}

void TextureAsset::UnloadResources() {
    if (!Texture) return;
    if (Texture != _resource) Texture->DestroyImmediate();
    Texture = nullptr;
    MarkUnloaded();
}

void TextureAsset::LoadTextureFromCache(bool compressTexture) {
    Texture = DataDiskCache::Instance().LoadTexture(Args.FullUrl, compressTexture);
    // The error texture is shared with other users, so it is recorded as a resource to survive
    // UnloadResources.
    if (IsErrorTexture(Texture)) _resource = Texture;
}

Texture2D* TextureAsset::GetTextureCheckCache() {
    // Asking Exists first keeps a miss null instead of storing the error texture.
    if (!Texture && DataDiskCache::Instance().Exists(Args.FullUrl)) LoadTextureFromCache(true);
    return Texture;
}

std::size_t TextureAsset::LargestBody() const { return Limits::LARGEST_PICTURE; }

Task<> TextureAsset::Transfer() {
    // Held locally because WebRequest may change during either wait; a picture decoded for a
    // replaced request is discarded.
    const Ref<Engine::WebRequest> request = WebRequest;
    _decoded = nullptr;
    co_await request->Send();
    if (!request->Response().IsSuccess()) co_return;

    std::optional<Bitmap> picture =
        co_await RunOnWorker([file = request->Response().Body] { return ImageCodec::Decode(file); });
    // A file that does not decode leaves _decoded null, which OnFinishedSuccessful reports as a
    // wrong asset unless cached data can stand in.
    if (picture && request == WebRequest) _decoded = std::make_shared<Bitmap>(std::move(*picture));
}

Ref<Texture2D> TextureAsset::TakeReceivedTexture() {
    // The exchange frees the bitmap once the texture is made and prevents its reuse by a later
    // attempt.
    if (const std::shared_ptr<Bitmap> picture = std::exchange(_decoded, nullptr)) return Make<Texture2D>(*picture);
    if (!HasCachedData) return nullptr;
    const Ref<Texture2D> cached = DataDiskCache::Instance().LoadTexture(OriginalURL, true);
    // The error texture becomes null so that a cache miss fails the load instead of passing as a
    // picture.
    return IsErrorTexture(cached) ? nullptr : cached;
}

bool TextureAsset::OnFinishedSuccessful() {
    Texture = TakeReceivedTexture();
    if (!Texture) return ReportWrongAsset("Can't load required data from TextureAsset with ID " + Args.ID);

    Texture->Name = Args.FullUrl + "_" + Args.ID;
    if (!Args.IgnoreCompression && CanCompress(*Texture)) Texture->Compress();
    return true;
}

Bytes TextureAsset::GetPostData() { return Texture->EncodeToPng(); }

Bytes TextureAsset::EncodeToTGA() const {
    constexpr int HEADER_SIZE = 18;
    constexpr std::uint8_t UNCOMPRESSED_TRUE_COLOUR = 2;
    constexpr std::uint8_t BITS_PER_PIXEL = 24;

    Bytes file(HEADER_SIZE);
    file[2] = UNCOMPRESSED_TRUE_COLOUR;
    // Each side is written low byte first: a width of 300 puts 44 in byte 12 and 1 in byte 13.
    // Sides above 65535 do not fit.
    for (const auto& [offset, side] : {std::pair{12, Texture->Width()}, std::pair{14, Texture->Height()}}) {
        file[offset] = static_cast<std::uint8_t>(side);
        file[offset + 1] = static_cast<std::uint8_t>(side >> 8);
    }
    file[16] = BITS_PER_PIXEL;
    // Pixels are stored blue, green, red, and alpha is dropped. A 2 by 2 picture gives 18 + 4 * 3
    // = 30 bytes.
    for (const Color32 pixel : Texture->GetPixels32()) file.insert(file.end(), {pixel.b, pixel.g, pixel.r});
    return file;
}

} // namespace QudaPlatform
