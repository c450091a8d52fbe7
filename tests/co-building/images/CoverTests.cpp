#include <chrono>

#include "cache/DataDiskCache.h"
#include "co-building/experience/VarnelExperience.h"
#include "co-building/images/Texture2DExtensions.h"
#include "co-building/loading/SkuImageGenerator.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelManager.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SkuInfo.h"
#include "content/product/SubModelInfo.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/storage/Settings.h"
#include "support/co-building/CoBuildingStart.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/Pixels.h"
#include "support/samples/SampleService.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A co-building start whose loader has the co-building sample and its two sub-models loaded.
struct SubModelCovers : testing::Test, CoBuildingStart {
    SubModelCovers() : CoBuildingStart({.Metadata = Sku::CO_BUILDING, .SetDefaultRenderPipelineAsset = true}) {}

    ISkuImageGenerator& Generator() const { return *Loader().GetSkuImageGenerator(); }

    void LoadProduct(bool withSubModels) {
        Experience->SkuOptions()->SetSkuData(Sku::CO_BUILDING, "", "");
        for (auto load : {&VarnelSkuDataLoader::LoadSkuInfo, &VarnelSkuDataLoader::LoadAllSubModelData}) {
            bool done = false;
            (Loader().*load)(nullptr, [&] { done = true; }, [&](std::exception_ptr) { done = true; }).Forget();
            ASSERT_TRUE(RunUntil([&] { return done; }));
            if (!withSubModels) return;
        }
    }

    /// How the pass ended: "complete", "failed" or nothing.
    std::vector<std::string> Generate(bool force = false) {
        std::vector<std::string> calls;
        const auto task = Generator().GenerateImagesFromLoadedSubModels(
            512, force, [&] { calls.push_back("complete"); }, [&] { calls.push_back("failed"); },
            [&] { calls.push_back("canceled"); });
        EXPECT_TRUE(task.IsCompleted()) << "the pass ends within the call";
        return calls;
    }
};

TEST(SubModelCoverSize, FollowsThePreferredBoxWithinItsBounds) {
    struct Case {
        float Width, Height;
        int ExpectedWidth;
        float Padding;
    };
    for (const Case& test :
         std::vector<Case>{{1.5f, 1, 768, 0}, {2, 1, 921, 0}, {1, 1, 512, 51.2f}, {1, 4, 409, 51.2f}}) {
        const auto [width, padding] = SkuImageGenerator::ImageSizeFor({0, 0, 5}, {test.Width, test.Height, 5}, 512);
        EXPECT_EQ(width, test.ExpectedWidth) << test.Width << "x" << test.Height;
        EXPECT_FLOAT_EQ(padding, test.Padding) << test.Width << "x" << test.Height;
    }
}

TEST(SubModelCoverFiles, APictureFileIsCompressedOnlyWhenBlocksFitIt) {
    const std::filesystem::path folder = Folders::TemporaryCache() / "covers";
    std::filesystem::create_directories(folder);
    for (const auto& [width, compressed] : std::vector<std::pair<int, bool>>{{1000, true}, {1001, false}}) {
        const std::filesystem::path file = folder / (std::to_string(width) + ".png");
        Files::WriteBytes(file, ImageCodec::EncodePng(Bitmap{width, 600, std::vector<Color32>(width * 600)}));
        const Ref<Texture2D> texture = Texture2DExtensions::LoadFromPath(file, false);
        EXPECT_EQ(texture->Size(), (Vector2Int{width, 600}));
        EXPECT_EQ(texture->Format() == TextureFormat::Compressed, compressed) << width;
    }
    EXPECT_ANY_THROW(Texture2DExtensions::LoadFromPath({}, true));
}

TEST_F(SubModelCovers, ASubModelWithoutACoverGetsARendered512HighPngThatTheNextRunReuses) {
    LoadProduct(true);
    const std::vector<Ref<SubModelInfo>> subModels = Loader().GetSkuInfo()->SubModels;
    ASSERT_GE(subModels.size(), 2u);
    subModels[0]->CoverUrl = "https://media.example.invalid/placeholder.png";
    subModels[1]->CoverUrl.clear();

    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Generate(), std::vector<std::string>{"complete"});
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::cout << "[ measure ] " << spent.count() / 2 << " ms per sub-model cover of 512 high\n";
    EXPECT_FALSE(Generator().IsGeneratingSubModelImages());
    RunFrames(1);
    EXPECT_EQ(SceneObject::Find(SkuImageGenerator::CAMERA_NAME), nullptr) << "the camera goes with the pass";

    std::vector<Bytes> covers;
    for (const Ref<SubModelInfo>& subModel : subModels) {
        EXPECT_EQ(subModel->CoverUrl, "LauncherCard_" + subModel->VxId);
        const std::optional<Bytes> png = DataDiskCache::Instance().LoadRawBytes(subModel->CoverUrl);
        ASSERT_TRUE(png);
        const auto bitmap = ImageCodec::Decode(*png);
        ASSERT_TRUE(bitmap);
        EXPECT_EQ(bitmap->Height, 512);
        EXPECT_GE(bitmap->Width, 409);
        EXPECT_LE(bitmap->Width, 921);
        int opaque = 0;
        for (const Color32& pixel : bitmap->Pixels) opaque += pixel.a > 0;
        EXPECT_GT(opaque, 1000) << "the model is in the picture";
        EXPECT_EQ(bitmap->Pixels.front().a, 0) << "on a clear background";
        SavePicture(*bitmap, "sub-model-cover-" + subModel->VxId);
        covers.push_back(*png);
    }

    // The next run: the entries are found again, even when generation is forced, and nothing is drawn.
    subModels[0]->CoverUrl.clear();
    subModels[1]->CoverUrl = "https://media.example.invalid/placeholder.png";
    EXPECT_EQ(Generate(true), std::vector<std::string>{"complete"});
    for (std::size_t index = 0; index < subModels.size(); ++index) {
        EXPECT_EQ(subModels[index]->CoverUrl, "LauncherCard_" + subModels[index]->VxId);
        EXPECT_EQ(*DataDiskCache::Instance().LoadRawBytes(subModels[index]->CoverUrl), covers[index]);
    }
}

TEST_F(SubModelCovers, EveryPassThatCannotDrawStillCallsBack) {
    EXPECT_EQ(Generate(), std::vector<std::string>{"failed"}) << "no product";
    EXPECT_TRUE(Log.Has("No submodels data loaded. Cannot Generate images."));

    LoadProduct(false);
    for (const Ref<SubModelInfo>& subModel : Loader().GetSkuInfo()->SubModels) subModel->CoverUrl.clear();
    EXPECT_EQ(Generate(), std::vector<std::string>{"failed"}) << "no timelines loaded";
    EXPECT_FALSE(Generator().IsGeneratingSubModelImages());
    RunFrames(1);
    EXPECT_EQ(SceneObject::Find(SkuImageGenerator::CAMERA_NAME), nullptr);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
