/*
 * Checks how the quality tier is chosen from memory, graphics chip and content size, and what a
 * lower tier does to the textures. Device facts and the static overrides of QualityManager are
 * shared state, so each test sets them before it evaluates a tier. The later tests cover the byte
 * counts, predictor inputs and device values, then run AssetRuntimeProcessor on real and hand-made
 * decorations.
 */
#include <gmock/gmock.h>

#include "content/assets/AssetSizeMonitor.h"
#include "content/assets/DecorationAsset.h"
#include "content/device/DeviceUtils.h"
#include "content/device/TavoApplication.h"
#include "content/quality/AssetRuntimeProcessor.h"
#include "content/quality/QualityManagerPredictor.h"
#include "engine/device/Device.h"
#include "engine/graphics/Texture.h"
#include "support/content/LoadedProduct.h"
#include "support/engine/Pixels.h"
#include "support/engine/Processes.h"

namespace {

using namespace QudaPlatform;
using namespace Testing;
using enum SrpGraphicsTier;

// Starts again from the simulated phone on each call, so memory and chip name are the only facts
// that differ between cases.
void DescribeDevice(int megabytes, std::string gpu = "Some GPU") {
    DeviceFacts facts = Device::SimulatedPhone();
    facts.MemoryMegabytes = megabytes;
    facts.Graphics.Name = std::move(gpu);
    Device::Describe(facts);
}

TEST(QualityManager, EachTierHasItsResolution) {
    // The odd width brings out the rounding: half of 1081 is 540.5 and ends as 540, while three
    // quarters is 810.75 and ends as 811. A higher tier need not mean more pixels, as High has
    // fewer than Low here.
    QualityManager::SetScreenSizeOverride(1081, 2400);
    QualityManager& quality = QualityManager::MakeInstance();
    const std::pair<SrpGraphicsTier, Vector2Int> sizes[] = {
        {Low, {540, 1200}}, {Medium, {811, 1800}}, {High, {486, 1080}}, {Ultra, {1081, 2400}}};
    for (const auto& [tier, size] : sizes) {
        quality.SetTargetQualityTier(tier);
        EXPECT_EQ(quality.GetFactoredScreenSize(), size) << ToFriendlyString(tier);
    }
    // 540 x 1200 pixels at 96 each make 62,208,000, or about 59.3 after the division by 1048576.
    EXPECT_FLOAT_EQ(quality.PipelineRTMemoryinMb.at(Low), 540 * 1200 * 96 / 1048576.0f);
}

TEST(QualityManager, TheTierStepsDownUntilTheContentFits) {
    QualityManager::SetScreenSizeOverride(2400, 1080);
    AssetSizeMonitor::RegisterSkuParams(300, 80);
    QualityManager& quality = QualityManager::MakeInstance();
    // Sets the memory, evaluates again and returns the tier, checking on the way that an error is
    // reported exactly when the tier is Unsupported.
    const auto tierWith = [&](float megabytes) {
        QualityManager::OverrideMemorySize = int(megabytes);
        const bool isError = quality.EvaluateTargetQualityTier().IsError;
        EXPECT_EQ(isError, quality.TargetQualityTier() == Unsupported);
        return quality.TargetQualityTier();
    };
    // Turns the budget round: dividing the prediction by 0.44 gives the memory at which a tier
    // just fits. The 2 covers the fraction that int() cuts off. A prediction of 440 gives 1002,
    // which fits, and 4 less gives 998, which is below the limit of 1000.
    const auto justEnoughFor = [&](SrpGraphicsTier tier) { return quality.PredictMemoryUsageGB(tier) / 0.44f + 2; };

    // An override of 0 is not taken as a device without memory, which would end far below High.
    EXPECT_EQ(tierWith(0), High);
    EXPECT_EQ(tierWith(justEnoughFor(Medium)), Medium);
    EXPECT_EQ(tierWith(justEnoughFor(Medium) - 4), Low);
    EXPECT_EQ(tierWith(256), Unsupported);
    QualityManager::PreventEvaluationToUnsupportedTier = true;
    EXPECT_EQ(tierWith(256), Low);
    // A fixed tier wins over the memory check, so it has to be set last or it would hide the
    // results above.
    QualityManager::OverrideQualityTier = Ultra;
    EXPECT_EQ(tierWith(256), Ultra);
}

TEST(QualityManager, WeakDevicesStartLow) {
    const std::tuple<int, const char*, SrpGraphicsTier> cases[] = {{4096, "PowerVR Rogue GE8320", Low},
                                                                   {4096, "Adreno (TM) 506", Low},
                                                                   {4096, "Adreno (TM) 610", High},
                                                                   {1024, "", Low},
                                                                   {1025, "", High}};
    // Ample memory for the content keeps the budget from lowering the tier. A Low result then
    // comes from the described device: its chip name, or memory of 1024 or less.
    QualityManager::OverrideMemorySize = 8192;
    for (const auto& [memory, gpu, tier] : cases) {
        DescribeDevice(memory, gpu);
        // Drops the previous instance, so that the next one is made under the new device facts.
        QualityManager::Dispose();
        QualityManager::MakeInstance().EvaluateTargetQualityTier();
        EXPECT_EQ(QualityManager::Instance()->TargetQualityTier(), tier) << memory << gpu;
    }
}

TEST(QualityManager, OnlyDecorationsCountAsShrunk) {
    const std::vector<TextureInfo> textures{{{10, 1}, TextureFormat::RGBA32, TypeOf<DecorationAsset>()},
                                            {{8, 8}, TextureFormat::RGBA32, TypeOf<StickerSheetAsset>()}};
    EXPECT_EQ(QualityManager::CalculateTotalTextureSize(High, textures), 40u + 256u);
    // Low brings the decoration from 40 bytes to 32, while the sticker sheet stays at 8 x 8 x 4 =
    // 256.
    EXPECT_EQ(QualityManager::CalculateTotalTextureSize(Low, textures), 32u + 256u);
}

TEST(AssetSizes, CountTheBytesOfEachFormatBlockByBlock) {
    const struct {
        TextureFormat Format;
        int Width;
        int Height;
        // Compressed pictures are counted in blocks of 4 x 4 pixels at 16 bytes, and a started
        // block counts whole: 5 x 5 needs 2 x 2 blocks, or 64 bytes, and 1000 x 600 needs 250 x
        // 150, or 600,000.
        std::uint64_t Bytes;
    } cases[] = {{TextureFormat::RGB24, 1000, 600, 1'800'000}, {TextureFormat::Compressed, 1000, 600, 600'000},
                 {TextureFormat::Compressed, 5, 5, 64},        {TextureFormat::Alpha8, 3, 3, 9},
                 {TextureFormat::RGBAFloat, 2, 2, 64},         {TextureFormat::RGBA32, 2, 3, 24}};
    for (const auto& [format, width, height, bytes] : cases) {
        EXPECT_EQ(QualityManager::CalculateTextureSizeForFormat(format, width, height), bytes) << width;
        const auto texture = Make<Texture2D>(width, height, format);
        EXPECT_EQ(AssetSizeMonitor::CalculateTextureSize(texture), bytes) << width;
    }
    EXPECT_EQ(QualityManager::CalculateTextureSizeForFormat(TextureFormat::RGHalf, 2, 2), 32u);
    EXPECT_EQ(AssetSizeMonitor::CalculateTextureSize(nullptr), 0u);
}

TEST(QualityManagerPredictor, TransformsAndStandardisesItsInputs) {
    const auto inputs = QualityManagerPredictor::ApplyYeoJohnson({-2, 100, 0, 0, 0, 0});
    EXPECT_NEAR(inputs[0], -318.42, 1e-3);
    EXPECT_NEAR(inputs[1], 0.293, 1e-2);
    // Yeo-Johnson maps 0 to 0, so this value shows the standardising step alone.
    EXPECT_NEAR(inputs[2], -3.115, 1e-2);
}

TEST(DeviceFacts, MemoryPlatformTagAndVersion) {
    // Memory goes to 512, 1024 or 2048. A value half way goes up, as 768 and 1536 do, 1500 goes
    // down, and 300 and 6000 are held at the ends.
    for (const auto& [memory, rounded] : {std::pair(300, 512), {768, 1024}, {1500, 1024}, {1536, 2048}, {6000, 2048}}) {
        DescribeDevice(memory);
        EXPECT_EQ(TavoApplication::MemorySize(), rounded) << memory;
    }
    EXPECT_EQ(TavoApplication::PlatformTag({"app", "-PLATFORMTAG", "IOS"}), "ios");
    const EnvironmentVariable tag("TAVO_PLATFORM_TAG", "Other");
    // The argument is last and has no value, so the environment variable decides.
    EXPECT_EQ(TavoApplication::PlatformTag({"app", "-platformTag"}), "other");

    // Parts compare as numbers; as text, 1.10.0 would come before 1.9.
    EXPECT_LT(VersionNumber::Parse("1.9"), VersionNumber::Parse("1.10.0"));
    for (const char* text : {"1", "1.x", "1.-2", "1.2.3.4.5"})
        EXPECT_THROW(VersionNumber::Parse(text), FormatException) << text;

    Device::Resize(1080, 2400);
    // 1080 pixels at 400 per inch are 2.7 inches, times 2.54 is 6.858 cm.
    EXPECT_NEAR(DeviceUtils::GetScreenSizeInCm(400).x, 6.858, 1e-4);
}

using AssetRuntimeProcessorTest = GraphicsTest;

TEST_F(AssetRuntimeProcessorTest, HalvesPrintsAndStickersOnceAndKeepsTheirNames) {
    const auto processor = Make<AssetRuntimeProcessor>();
    LoadedProduct product(Sku::LIGHTHOUSE);
    const Ref<SubBuildDraft> draft = product.LoadBricks()->SubBuildDraft;
    OrderedSet<CompoundDecorationAsset*> prints;
    OrderedSet<DecorationAsset*> stickers;
    draft->CollectConstituentEntities(prints);
    draft->CollectConstituentEntities(stickers);
    // With either set empty, the comparisons below would say nothing about that kind.
    ASSERT_FALSE(prints.empty() || stickers.empty());
    // Gathers the textures afresh on each call, so it also sees ones that have been replaced.
    // Divisor 1 gives the present sizes and 2 the sizes expected after halving; both must be taken
    // before any processing.
    const auto describe = [&](int divisor) {
        std::vector<Ref<Texture2D>> textures = Map(stickers, &DecorationAsset::Decoration);
        for (const auto* print : prints) Append(textures, print->Decorations);
        return Map(textures,
                   [&](Texture2D* texture) { return texture->Name + (texture->Size() / divisor).ToString(); });
    };
    const auto whole = describe(1);
    const auto halved = describe(2);

    processor->ProcessAssets(High);
    EXPECT_EQ(describe(1), whole);
    processor->ProcessAssets(Low);
    // The second run must change nothing, or the textures would end at a quarter of their width
    // and height.
    processor->ProcessAssets(Low);
    EXPECT_EQ(describe(1), halved);
}

TEST_F(AssetRuntimeProcessorTest, KeepsTheColourAndAtLeastOnePixel) {
    const Color brown{0.6f, 0.4f, 0.2f, 0.5f};
    const auto sliver = Make<Texture2D>(1, 4);
    sliver->SetPixels(std::vector(4, brown));
    const auto print = Make<CompoundDecorationAsset>(AssetArgs());
    // Width 1 would halve to 0 and has to stay at 1, while height 4 becomes 2. The null entry must
    // be passed over.
    print->Decorations = {sliver, nullptr};
    const auto processor = Make<AssetRuntimeProcessor>();
    processor->RegisterAsset(print);

    processor->ProcessAssets(Medium);
    EXPECT_EQ(print->Decorations[0]->Size(), (Vector2Int{1, 2}));
    EXPECT_THAT(print->Decorations[0]->GetPixels32()[0], IsColor(brown));
}

} // namespace
