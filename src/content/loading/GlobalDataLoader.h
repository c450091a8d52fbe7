#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "content/assets/StickerSheetAsset.h"
#include "content/loading/Loader.h"

namespace Engine {
enum class RuntimePlatform;
}

namespace QudaPlatform {

class JsonAsset;
class QudaAssetProvider;
class TextureAsset;
class XmlAsset;
struct ElementsData;

/// The settings of the satisfaction survey, and the two faces of its card.
struct NpsConfiguration {
    bool NpsEnabled = false;
    int NpsCompletionCondition = 0;
    Ref<Texture2D> AvailableNpsCard;
    Ref<Texture2D> TaknNpsCard;
};

/// How much memory one product needs.
struct SkuPerformanceConfigModel {
    enum class Platform { iOS, Android };

    /// In gigabytes.
    struct PlatformEntry {
        SkuPerformanceConfigModel::Platform Platform = Platform::iOS;
        int Min = 0;
        int Reduced = 0;
        DESCRIBE(PlatformEntry, (Platform, EnumAsName()), Min, Reduced)
    };

    std::string SkuId;
    std::vector<PlatformEntry> Platforms;
    DESCRIBE(SkuPerformanceConfigModel, SkuId, Platforms)

    /// Both give 0 for a platform without an entry.
    int GetMinRequiredMemoryInGb(RuntimePlatform runtimePlatform) const { return EntryFor(runtimePlatform).Min; }
    int GetReducedRequiredMemoryInGb(RuntimePlatform runtimePlatform) const {
        return EntryFor(runtimePlatform).Reduced;
    }
    static Platform RuntimePlatformToPlatform(RuntimePlatform runtimePlatform);

private:
    PlatformEntry EntryFor(RuntimePlatform runtimePlatform) const;
};
DESCRIBE_ENUM(SkuPerformanceConfigModel::Platform, iOS, Android)

/// What is the same for every product.
class GlobalDataAccessor final : public Object, public virtual IAssetAccessor {
public:
    Ref<QudaPlatform::QudaAssetProvider> QudaAssetProvider;
    /// Absent while the survey is off.
    std::optional<QudaPlatform::NpsConfiguration> NpsConfiguration;
    StickerRotationTable StickerRotations;
    std::vector<SkuPerformanceConfigModel> SkuPerformanceConfig;
    /// Null when it is switched off or could not be fetched.
    std::shared_ptr<ElementsData> AdditionalBrickData;
};

/// Fetches the global data in one batch, and brings the material library up to date.
class GlobalDataLoader final : public Object, public virtual ILoader<GlobalDataAccessor> {
public:
    GlobalDataLoader(bool enableNPS, bool enableConflictingElements, std::string language,
                     Ref<QudaAssetProvider> provider, int npsCompletionCondition);

    Task<Ref<GlobalDataAccessor>> Load(CancellationToken token) override;

    /// All three accept null. A document is taken as it was read on the worker that checked it, where `Load` has the
    /// documents read, or else read here.
    static StickerRotationTable GetStickerRotations(const XmlAsset* asset);
    static std::vector<SkuPerformanceConfigModel> GetSkuPerformanceConfig(const JsonAsset* asset);
    static std::shared_ptr<ElementsData> GetConflictingElements(const JsonAsset* asset);

private:
    Ref<TextureAsset> GetNpsCardAsset(bool free, const std::string& language) const;

    bool _enableNPS;
    bool _enableConflictingElements;
    std::string _language;
    Ref<QudaAssetProvider> _provider;
    int _npsCompletionCondition;
};

} // namespace QudaPlatform
