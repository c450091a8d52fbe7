#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "content/entities/Asset.h"
#include "content/providers/LoadMethod.h"

namespace Engine {
class Bundle;
}

namespace QudaPlatform {

class IQudaWexaService;

struct BaseProviderOptions {
    /// May be null.
    Ref<IQudaWexaService> QudaWexaService;

    /// The access-token headers for a request to that host.
    TextMap AuthHeaders(const std::string& host) const;
};

/// Knows where one kind of content lies for each load method. A provider is a plain value, made for one request.
class BaseProvider {
public:
    virtual ~BaseProvider() = default;

    /// Null for `NONE`, and for a missing resource.
    virtual Ref<Asset> GetAsset(LoadMethod loadMethod);
    virtual Ref<Asset> LoadFileAsset(AssetArgs args) = 0;
    virtual Ref<Asset> LoadResourceAsset(AssetArgs args) = 0;
    virtual Ref<Asset> LoadWebAsset(AssetArgs args) = 0;
    virtual Ref<Asset> LoadStreamingFileAsset(AssetArgs args) = 0;

    static std::optional<Bytes> LoadFileBytes(const std::string& absPath);
    static std::optional<Bytes> LoadStreamingFile(const std::string& relPath);
    /// These three give null for a bundle that is missing.
    static Ref<Bundle> CreateResourceBundle(const std::string& path);
    static Ref<Bundle> CreateFileSystemBundle(const std::string& absPath);
    static Ref<Bundle> CreateStreamingFileSystemBundle(const std::string& relPath);

protected:
    using Path = std::filesystem::path;

    static AssetArgs At(AssetArgs args, std::string url);
    /// These mark the arguments as unsafe when the path would leave its folder.
    static AssetArgs Inside(AssetArgs args, const Path& folder, const Path& path);
    static AssetArgs Shipped(AssetArgs args, const Path& path);
    static AssetArgs Offline(AssetArgs args, const Path& path);
    /// The address of a web asset comes from a server or a document: anything but an http or https one is marked as
    /// unsafe, so that no file of the device is read for it.
    static AssetArgs OverTheWeb(AssetArgs args);
};

class JsonLoader : public BaseProvider {
public:
    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class XmlLoader : public BaseProvider {
public:
    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

class TextureLoader : public BaseProvider {
public:
    /// Throws `FormatException` when the file is missing or no picture.
    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// Audio comes from the web; the other routes throw `NotSupportedException`.
class AudioLoader : public BaseProvider {
public:
    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

/// A loader with the options of one request. An `OverrideMethod` among them wins over the method asked for.
template <class Loader, std::derived_from<BaseProviderOptions> ProviderOptions>
class ContentProvider : public Loader {
public:
    using Options = ProviderOptions;

    explicit ContentProvider(Options options) : _options(std::move(options)) {}

    Ref<Asset> GetAsset(LoadMethod loadMethod) override {
        if constexpr (requires { _options.OverrideMethod; }) {
            if (_options.OverrideMethod != LoadMethod::NONE) loadMethod = _options.OverrideMethod;
        }
        return Loader::GetAsset(loadMethod);
    }

protected:
    /// Points the arguments at an address, with the access-token headers for it.
    AssetArgs Web(AssetArgs args, const std::string& url, ResponseRequest responseType = ResponseRequest::NONE,
                  TextMap queries = {}) const {
        args.FullUrl = url;
        args.PreferredResponseType = responseType;
        args.Queries = std::move(queries);
        args.CustomHeaders = _options.AuthHeaders(url);
        return args;
    }

    Options _options;
};

} // namespace QudaPlatform
