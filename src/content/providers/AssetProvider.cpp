/*
 * Turns requests for configurations, manifests, bundles and brick-model files into assets. Each
 * factory method builds a short-lived provider from its arguments and the shared services, then
 * asks it for an asset by a load method. The providers here differ in how they form the path or
 * address for each source, and leave the loading to their loader base. All but the bundles go
 * through `Request`, which also passes on the disk-cache setting.
 */
#include "content/providers/AssetProvider.h"

#include "content/device/TavoApplication.h"
#include "content/providers/BundleProviders.h"
#include "engine/storage/Folders.h"
#include "framework/helpers/TextHelpers.h"

namespace QudaPlatform {

namespace {

// `GetProvider` fills these fields by position, after the base's access-token service. Their order
// must match the arguments in `ConfigurationAsset`; swapping two of the strings would still
// compile and send each to the wrong place.
struct ConfigurationProviderOptions : BaseProviderOptions {
    std::string Culture;
    /// Stands in for the web's answer when it is not empty.
    std::string ConfigJson;
    std::string ConfigPath;
    LoadMethod OverrideMethod;
    WebBackend BackendEnvironment;
    // Borrowed from the factory's shared pointer. That is enough because the provider is a
    // temporary that ends with the request.
    const BaseEndpoints* EndPoints;
};

/// Finds the configuration document of a web backend.
class ConfigurationProvider final : public ContentProvider<JsonLoader, ConfigurationProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    // Files carry the ".json" ending, while resources are looked up by the bare stem.
    Ref<Asset> LoadFileAsset(AssetArgs args) override { return JsonLoader::LoadFileAsset(At(args, Stem() + ".json")); }
    Ref<Asset> LoadResourceAsset(AssetArgs args) override { return JsonLoader::LoadResourceAsset(At(args, Stem())); }

    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override {
        return JsonLoader::LoadStreamingFileAsset(At(args, Folders::Streaming() / (Stem() + ".json")));
    }

    Ref<Asset> LoadWebAsset(AssetArgs args) override {
        // Given text is answered before any address is formed, so no request is made. Only the web
        // method looks at it; the other methods still read their files.
        if (!_options.ConfigJson.empty()) return Make<JsonAsset>(AssetArgs(), _options.ConfigJson, true);
        const std::string link = BaseLink();
        // The address is the backend's link, then "/2/" and the platform's tag. If the parts can't
        // be joined, it is left empty.
        const std::string url = Utils::JoinUriSegments(link, {"/2/", TavoApplication::PlatformTag()}).value_or("");
        return JsonLoader::LoadWebAsset(At(Web(args, link, ResponseRequest::JSON), url));
    }

private:
    // The backend is part of the name, so each has its own document: a path of "config/main" with
    // `LIVE` gives "config/main_LIVE".
    std::string Stem() const { return _options.ConfigPath + "_" + EnumName(_options.BackendEnvironment); }

    std::string BaseLink() const {
        switch (_options.BackendEnvironment) {
        case WebBackend::LIVE: return _options.EndPoints->LiveConfigurationGOURL();
        case WebBackend::WEBQA: return _options.EndPoints->QAConfigurationGOURL();
        case WebBackend::DEV: return _options.EndPoints->DevConfigurationGOURL();
        // A backend without a configuration link of its own yields an empty one instead of an
        // error.
        default: return {};
        }
    }
};

struct ZemoraAssetProviderOptions : BaseProviderOptions {
    // Read according to the load method: a file path, a resource name, a web address, or a path
    // below the streaming folder.
    std::string Url;
};

/// Fetches one brick-model file from wherever its caller says.
class ZemoraAssetProvider final : public ContentProvider<XmlLoader, ZemoraAssetProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    Ref<Asset> LoadFileAsset(AssetArgs args) override { return XmlLoader::LoadFileAsset(At(args, _options.Url)); }
    Ref<Asset> LoadResourceAsset(AssetArgs args) override {
        return XmlLoader::LoadResourceAsset(At(args, _options.Url));
    }
    Ref<Asset> LoadWebAsset(AssetArgs args) override {
        return XmlLoader::LoadWebAsset(Web(args, _options.Url, ResponseRequest::XML));
    }
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override {
        return XmlLoader::LoadStreamingFileAsset(At(args, Folders::Streaming() / _options.Url));
    }
};

} // namespace

AssetProvider::AssetProvider(LoadMethod configMethod, LoadMethod resourcesMethod, WebBackend webEnvironment,
                             std::shared_ptr<ICacheManifest> manifest, std::shared_ptr<BaseEndpoints> endpoints,
                             bool useBrickRevisions, Ref<IQudaWexaService> wexaService, bool saveToDisk)
    : ConfigMethod(configMethod),
      ResourcesMethod(resourcesMethod),
      WebEnvironment(webEnvironment),
      Manifest(std::move(manifest)),
      Endpoints(std::move(endpoints)),
      UseBrickRevisions(useBrickRevisions),
      SaveToDisk(saveToDisk),
      _wexaService(std::move(wexaService)) {
    // Tests the member, since the parameter was moved from and is null by now. Later calls rely on
    // this check: `BackendEnvironment` dereferences the endpoints without testing them.
    if (!Endpoints) throw ArgumentNullException("endpoints");
}

Ref<JsonAsset> AssetProvider::ConfigurationAsset(const std::string& culture, const std::string& configurationJson,
                                                 const std::string& configPath, LoadMethod overrideMethod) const {
    // `ConfigMethod` decides how the document is loaded; `overrideMethod` is only handed to the
    // provider as an option.
    return Request<JsonAsset>(GetProvider<ConfigurationProvider>(culture, configurationJson, configPath, overrideMethod,
                                                                 WebEnvironment, Endpoints.get()),
                              ConfigMethod);
}

Ref<JsonAsset> AssetProvider::BundleManifestAsset(const std::string& sku, const std::string& instructionId,
                                                  const std::string& revision) const {
    return Request<JsonAsset>(GetProvider<BundleManifestProvider>(sku, instructionId, revision, Endpoints.get()),
                              ConfigMethod);
}

Ref<Asset> AssetProvider::BundleAsset(Type kind, const BundleDescription& description, bool useRevisions) const {
    // The kind is known only at run time, so the provider is built directly and the result stays a
    // plain `Asset`; the template overload casts it. The caller's `useRevisions` is what counts
    // here, not the `UseBrickRevisions` member, and `SaveToDisk` is not applied.
    BundleAssetProvider provider(kind, {{_wexaService}, description, Manifest, Endpoints.get(), useRevisions});
    return provider.GetAsset(ResourcesMethod);
}

ModelGeneratorAssetProvider::ModelGeneratorAssetProvider(LoadMethod configMethod, LoadMethod resourcesMethod,
                                                         std::shared_ptr<ICacheManifest> manifest,
                                                         std::shared_ptr<BaseEndpoints> endpoints,
                                                         bool useBrickRevisions, Ref<IQudaWexaService> wexaService)
    : AssetProvider(configMethod, resourcesMethod, WebBackend::LIVE, std::move(manifest), std::move(endpoints),
                    useBrickRevisions, std::move(wexaService), false) {}

Ref<XmlAsset> ModelGeneratorAssetProvider::ZemoraAsset(const std::string& url, LoadMethod loadMethod) const {
    // The load method comes from the caller for each file, independent of the two methods the
    // factory was made with.
    return Request<XmlAsset>(GetProvider<ZemoraAssetProvider>(url), loadMethod);
}

} // namespace QudaPlatform
