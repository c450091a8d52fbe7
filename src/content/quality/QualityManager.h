#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Collections.h"
#include "engine/core/Describe.h"
#include "engine/core/Type.h"
#include "engine/math/Vector.h"

namespace Engine {
enum class TextureFormat;
}

namespace QudaPlatform {

using namespace Engine;

struct TextureInfo;

/// The graphics quality tiers, lowest first.
enum class SrpGraphicsTier { None, Unsupported, Low, Medium, High, Ultra };
DESCRIBE_ENUM(SrpGraphicsTier, None, Unsupported, Low, Medium, High, Ultra)

inline namespace SrtGraphicsTierExtensions {
inline std::string ToFriendlyString(SrpGraphicsTier tier) { return EnumName(tier); }
} // namespace SrtGraphicsTierExtensions

/// By how much the tiers divide the sides of one asset type's textures. A tier without an entry keeps them whole.
struct AssetDownscaleInfo {
    std::map<SrpGraphicsTier, int> DownscaleFractionsPerTier;
};

/// What the evaluation has to tell the builder about the device.
struct QualityVerdict {
    bool IsError = false;
    bool IsWarning = false;
};

/// Chooses the tier at which this device renders the loaded content, and answers what depends on it.
class QualityManager {
public:
    static constexpr float MAX_MEMORY_AVAILABLE_PERCENTAGE = 0.6f;
    static constexpr float MIN_MEMORY_AVAILABLE_PERCENTAGE = 0.55f;
    static constexpr float TIER_REDUCTION_THRESHOLD = 0.8f;

    static inline bool PreventEvaluationToUnsupportedTier = false;
    static inline SrpGraphicsTier OverrideQualityTier = SrpGraphicsTier::None;
    /// In MB; 0 takes the device's.
    static inline int OverrideMemorySize = 0;

    const SrpGraphicsTier MaxVendorTier = EvaluateVendorTier();
    const SrpGraphicsTier MaxGraphicsTier = EvaluateGraphicsDeviceTier();
    /// For the screen as it was when the manager was made.
    std::map<SrpGraphicsTier, float> PipelineRTMemoryinMb;

    /// Null before the first `MakeInstance`, and after `Dispose`.
    static QualityManager* Instance();
    static QualityManager& MakeInstance();
    static void Dispose();

    /// Until it is set or evaluated, the cap by GPU name.
    SrpGraphicsTier TargetQualityTier();
    void SetTargetQualityTier(SrpGraphicsTier tier) { _targetQualityTier = tier; }
    /// Picks the highest tier at which the content loaded so far should fit in memory.
    QualityVerdict EvaluateTargetQualityTier();
    static SrpGraphicsTier EvaluateVendorTier();
    static SrpGraphicsTier EvaluateGraphicsDeviceTier();

    static float GetResolutionFactorForTier(SrpGraphicsTier tier);
    static Vector2Int GetBaseScreenSize();
    static void SetScreenSizeOverride(int width, int height);
    Vector2Int GetFactoredScreenSize();
    static float GetScaledResolution(float targetScreenHeight);

    static const OrderedMap<Type, AssetDownscaleInfo>& AssetDownscaleInfos();
    /// By exact type; nothing when its textures stay whole at that tier.
    static std::optional<int> DownscaleFraction(Type assetType, SrpGraphicsTier tier);

    /// Despite its name, in MB.
    float PredictMemoryUsageGB(SrpGraphicsTier tier) const;
    static float CalculateSkuMemoryUsage(SrpGraphicsTier tier);
    static std::uint64_t CalculateTotalTextureSize(SrpGraphicsTier tier, const std::vector<TextureInfo>& textureInfos);
    static std::uint64_t CalculateTextureSizeForFormat(TextureFormat format, int width, int height);

private:
    QualityManager();

    SrpGraphicsTier _targetQualityTier = SrpGraphicsTier::None;
};

} // namespace QudaPlatform
