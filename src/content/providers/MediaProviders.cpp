/*
 * Turns the options of each provider into arguments for its loader, which does the actual loading.
 * Web, At, Offline and Shipped work the address or path into the arguments, and Saved goes around
 * them where a copy on disk is wanted. The providers differ in the routes they override and in how
 * they derive the path.
 */
#include "content/providers/MediaProviders.h"

#include "content/loading/NetworkUtils.h"
#include "content/providers/AssetAccessorUtils.h"
#include "engine/text/Format.h"

namespace QudaPlatform {

namespace {

// Works on a copy, so the caller's arguments keep their own setting.
AssetArgs Saved(AssetArgs args) {
    args.SaveToDisk = true;
    return args;
}

} // namespace

Ref<Asset> AudioProvider::LoadWebAsset(AssetArgs args) {
    return AudioLoader::LoadWebAsset(Web(args, _options.AbsPath));
}

Ref<Asset> NpsCardProvider::LoadWebAsset(AssetArgs args) {
    return TextureLoader::LoadWebAsset(Web(args, _options.AbsPath));
}

Ref<Asset> SavedTextureProvider::LoadWebAsset(AssetArgs args) {
    return TextureLoader::LoadWebAsset(Saved(Web(args, _options.AbsPath)));
}

Ref<Asset> FranchiseAssetProvider::LoadStreamingFileAsset(AssetArgs args) {
    return TextureLoader::LoadStreamingFileAsset(Saved(At(args, _options.AbsPath)));
}

Ref<Asset> SkuTextureProvider::LoadFileAsset(AssetArgs args) {
    // The offline folder is spelled "SKUs" and the shipped one "Skus". Where the file system minds
    // letter case these are two different folders, so keep each spelling.
    return TextureLoader::LoadFileAsset(Offline(args, Path("SKUs") / _options.SkuID / _options.AbsPath));
}

Ref<Asset> SkuTextureProvider::LoadStreamingFileAsset(AssetArgs args) {
    return TextureLoader::LoadStreamingFileAsset(Shipped(args, Path("Skus") / _options.SkuID / _options.AbsPath));
}

Ref<Asset> PathTextureAssetProvider::LoadStreamingFileAsset(AssetArgs args) {
    // Only the flag is added here; the base class still works out the product's folder.
    return SkuTextureProvider::LoadStreamingFileAsset(Saved(args));
}

Ref<Asset> BoxImageTextureProvider::LoadFileAsset(AssetArgs args) {
    // The width plays no part in the name, so one file serves every requested size.
    const std::string name = NetworkUtils::CleanUrl(_options.Url) + ".png";
    return TextureLoader::LoadFileAsset(Offline(args, Path("SKUs") / _options.SkuId / name));
}

Ref<Asset> BoxImageTextureProvider::LoadWebAsset(AssetArgs args) {
    TextMap queries{{"autocrop", "0"}};
    // A width of 0 or less sends no width at all, while 512 adds "width=512" beside "autocrop=0".
    if (_options.Width >= 1) queries["width"] = ToText(_options.Width);
    return TextureLoader::LoadWebAsset(Web(args, _options.Url, ResponseRequest::NONE, queries));
}

Ref<Asset> BoxImageTextureProvider::LoadStreamingFileAsset(AssetArgs args) {
    return TextureLoader::LoadStreamingFileAsset(At(args, _options.Url));
}

Ref<Asset> StoryAssetProvider::LoadFileAsset(AssetArgs) {
    throw NotSupportedException("Story pictures are not kept in files.");
}

Ref<Asset> StoryAssetProvider::LoadResourceAsset(AssetArgs) {
    throw NotSupportedException("Story pictures are not resources.");
}

Ref<Asset> StoryAssetProvider::LoadWebAsset(AssetArgs args) {
    const Vector2Int size = _options.StoryAssetImageResolution;
    const std::string url = AssetAccessorUtils::FixImageResolutionsInUrlParams(_options.AbsPath, size.x, size.y);
    // Web gets the address as it was given, and At the one that was rewritten for the wanted
    // resolution.
    return TextureLoader::LoadWebAsset(Saved(At(Web(args, _options.AbsPath), url)));
}

Ref<Asset> StoryAssetProvider::LoadStreamingFileAsset(AssetArgs args) {
    return TextureLoader::LoadStreamingFileAsset(Saved(At(args, _options.AbsPath)));
}

} // namespace QudaPlatform
