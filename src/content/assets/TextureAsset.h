#pragma once

#include <memory>

#include "content/entities/Asset.h"

namespace Engine {
class Texture2D;
struct Bitmap;
} // namespace Engine

namespace QudaPlatform {

/// A picture. Unloading destroys its texture, unless that is a shared resource.
class TextureAsset final : public Asset {
public:
    enum class UploadFormat { PNG, TGA };

    Ref<Texture2D> Texture;

    explicit TextureAsset(AssetArgs args, Ref<Texture2D> texture = nullptr);
    /// A complete asset around a texture resource, which may be missing.
    static Ref<TextureAsset> FromResource(AssetArgs args);

    void UnloadResources() override;
    void ForceTexture(Ref<Texture2D> texture) { Texture = std::move(texture); }
    /// Looks `FullUrl` up as it stands; a miss gives the shared error texture.
    void LoadTextureFromCache(bool compressTexture);
    /// The texture, taken from the disk cache if need be; null when it is not there either.
    Texture2D* GetTextureCheckCache();
    Bytes EncodeToTGA() const;

private:
    Task<> Transfer() override;
    bool OnFinishedSuccessful() override;
    Bytes GetPostData() override;
    bool SupportsUpload() const override { return true; }
    std::size_t LargestBody() const override;
    Ref<Texture2D> TakeReceivedTexture();

    std::shared_ptr<Bitmap> _decoded;
    Handle<Texture2D> _resource;
};

} // namespace QudaPlatform
