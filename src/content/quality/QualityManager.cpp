/*
 * Picks the graphics tier by weighing a predicted memory need against the device's memory, and
 * supplies the screen factors, divisors and texture sizes behind that prediction.
 * EvaluateTargetQualityTier starts from the caps by GPU and graphics API and steps down while
 * PredictMemoryUsageGB exceeds the budget. The prediction joins render target sizes fixed in the
 * constructor with asset totals read from AssetSizeMonitor at each call, so evaluation belongs
 * after the content has been registered there. The screen override and the predictor are
 * file-level state that outlives Dispose.
 */
#include "content/quality/QualityManager.h"

#include <algorithm>
#include <memory>

#include "content/assets/AssetSizeMonitor.h"
#include "content/assets/DecorationAsset.h"
#include "content/assets/StickerSheetAsset.h"
#include "content/device/DeviceUtils.h"
#include "content/quality/QualityManagerPredictor.h"
#include "engine/device/Device.h"
#include "engine/graphics/Texture.h"
#include "engine/text/Strings.h"

namespace QudaPlatform {

namespace {

using Tier = SrpGraphicsTier;

constexpr float BYTES_PER_MB = 1024 * 1024;
constexpr float MB_PER_MATERIAL = 0.1f;

std::unique_ptr<QualityManager> instance;
Vector2Int screenSizeOverride;
QualityManagerPredictor predictor;

Vector2Int ScreenSizeAt(Tier tier) {
    return Vector2Int::Round(QualityManager::GetBaseScreenSize().ToVector2() *
                             QualityManager::GetResolutionFactorForTier(tier));
}

// Charges 48 bytes per pixel at every tier, plus 48 below Medium or 64 from Medium up. On a
// 1920x1080 screen Low renders 1280x720 pixels at 96 bytes, about 84.4 MB, and Ultra the full size
// at 112 bytes, about 221.5 MB.
float RenderTargetMegabytes(Tier tier) {
    const Vector2Int size = ScreenSizeAt(tier);
    const auto pixels = static_cast<float>(size.x * size.y);
    const float tierTargets = tier < Tier::Medium ? 12 : 16;
    return (pixels * 12 * 4 + pixels * tierTargets * 4) / BYTES_PER_MB;
}

float TextureMegabytes(Tier tier) {
    const auto bytes =
        QualityManager::CalculateTotalTextureSize(tier, AssetSizeMonitor::Sizes().RegisteredTextureInfos);
    return static_cast<float>(bytes) / BYTES_PER_MB;
}

float VertexMegabytes() { return static_cast<float>(AssetSizeMonitor::Sizes().TotalVertexMemoryBytes) / BYTES_PER_MB; }

std::uint64_t TextureBytes(const TextureInfo& texture, Tier tier) {
    const bool isDecoration =
        texture.AssetType == TypeOf<DecorationAsset>() || texture.AssetType == TypeOf<CompoundDecorationAsset>();
    const std::optional<int> divisor = QualityManager::DownscaleFraction(texture.AssetType, tier);
    if (!isDecoration || !divisor)
        return QualityManager::CalculateTextureSizeForFormat(texture.Format, texture.Size.x, texture.Size.y);

    // A shrunk RGBA32 texture is counted as compressed: 512x512 with divisor 2 becomes 256x256,
    // which is 64x64 blocks of 16 bytes, so 65,536 bytes instead of 1,048,576.
    const TextureFormat format = texture.Format == TextureFormat::RGBA32 ? TextureFormat::Compressed : texture.Format;
    const Vector2Int size = texture.Size / *divisor;
    // Integer division can turn a side of 1 into 0, and the texture would then count as nothing.
    return QualityManager::CalculateTextureSizeForFormat(format, std::max(size.x, 1), std::max(size.y, 1));
}

} // namespace

// Worked out once, so a screen override set later changes GetFactoredScreenSize but not the memory
// prediction.
QualityManager::QualityManager() {
    for (const Tier tier : EnumValues<Tier>()) PipelineRTMemoryinMb[tier] = RenderTargetMegabytes(tier);
}

QualityManager* QualityManager::Instance() { return instance.get(); }

QualityManager& QualityManager::MakeInstance() {
    if (!instance) instance.reset(new QualityManager());
    return *instance;
}

// Pointers and references handed out earlier dangle after this. The next MakeInstance starts with
// no chosen tier.
void QualityManager::Dispose() { instance.reset(); }

// None means that no tier has been chosen yet. The fallback is stored, and takes no account of
// memory.
Tier QualityManager::TargetQualityTier() {
    if (_targetQualityTier == Tier::None) _targetQualityTier = EvaluateVendorTier();
    return _targetQualityTier;
}

QualityVerdict QualityManager::EvaluateTargetQualityTier() {
    if (OverrideQualityTier != Tier::None) {
        _targetQualityTier = OverrideQualityTier;
        return {};
    }

    const auto memory = static_cast<float>(OverrideMemorySize ? OverrideMemorySize : Device::Facts().MemoryMegabytes);
    const bool fitsAtAll = PredictMemoryUsageGB(Tier::Low) <= memory * MAX_MEMORY_AVAILABLE_PERCENTAGE;
    if (!fitsAtAll && !PreventEvaluationToUnsupportedTier) {
        _targetQualityTier = Tier::Unsupported;
        return {.IsError = true};
    }

    // Higher tiers face a stricter limit than the check for Low above: with 4000 MB, Low may need
    // up to 2400 MB (60%), but a higher tier only 1760 MB (55% times 0.8).
    const float budget = memory * MIN_MEMORY_AVAILABLE_PERCENTAGE * TIER_REDUCTION_THRESHOLD;
    // The vendor cap is High at most, so evaluation yields Ultra only through OverrideQualityTier.
    _targetQualityTier = DeviceUtils::IsLowTierDevice() ? Tier::Low : std::min(MaxGraphicsTier, MaxVendorTier);
    // Low is not tested against this budget, so content whose need at Low lies between the two
    // limits ends there without an error. Stepping down by one relies on the enumerators being
    // consecutive and ordered from lowest to highest.
    while (_targetQualityTier > Tier::Low && PredictMemoryUsageGB(_targetQualityTier) > budget)
        _targetQualityTier = static_cast<Tier>(static_cast<int>(_targetQualityTier) - 1);
    return {};
}

Tier QualityManager::EvaluateVendorTier() {
    const std::string name = Strings::ToLower(Device::Facts().Graphics.Name);
    const auto is = [&](std::string_view family, std::string_view model) {
        return Strings::Contains(name, family) && Strings::Contains(name, model);
    };
    return is("powervr", "8320") || is("adreno", "506") ? Tier::Low : Tier::High;
}

Tier QualityManager::EvaluateGraphicsDeviceTier() {
    const GraphicsDeviceType api = Device::Facts().Graphics.Type;
    return api == GraphicsDeviceType::OpenGLES2 || api == GraphicsDeviceType::OpenGLES3 ? Tier::High : Tier::Ultra;
}

// On a screen 1440 pixels high, Low gets 0.5 and both Medium and High get 0.75. At 1080 pixels
// they get 0.667, 0.75 and 1.
float QualityManager::GetResolutionFactorForTier(Tier tier) {
    switch (tier) {
    case Tier::Low: return std::max(0.5f, GetScaledResolution(720));
    case Tier::Medium: return std::max(0.75f, GetScaledResolution(720));
    case Tier::High: return std::min(1.0f, GetScaledResolution(1080));
    case Tier::Ultra: return 1;
    default: return 0.5f;
    }
}

Vector2Int QualityManager::GetBaseScreenSize() {
    // An override of 0 by 0 counts as none, so setting that returns to the real screen.
    return screenSizeOverride != Vector2Int::Zero ? screenSizeOverride : Vector2Int{Screen::Width(), Screen::Height()};
}

void QualityManager::SetScreenSizeOverride(int width, int height) { screenSizeOverride = {width, height}; }

Vector2Int QualityManager::GetFactoredScreenSize() { return ScreenSizeAt(TargetQualityTier()); }

float QualityManager::GetScaledResolution(float targetScreenHeight) {
    return targetScreenHeight / static_cast<float>(GetBaseScreenSize().y);
}

const OrderedMap<Type, AssetDownscaleInfo>& QualityManager::AssetDownscaleInfos() {
    static const AssetDownscaleInfo halved{{{Tier::Medium, 2}, {Tier::Low, 2}}};
    static const OrderedMap<Type, AssetDownscaleInfo> infos{{TypeOf<CompoundDecorationAsset>(), halved},
                                                            {TypeOf<StickerSheetAsset>(), halved},
                                                            {TypeOf<DecorationAsset>(), halved}};
    return infos;
}

std::optional<int> QualityManager::DownscaleFraction(Type assetType, Tier tier) {
    const AssetDownscaleInfo* info = Find(AssetDownscaleInfos(), assetType);
    const int* divisor = info ? Find(info->DownscaleFractionsPerTier, tier) : nullptr;
    return divisor ? std::optional(*divisor) : std::nullopt;
}

// Although const, the first call makes the shared predictor load its model, so it can throw when
// that resource is missing.
float QualityManager::PredictMemoryUsageGB(Tier tier) const {
    const AssetSizes& sizes = AssetSizeMonitor::Sizes();
    return predictor.PredictUsage(PipelineRTMemoryinMb.at(tier), TextureMegabytes(tier), VertexMegabytes(),
                                  sizes.BrickCount, sizes.TotalMeshCount, sizes.StepCount);
}

// A plain sum that uses neither the predictor nor the render targets.
float QualityManager::CalculateSkuMemoryUsage(Tier tier) {
    const auto materials = static_cast<float>(AssetSizeMonitor::Sizes().TotalMaterialCount);
    return VertexMegabytes() + TextureMegabytes(tier) + materials * MB_PER_MATERIAL;
}

std::uint64_t QualityManager::CalculateTotalTextureSize(Tier tier, const std::vector<TextureInfo>& textureInfos) {
    std::uint64_t total = 0;
    for (const TextureInfo& texture : textureInfos) total += TextureBytes(texture, tier);
    return total;
}

std::uint64_t QualityManager::CalculateTextureSizeForFormat(TextureFormat format, int width, int height) {
    // Rounds each side up to whole blocks: a compressed 5x5 texture takes 2x2 blocks, hence 64
    // bytes.
    const auto blocks = [&](std::uint64_t side) { return ((width + side - 1) / side) * ((height + side - 1) / side); };
    switch (format) {
    case TextureFormat::Alpha8: return blocks(1);
    case TextureFormat::RGB24: return blocks(1) * 3;
    case TextureFormat::RGBA32:
    case TextureFormat::RFloat: return blocks(1) * 4;
    case TextureFormat::RGHalf:
    case TextureFormat::RGBAHalf: return blocks(1) * 8;
    case TextureFormat::RGBAFloat: return blocks(1) * 16;
    case TextureFormat::Compressed: return blocks(4) * 16;
    // A format not listed above adds nothing to the totals.
    default: return 0;
    }
}

} // namespace QudaPlatform
