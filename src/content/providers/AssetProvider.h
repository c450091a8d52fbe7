#pragma once

#include <memory>
#include <string>

#include "content/assets/BundleAsset.h"
#include "content/assets/TextAsset.h"
#include "content/providers/BaseProvider.h"
#include "content/providers/Endpoints.h"

namespace QudaPlatform {

/// Makes the assets of the configuration, of manifests and of bundles. A method of `NONE` gives null.
class AssetProvider : public Object {
public:
    LoadMethod ConfigMethod;
    LoadMethod ResourcesMethod;
    WebBackend WebEnvironment;
    /// May be null.
    std::shared_ptr<ICacheManifest> Manifest;
    std::shared_ptr<BaseEndpoints> Endpoints;
    bool UseBrickRevisions;
    bool SaveToDisk;

    AssetProvider(LoadMethod configMethod, LoadMethod resourcesMethod, WebBackend webEnvironment,
                  std::shared_ptr<ICacheManifest> manifest, std::shared_ptr<BaseEndpoints> endpoints,
                  bool useBrickRevisions, Ref<IQudaWexaService> wexaService, bool saveToDisk);

    ServiceBackend BackendEnvironment() const { return Endpoints->ServiceEnvironment; }

    Ref<JsonAsset> ConfigurationAsset(const std::string& culture, const std::string& configurationJson,
                                      const std::string& configPath, LoadMethod overrideMethod) const;
    Ref<JsonAsset> BundleManifestAsset(const std::string& sku, const std::string& instructionId,
                                       const std::string& revision) const;
    Ref<Asset> BundleAsset(Type kind, const BundleDescription& description, bool useRevisions) const;

    template <class T>
    Ref<T> BundleAsset(const BundleDescription& description, bool useRevisions) const {
        return BundleAsset(TypeOf<T>(), description, useRevisions).template As<T>();
    }

    /// A provider whose options are the access-token service followed by `fields`.
    template <class Provider, class... Fields>
    Provider GetProvider(Fields... fields) const {
        return Provider(typename Provider::Options{{_wexaService}, std::move(fields)...});
    }

protected:
    /// The provider's asset, marked for the disk cache if this factory saves.
    template <class T>
    Ref<T> Request(BaseProvider&& provider, LoadMethod loadMethod) const {
        const Ref<Asset> asset = provider.GetAsset(loadMethod);
        if (asset) asset->WithSaveToDisk(SaveToDisk);
        return asset.template As<T>();
    }

    Ref<IQudaWexaService> _wexaService;
};

/// The model generator's factory, which can also fetch a brick-model file by itself.
class ModelGeneratorAssetProvider final : public AssetProvider {
public:
    ModelGeneratorAssetProvider(LoadMethod configMethod, LoadMethod resourcesMethod,
                                std::shared_ptr<ICacheManifest> manifest, std::shared_ptr<BaseEndpoints> endpoints,
                                bool useBrickRevisions, Ref<IQudaWexaService> wexaService);

    Ref<XmlAsset> ZemoraAsset(const std::string& url, LoadMethod loadMethod) const;
};

} // namespace QudaPlatform
