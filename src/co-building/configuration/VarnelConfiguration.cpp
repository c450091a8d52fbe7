/*
 * Gets the co-building configuration as JSON text from the web, from a file shipped with the app
 * or from the built-in resource, and parses it into an immutable object. The asynchronous loaders
 * ask the provider helper for an asset, then hand it to one shared coroutine that awaits it and
 * turns to the built-in document if it cannot be had. Only the built-in path fills in absent
 * service lists from the settings. Text that arrives but does not parse is an error and never
 * leads to the fallback.
 */
#include "co-building/configuration/VarnelConfiguration.h"

#include "content/assets/TextAsset.h"
#include "content/entities/RequestOperatorAsync.h"
#include "engine/core/Log.h"
#include "engine/json/Json.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr std::string_view LOADERS = "QudaPlatform.Loaders";

/// The environments of the built-in service lists, as the settings name them.
constexpr const char* ENVIRONMENTS[] = {"PRODUCTION", "PROTECTED", "QA", "DEV"};

// Builds one list in the order of `ENVIRONMENTS`. For kind "rest" and environment "QA" it reads
// the setting `coBuilding.services.QA.rest`. Environments with an empty setting are left out, so
// the result can be an empty array but is never null.
JsonValue ServicesFromSettings(std::string_view kind) {
    JsonValue services = JsonValue::Array();
    for (const char* environment : ENVIRONMENTS) {
        const std::string url = Settings::GetString(Format("coBuilding.services.{0}.{1}", environment, kind));
        if (!url.empty()) services.Add(JsonValue::Object({{"environment", environment}, {"url", url}}));
    }
    return services;
}

Ref<VarnelConfiguration> Wrap(std::string_view text) {
    return Make<VarnelConfiguration>(VarnelConfiguration::Parse(text));
}

/// Loads the asset of one method, and falls back to the built-in document when that fails.
Task<Ref<VarnelConfiguration>> LoadOrFallBack(Ref<Asset> asset, CancellationToken cancellation) {
    // Parsing happens inside this block too, so the handler for `JsonException` must stand before
    // the catch-all, or a malformed document would be silently replaced by the built-in one.
    try {
        if (asset) {
            co_await RequestOperatorAsync::LoadEntity(asset, cancellation);
            if (const Ref<JsonAsset> document = asset.As<JsonAsset>(); document && document->IsComplete())
                co_return Wrap(document->JsonText);
        }
    } catch (const JsonException&) {
        throw;
    } catch (...) {
        Log::Warning(DescribeException(std::current_exception()));
    }
    // Reached with a null asset, with one that is not a complete JSON document, and after any
    // other exception.
    TavoLogger::LogWarning(LOADERS, "Failed to load Varnel configuration from web");
    co_return VarnelConfiguration::LoadFromResources();
}

} // namespace

// With appending, a document that lists two avatar themes ends up with five: the three defaults
// and its own two.
JsonOptions VarnelJsonOptions() { return {.AppendToLists = true}; }

std::vector<std::string> VarnelConfiguration::GetEnabledAvatarTheme() const {
    if (!JsonConfiguration || !JsonConfiguration->EnabledAvatarThemes) return {};
    return *JsonConfiguration->EnabledAvatarThemes;
}

// False without a configuration, whereas a parsed document that omits the key gives true, the
// field's default.
bool VarnelConfiguration::IsCoverUrlStepImagesFallbackDisabled() const {
    return JsonConfiguration && JsonConfiguration->DisableCoverUrlStepImagesFallback;
}

std::vector<PhotoMomentOverlayConfig> VarnelConfiguration::GetPhotoMomentOverlayConfigs() const {
    if (!JsonConfiguration || !JsonConfiguration->PhotoMomentOverlays) return {};
    return *JsonConfiguration->PhotoMomentOverlays;
}

VarnelJsonConfiguration VarnelConfiguration::Parse(std::string_view text) {
    return Json::Deserialize<VarnelJsonConfiguration>(text, VarnelJsonOptions());
}

Ref<VarnelConfiguration> VarnelConfiguration::LoadFromResources() {
    const Ref<JsonAsset> asset =
        VarnelConfigProviderHelper(VarnelConfigProviderOptions()).GetAsset(LoadMethod::RESOURCES).As<JsonAsset>();
    if (!asset) return nullptr;

    JsonValue document = JsonValue::Parse(asset->JsonText);
    if (!document.IsObject()) return Wrap(asset->JsonText);
    // The lookup ignores case because the later parse does too; an exact match would miss a key
    // such as "SembraServices" and add a second list beside it.
    for (const auto& [key, kind] : {std::pair{"sembraServices", "rest"}, {"sembraSocketServices", "webSocket"}}) {
        if (!document.FindIgnoreCase(key)) document.Set(key, ServicesFromSettings(kind));
    }
    return Wrap(document.ToString());
}

// Not itself a coroutine: the asset is requested during the call, and the task owns its own
// reference to it.
Task<Ref<VarnelConfiguration>> VarnelConfiguration::LoadFromStreamingAssets(CancellationToken cancellation) {
    return LoadOrFallBack(
        VarnelConfigProviderHelper(VarnelConfigProviderOptions()).GetAsset(LoadMethod::STREAMING_ASSETS), cancellation);
}

Task<Ref<VarnelConfiguration>> VarnelConfiguration::LoadFromWebQudaConfiguration(std::string url,
                                                                                 Ref<IQudaWexaService> wexaService,
                                                                                 CancellationToken cancellation) {
    VarnelConfigProviderOptions options;
    options.QudaWexaService = std::move(wexaService);
    options.VnConfigUrl = std::move(url);
    return LoadOrFallBack(VarnelConfigProviderHelper(std::move(options)).GetAsset(LoadMethod::WEB), cancellation);
}

Ref<Asset> VarnelConfigProviderHelper::GetAsset(LoadMethod loadMethod) {
    // An override wins over the caller's method; `NONE` there means no override.
    const LoadMethod method = _options.OverrideMethod != LoadMethod::NONE ? _options.OverrideMethod : loadMethod;
    return method == LoadMethod::NONE ? LoadFileAsset({}) : ContentProvider::GetAsset(method);
}

Ref<Asset> VarnelConfigProviderHelper::LoadFileAsset(AssetArgs args) {
    return Make<JsonAsset>(std::move(args), std::string(), true);
}

Ref<Asset> VarnelConfigProviderHelper::LoadResourceAsset(AssetArgs args) {
    return JsonLoader::LoadResourceAsset(At(std::move(args), VarnelConfiguration::RESOURCE_PATH));
}

Ref<Asset> VarnelConfigProviderHelper::LoadWebAsset(AssetArgs args) {
    if (_options.VnConfigUrl.empty()) {
        TavoLogger::LogWarning(LOADERS, "No VNConfiguration endpoint found, loading from resources");
        // The null makes `LoadOrFallBack` skip the load and use the built-in document; nothing is
        // read from resources here.
        return nullptr;
    }
    return JsonLoader::LoadWebAsset(Web(std::move(args), _options.VnConfigUrl, ResponseRequest::JSON));
}

Ref<Asset> VarnelConfigProviderHelper::LoadStreamingFileAsset(AssetArgs args) {
    args.PreferredResponseType = ResponseRequest::JSON;
    return JsonLoader::LoadStreamingFileAsset(Shipped(std::move(args), VarnelConfiguration::STREAMING_PATH));
}

} // namespace QudaPlatform::CoBuilding
