#pragma once

#include <memory>
#include <string>

#include "content/assets/BundleAsset.h"
#include "content/providers/BaseProvider.h"
#include "content/providers/Endpoints.h"

namespace QudaPlatform {

/// Makes bundle assets of one kind.
class BundleLoader : public BaseProvider {
public:
    explicit BundleLoader(Type kind) : _kind(kind) {}

    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;

protected:
    Type _kind;

private:
    Ref<Asset> MakeAsset(AssetArgs args, Ref<Bundle> bundle) const;
};

struct BundleAssetProviderOptions : BaseProviderOptions {
    BundleDescription Description;
    std::shared_ptr<ICacheManifest> Manifest;
    const BaseEndpoints* Endpoints = nullptr;
    bool UseRevisions = false;
};

/// Finds a bundle by its id and revision.
class BundleAssetProvider final : public BundleLoader {
public:
    BundleAssetProvider(Type kind, BundleAssetProviderOptions options)
        : BundleLoader(kind), _options(std::move(options)) {}

    /// Null for a kind that is not served; throws `NotSupportedException` for a method that the kind lacks.
    Ref<Asset> GetAsset(LoadMethod loadMethod) override;

private:
    Ref<Asset> LoadFromWeb(const std::string& url);

    BundleAssetProviderOptions _options;
};

struct BundleManifestProviderOptions : BaseProviderOptions {
    std::string Sku;
    std::string InstructionId;
    std::string Revision;
    const BaseEndpoints* Endpoints = nullptr;
};

class BundleManifestProvider final : public ContentProvider<JsonLoader, BundleManifestProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadWebAsset(AssetArgs args) override;
};

} // namespace QudaPlatform
