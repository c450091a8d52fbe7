#pragma once

#include <string>

#include "content/providers/BaseProvider.h"
#include "engine/math/Vector.h"

// Where each picture and sound lies. A route that a provider leaves to its loader finds nothing.

namespace QudaPlatform {

struct MediaOptions : BaseProviderOptions {
    /// An address, or a name inside the product's folder.
    std::string AbsPath;
    std::string SkuID;
};

struct BoxImageTextureProviderOptions : BaseProviderOptions {
    std::string Url;
    std::string SkuId;
    /// 0 leaves the width to the image service.
    int Width = 0;
};

struct StoryAssetProviderOptions : BaseProviderOptions {
    std::string AbsPath;
    std::string SkuID;
    Vector2Int StoryAssetImageResolution{1600, 900};
};

class AudioProvider final : public ContentProvider<AudioLoader, MediaOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override;
};

/// A survey card, which is cached only if the factory says so.
class NpsCardProvider final : public ContentProvider<TextureLoader, MediaOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override;
};

/// A picture from the web that is always cached, because screens look for it there.
class SavedTextureProvider : public ContentProvider<TextureLoader, MediaOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override;
};

using ChoiceMomentTextureProvider = SavedTextureProvider;

/// A theme's picture.
class FranchiseAssetProvider final : public SavedTextureProvider {
public:
    using SavedTextureProvider::SavedTextureProvider;

    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// A picture that may also lie in the product's folder.
class SkuTextureProvider : public SavedTextureProvider {
public:
    using SavedTextureProvider::SavedTextureProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

using PathVideoTextureAssetProvider = SkuTextureProvider;

/// A path's cover, which is cached even when it ships with the app.
class PathTextureAssetProvider final : public SkuTextureProvider {
public:
    using SkuTextureProvider::SkuTextureProvider;

    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class BoxImageTextureProvider final : public ContentProvider<TextureLoader, BoxImageTextureProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// A story's picture, in the size of the screen. Files and resources throw `NotSupportedException`.
class StoryAssetProvider final : public ContentProvider<TextureLoader, StoryAssetProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

} // namespace QudaPlatform
