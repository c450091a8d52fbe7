/*
 * Loads the data that products share: sticker rotations, performance settings, the material
 * library, survey cards and element data. Load first collects the assets, then attaches the
 * readers, requests everything in one batch, and finally builds the accessor from the results. An
 * asset that is switched off stays null throughout, and its part of the accessor stays empty. The
 * material library is the exception: it goes into the current shared library and not into the
 * accessor.
 */
#include "content/loading/GlobalDataLoader.h"

#include "cache/DataDiskCache.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/loading/LoadHelpers.h"
#include "content/loading/NetworkUtils.h"
#include "content/materials/MaterialLibraryAsset.h"
#include "content/providers/QudaAssetProvider.h"
#include "engine/device/Device.h"
#include "framework/json/JsonParser.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"
#include "timeline-data/side-data/ElementsData.h"

namespace QudaPlatform {

namespace {

// Completion alone is not enough, because Load copies the texture itself into the survey
// configuration.
bool HasTexture(const TextureAsset& card) { return card.Status == EntityStatus::Complete && card.Texture; }

/// The cache stands in for the network when it is all that may be used.
Task<bool> IsOnline(CancellationToken token) {
    // In this mode no probe is made, so a device without a connection still requests the material
    // library.
    if (DataDiskCache::CachePreferences().DataAccessMethod == DataAccessMethod::CacheOnly) co_return true;
    const bool isOnline = co_await NetworkUtils::HasInternetConnection(NetworkUtils::PROBE_TIMEOUT, token);
    token.ThrowIfCancellationRequested();
    co_return isOnline;
}

std::vector<SkuPerformanceConfigModel> ReadSkuPerformanceConfig(std::string_view text) {
    return JsonParser::Parser().DeserializeJson<std::vector<SkuPerformanceConfigModel>>(text);
}

std::shared_ptr<ElementsData> ReadConflictingElements(std::string_view text) {
    const auto elements = JsonParser::Parser().DeserializeJson<std::shared_ptr<ElementsData>>(text);
    // A document without this section throws, whereas an empty one does not get this far from
    // GetConflictingElements, which answers null.
    if (!elements || !elements->AlignmentElements)
        throw FormatException("The element data has no 'AlignmentElements'.");
    // Done as part of reading, so the elements are initialised whether the worker or ReadingOf did
    // the reading.
    elements->AlignmentElements->Init();
    return elements;
}

/// Has a document read by `read` on the worker that checks it, since a large one takes long.
template <class T>
void ReadOnWorker(JsonAsset* asset, T (*read)(std::string_view text)) {
    // An asset is null here when its feature is off, as the elements are without
    // _enableConflictingElements.
    if (asset) asset->ReadOnWorker(read);
}

/// What the worker read, or else the text read here, for an asset that was given it.
template <class T>
T ReadingOf(const JsonAsset& asset, T (*read)(std::string_view text)) {
    // The reading is looked up by type, so T must match what ReadOnWorker was given. Load and the
    // getters ensure this by passing the same read function.
    if (const auto reading = asset.Reading<T>()) return *reading;
    return read(asset.JsonText);
}

} // namespace

// Every platform other than Android counts as iOS and so reads the iOS entry.
SkuPerformanceConfigModel::Platform
SkuPerformanceConfigModel::RuntimePlatformToPlatform(RuntimePlatform runtimePlatform) {
    return runtimePlatform == RuntimePlatform::Android ? Platform::Android : Platform::iOS;
}

// If a platform is listed twice, the first entry wins. If it is not listed, the caller gets a
// default entry and cannot tell it from a listed one with the same values.
SkuPerformanceConfigModel::PlatformEntry SkuPerformanceConfigModel::EntryFor(RuntimePlatform runtimePlatform) const {
    const auto entry =
        std::ranges::find(Platforms, RuntimePlatformToPlatform(runtimePlatform), &PlatformEntry::Platform);
    return entry == Platforms.end() ? PlatformEntry() : *entry;
}

GlobalDataLoader::GlobalDataLoader(bool enableNPS, bool enableConflictingElements, std::string language,
                                   Ref<QudaAssetProvider> provider, int npsCompletionCondition)
    : _enableNPS(enableNPS),
      _enableConflictingElements(enableConflictingElements),
      _language(std::move(language)),
      _provider(std::move(provider)),
      _npsCompletionCondition(npsCompletionCondition) {}

Task<Ref<GlobalDataAccessor>> GlobalDataLoader::Load(CancellationToken token) {
    const Ref<XmlAsset> rotations = _provider->StickerRotationsAsset();
    const Ref<JsonAsset> performance = AsOptional(_provider->SkuPerformanceConfigAsset());
    const bool isOnline = co_await IsOnline(token);
    // Only this asset depends on the probe. Offline it is left out of the batch, and the current
    // library keeps what it held.
    const Ref<JsonAsset> materials = isOnline ? _provider->MaterialLibraryAsset() : nullptr;
    // The survey is offered only with both of its pictures; without them the product builds as ever.
    const Ref<TextureAsset> availableCard = _enableNPS ? AsOptional(GetNpsCardAsset(true, _language)) : nullptr;
    const Ref<TextureAsset> takenCard = _enableNPS ? AsOptional(GetNpsCardAsset(false, _language)) : nullptr;
    const Ref<JsonAsset> elements =
        _enableConflictingElements ? AsOptional(_provider->ConflictingElementsAsset()) : nullptr;

    // The readers must be attached before the batch is requested, because they run during the
    // load.
    ReadOnWorker(performance, &ReadSkuPerformanceConfig);
    ReadOnWorker(elements, &ReadConflictingElements);
    if (materials) materials->ReadOnWorker(&MaterialLibraryAsset::ReadSpecialBricks);

    EntityList batch{rotations, performance, materials, availableCard, takenCard, elements};
    // Only the batch loses its nulls; the variables above keep theirs, and the steps below test
    // them.
    std::erase(batch, nullptr);
    co_await RequestOperatorAsync::LoadEntities(batch, {}, token);

    const auto accessor = Make<GlobalDataAccessor>();
    accessor->QudaAssetProvider = _provider;
    accessor->StickerRotations = GetStickerRotations(rotations);
    accessor->SkuPerformanceConfig = GetSkuPerformanceConfig(performance);
    MaterialLibraryAsset& library = MaterialLibraryAsset::Current();
    if (materials) {
        // Read already, unless the asset was given its text.
        const auto read = materials->Reading<MaterialLibraryAsset::SpecialBricks>();
        read ? library.ProcessLibrary(read) : library.ProcessLibraryJson(materials->JsonText);
    }
    // The flag is tested first because both cards are null when it is off. If the available card
    // loads and the taken one fails, no survey is set and the warning names the taken card's
    // address; if both fail, it names the available one.
    if (_enableNPS && HasTexture(*availableCard) && HasTexture(*takenCard))
        accessor->NpsConfiguration = {true, _npsCompletionCondition, availableCard->Texture, takenCard->Texture};
    else if (_enableNPS)
        TavoLogger::LogWarning(QudaPlatformLogCategories::Loaders,
                               "The survey is not offered: a picture of its card could not be loaded ({0}).",
                               HasTexture(*availableCard) ? takenCard->Args.FullUrl : availableCard->Args.FullUrl);
    accessor->AdditionalBrickData = GetConflictingElements(elements);
    co_return accessor;
}

// An empty address means that the language has no card of its own, and the "default" card is asked
// for instead. That second answer is used as it comes, even if empty.
Ref<TextureAsset> GlobalDataLoader::GetNpsCardAsset(bool free, const std::string& language) const {
    const QudaEndpoints& endpoints = *_provider->QudaEndpoints();
    const std::string url = endpoints.NPSCard(free, language);
    return _provider->NpsCardTextureAsset(url.empty() ? endpoints.NPSCard(free, "default") : url);
}

StickerRotationTable GlobalDataLoader::GetStickerRotations(const XmlAsset* asset) {
    return asset ? ReadStickerRotations(asset->XmlText) : StickerRotationTable();
}

std::vector<SkuPerformanceConfigModel> GlobalDataLoader::GetSkuPerformanceConfig(const JsonAsset* asset) {
    // A missing or empty document is an ordinary case that yields an empty list, so products load
    // without performance settings.
    if (!asset || asset->JsonText.empty()) return {};
    return ReadingOf(*asset, &ReadSkuPerformanceConfig);
}

// Null stands both for a feature that is off and for an empty document, and reaches the accessor
// as AdditionalBrickData, so its users must allow for it.
std::shared_ptr<ElementsData> GlobalDataLoader::GetConflictingElements(const JsonAsset* asset) {
    if (!asset || asset->JsonText.empty()) return nullptr;
    return ReadingOf(*asset, &ReadConflictingElements);
}

} // namespace QudaPlatform
