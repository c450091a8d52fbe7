#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/configuration/Configuration.h"
#include "content/providers/BaseProvider.h"
#include "engine/async/Task.h"
#include "engine/json/JsonSerializer.h"

namespace QudaPlatform {
class IQudaWexaService;
}

namespace QudaPlatform::CoBuilding {

/// An overlay of the group photo, with the window in which it may be offered.
struct PhotoMomentOverlayConfig {
    std::string Id;
    /// Round-trip date-times; empty means no limit.
    std::string StartTimestamp;
    std::string EndTimestamp;
    bool Enabled = true;

    DESCRIBE(PhotoMomentOverlayConfig, (Id, Key("id")), (StartTimestamp, Key("startTimestamp")),
             (EndTimestamp, Key("endTimestamp")), (Enabled, Key("enabled")))
};

/// The co-building configuration document. Its lists add to the defaults that they start with.
struct VarnelJsonConfiguration {
    /// Two to four dot-separated numbers; without one the start fails.
    std::string Version;
    /// The REST base of each environment.
    std::optional<std::vector<ServiceForEnvironment>> SembraServices;
    std::optional<std::vector<ServiceForEnvironment>> SembraSocketServices;
    bool EnablePhotoMoment = false;
    bool DisableCoverUrlStepImagesFallback = true;
    /// The three built-in themes always stay; a null leaves none.
    std::optional<std::vector<std::string>> EnabledAvatarThemes =
        std::vector<std::string>{"415888a4-9662-4adc-b0cb-be8e0b367c5d", "97233495-c959-4835-baec-6af8610cbbd1",
                                 "27d4279f-9c31-4be7-a4e7-de30a01d3ea8"};
    std::optional<std::vector<PhotoMomentOverlayConfig>> PhotoMomentOverlays = std::vector<PhotoMomentOverlayConfig>{};

    DESCRIBE(VarnelJsonConfiguration, (Version, Key("version")), (SembraServices, Key("sembraServices")),
             (SembraSocketServices, Key("sembraSocketServices")), (EnablePhotoMoment, Key("enablePhotoMoment")),
             (DisableCoverUrlStepImagesFallback, Key("disableCoverUrlStepImagesFallback")),
             (EnabledAvatarThemes, Key("EnabledAvatarThemes")), (PhotoMomentOverlays, Key("PhotoMomentOverlays")))
};

/// How co-building documents from the server and from files are read: keys in any case, absent members at their
/// defaults, arrays added to the lists that a record starts with.
JsonOptions VarnelJsonOptions();

/// The co-building configuration of one start: where the server is, and which avatars and overlays may be offered.
class VarnelConfiguration final : public Object {
public:
    static constexpr auto RESOURCE_PATH = "Configs/assets/varnel_config";
    static constexpr auto STREAMING_PATH = "Text/varnel_config.json";

    explicit VarnelConfiguration(std::optional<VarnelJsonConfiguration> configuration)
        : JsonConfiguration(std::move(configuration)) {}

    const std::optional<VarnelJsonConfiguration> JsonConfiguration;

    std::vector<std::string> GetEnabledAvatarTheme() const;
    bool IsCoverUrlStepImagesFallbackDisabled() const;
    std::vector<PhotoMomentOverlayConfig> GetPhotoMomentOverlayConfigs() const;

    /// Throws `JsonException` for a text that is not such a document.
    static VarnelJsonConfiguration Parse(std::string_view text);

    /// The built-in document; null only when the app ships none. Its service lists, where it has none, are those of
    /// the settings, which a host can change.
    static Ref<VarnelConfiguration> LoadFromResources();
    /// These two fall back to the built-in document when theirs cannot be had; a text that is no document fails.
    static Task<Ref<VarnelConfiguration>> LoadFromStreamingAssets(CancellationToken cancellation);
    static Task<Ref<VarnelConfiguration>>
    LoadFromWebQudaConfiguration(std::string url, Ref<IQudaWexaService> wexaService, CancellationToken cancellation);
};

using IVarnelConfiguration = VarnelConfiguration;

struct VarnelConfigProviderOptions : BaseProviderOptions {
    std::string VnConfigUrl;
    LoadMethod OverrideMethod = LoadMethod::NONE;
};

/// Finds the co-building configuration document for each load method.
class VarnelConfigProviderHelper final : public ContentProvider<JsonLoader, VarnelConfigProviderOptions> {
public:
    using ContentProvider::ContentProvider;

    /// A method without a place of its own gives a finished, empty document.
    Ref<Asset> GetAsset(LoadMethod loadMethod) override;
    Ref<Asset> LoadFileAsset(AssetArgs args) override;
    Ref<Asset> LoadResourceAsset(AssetArgs args) override;
    /// Null, with a warning, when there is no address.
    Ref<Asset> LoadWebAsset(AssetArgs args) override;
    Ref<Asset> LoadStreamingFileAsset(AssetArgs args) override;
};

} // namespace QudaPlatform::CoBuilding
