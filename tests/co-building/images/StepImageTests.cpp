#include <chrono>

#include "cache/DataDiskCache.h"
#include "co-building/images/VarnelImageLoader.h"
#include "engine/graphics/ImageCodec.h"
#include "framework/helpers/TextureExtensions.h"
#include "support/engine/Frames.h"
#include "support/rendering/BrickStage.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline-data/side-data/StoryItemData.h"
#include "timeline/data/SubBuildInfo.h"

namespace Testing {
namespace {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;

/// A loaded sample path, a co-building snapshot service over its scene and a record of every picture delivered.
class StepImageTest : public BrickStage {
protected:
    struct Delivery {
        TimelineStep* Step;
        Ref<Texture> Picture;
    };

    StepImageTest() { _images = Make<VarnelImageService>(_main, _lighthouse.Context->ExplosionsManager); }

    /// One for each step id: a closing step shares the id of the step that it closes.
    std::vector<BiStep*> BuildingSteps() const {
        std::vector<BiStep*> steps;
        std::set<std::string> ids;
        for (TimelineStep* step : _lighthouse.Timeline->Timeline())
            if (auto* biStep = step->As<ZemoraStep>(); biStep && ids.insert(biStep->Id()).second)
                steps.push_back(biStep);
        return steps;
    }

    StepImageCallback Record() {
        return [this](TimelineStep* step, const Ref<Texture>& picture) { _delivered.push_back({step, picture}); };
    }

    Ref<VarnelImageLoader> Loader(float imagesPerFrame = VarnelImageLoader::DEFAULT_IMAGES_PER_FRAME,
                                  std::string prefix = "StepStrip_") {
        return _loaders.emplace_back(Make<VarnelImageLoader>(_images, false, true, imagesPerFrame, prefix));
    }

    // The records die with the test; the loaders must not call them later.
    void TearDown() override {
        for (const Ref<VarnelImageLoader>& loader : _loaders) loader->Dispose();
    }

    static constexpr Vector2Int SIZE{96, 96};
    SampleTimeline _lighthouse{Sku::LIGHTHOUSE};
    Ref<VarnelImageService> _images;
    std::vector<Delivery> _delivered;
    std::vector<Ref<VarnelImageLoader>> _loaders;
};

TEST_F(StepImageTest, HandoverPictureOfASubBuildsLastStepIsItsStartPicture) {
    const std::vector<BiStep*> steps = BuildingSteps();
    auto* last = steps.back()->As<ZemoraStep>();
    ASSERT_TRUE(last);
    SubBuildInfo* root = last->ParentSubBuild;
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->LastBiStep() == last && !root->StartImageViewInfos.empty());

    EXPECT_EQ(VarnelImageService::SelectHandoverView(last), root->StartImageViewInfos.front().Get());
    EXPECT_EQ(VarnelImageService::SelectHandoverView(steps.front()), ImageService::SelectViewForStep(steps.front()));
    steps.front()->HasSpecialEop() = true;
    if (!steps.front()->ExtraViews.empty())
        EXPECT_EQ(VarnelImageService::SelectHandoverView(steps.front()), steps.front()->ExtraViews.front().Get());

    const Bitmap picture = _images->GetHandoverSnapshot(last, nullptr, SIZE)->ReadBitmap();
    EXPECT_EQ(picture.Width, SIZE.x);
    EXPECT_TRUE(FindOpaqueBox(picture));
    EXPECT_EQ(PixelAt(picture, {0, 0}).a, 0) << "the background is cleared";

    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 5; ++round)
        _images->GetHandoverSnapshot(last, nullptr, Vector2Int{384, 384})->Destroy();
    const std::chrono::duration<double, std::milli> spent = std::chrono::steady_clock::now() - start;
    std::cout << "[ measure ] " << spent.count() / 5 << " ms per hand-over picture of 384 x 384\n";
}

TEST_F(StepImageTest, WhatIsNoBuildingStepHasNoHandoverPicture) {
    auto film = Make<MediaStep>("Film", std::make_shared<VideoMediaData>());
    EXPECT_FALSE(VarnelImageService::SelectHandoverView(film));
    EXPECT_FALSE(_images->GetHandoverSnapshot(film, nullptr, SIZE));
    EXPECT_FALSE(_images->GetHandoverSnapshot(nullptr, nullptr, SIZE));
}

TEST_F(StepImageTest, ARootSubBuildsButtonIsPicturedFromItsLastStep) {
    SubBuildInfo* root = GetRootSubBuild(BuildingSteps().back());
    ASSERT_TRUE(root && !root->ParentStep);
    const Bitmap picture = _images->GetTroubleshooterButtonSnapshot(root, nullptr, SIZE)->ReadBitmap();
    EXPECT_TRUE(FindOpaqueBox(picture));
    EXPECT_EQ(PixelAt(picture, {0, 0}).a, 0);
}

/// The path's explosions manager, counting the times that it is asked to put the live view's arrows back.
class ArrowCounter final : public Object, public virtual IExplosionsManager {
public:
    explicit ArrowCounter(IExplosionsManager* inner) : _inner(inner) {}

    int Refreshes = 0;

    void RefreshArrows() override {
        ++Refreshes;
        _inner->RefreshArrows();
    }
    void RefreshExplosions(ExplosionMask mask) override { _inner->RefreshExplosions(mask); }
    void UndoExplosions(ExplosionMask mask) override { _inner->UndoExplosions(mask); }
    void SetTemporaryExplosions(const ViewInfo* view, ExplosionMask mask) override {
        _inner->SetTemporaryExplosions(view, mask);
    }
    void SetTemporaryExplosions(const ExplodeList& explosions, ExplosionMask mask) override {
        _inner->SetTemporaryExplosions(explosions, mask);
    }
    void RevertTemporaryExplosions() override { _inner->RevertTemporaryExplosions(); }
    bool HasExplode(const MekLib::Explode* explode) const override { return _inner->HasExplode(explode); }
    void SetExplosions(const ViewInfo* view) override { _inner->SetExplosions(view); }
    void ApplyExplosions(ExplosionMask mask) override { _inner->ApplyExplosions(mask); }
    void RevertExplosions(ExplosionMask mask, bool isPrimary) override { _inner->RevertExplosions(mask, isPrimary); }
    void SetArrowsVisibility(bool areVisible) override { _inner->SetArrowsVisibility(areVisible); }
    std::vector<BaseConfigureRenderer*> GetLines(const MekLib::Explode* explode) const override {
        return _inner->GetLines(explode);
    }
    void Cleanup() override { _inner->Cleanup(); }

private:
    IExplosionsManager* _inner;
};

TEST_F(StepImageTest, EitherCoBuildingPictureGivesTheLiveViewItsArrowsBack) {
    const auto counter = Make<ArrowCounter>(_lighthouse.Context->ExplosionsManager.Get());
    _images = Make<VarnelImageService>(_main, counter);
    BiStep* last = BuildingSteps().back();
    _images->GetHandoverSnapshot(last, nullptr, SIZE);
    EXPECT_EQ(counter->Refreshes, 1);
    _images->GetTroubleshooterButtonSnapshot(GetRootSubBuild(last), nullptr, SIZE);
    EXPECT_EQ(counter->Refreshes, 2);
    _images->GetHandoverSnapshot(nullptr, nullptr, SIZE);
    EXPECT_EQ(counter->Refreshes, 2) << "nothing drawn, nothing to put back";
}

TEST_F(StepImageTest, DrawsOnePictureEveryFifthFrameNewestFirst) {
    const Ref<VarnelImageLoader> loader = Loader();
    const std::vector<BiStep*> steps = BuildingSteps();
    ASSERT_GE(steps.size(), 3u);
    loader->GenerateImageWithCallback(steps[0], SIZE, Record());
    loader->GenerateImageWithCallback(steps[1], SIZE, Record());
    loader->GenerateImageWithCallback(steps[2], SIZE, Record(), false);
    EXPECT_EQ(loader->QueueSize(), 3);
    EXPECT_TRUE(loader->IsLoading(loader->GetCacheKey(*steps[1], SIZE)));

    std::vector<int> framesOfPictures;
    std::chrono::duration<double, std::milli> drawing{};
    for (int frame = 1; frame <= 15; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        RunFrames(1);
        const size_t before = framesOfPictures.size();
        while (framesOfPictures.size() < _delivered.size()) framesOfPictures.push_back(frame);
        if (framesOfPictures.size() > before) drawing += std::chrono::steady_clock::now() - start;
    }
    EXPECT_THAT(framesOfPictures, testing::ElementsAre(5, 10, 15));
    ASSERT_EQ(_delivered.size(), 3u);
    EXPECT_EQ(_delivered[0].Step, steps[1]) << "the latest priority request comes first";
    EXPECT_EQ(_delivered[1].Step, steps[0]);
    EXPECT_EQ(_delivered[2].Step, steps[2]);
    for (const Delivery& delivery : _delivered) {
        ASSERT_TRUE(delivery.Picture);
        EXPECT_EQ(delivery.Picture->Size(), SIZE);
    }
    EXPECT_FALSE(loader->IsLoading(loader->GetCacheKey(*steps[1], SIZE)));
    std::cout << "[ measure ] " << drawing.count() / 3 << " ms per step picture of 96 x 96\n";
}

TEST_F(StepImageTest, TwoRequestsForOnePictureDrawItOnce) {
    const Ref<VarnelImageLoader> loader = Loader(1);
    BiStep* step = BuildingSteps().front();
    loader->GenerateImageWithCallback(step, SIZE, Record());
    loader->GenerateImageWithCallback(step, SIZE, Record());
    RunFrames(1);
    EXPECT_EQ(_delivered.size(), 1u);
    RunFrames(1);
    ASSERT_EQ(_delivered.size(), 2u) << "the second is a memory hit, drawn no more";
    EXPECT_EQ(_delivered[0].Picture.Get(), _delivered[1].Picture.Get());
    EXPECT_TRUE(loader->IsImageCached(step, SIZE));

    loader->GenerateImageWithCallback(step, SIZE, Record());
    EXPECT_EQ(_delivered.size(), 3u) << "a memory hit is delivered at once";
}

TEST_F(StepImageTest, AReleasedRequestIsNeverAnswered) {
    const Ref<VarnelImageLoader> loader = Loader(1);
    const std::vector<BiStep*> steps = BuildingSteps();
    loader->GenerateImageWithCallback(steps[0], SIZE, Record());
    loader->GenerateImageWithCallback(steps[0], SIZE, Record());
    loader->GenerateImageWithCallback(steps[1], SIZE, Record());
    loader->ReleaseImage(steps[0], SIZE);
    EXPECT_FALSE(loader->HasPendingRequest(steps[0], SIZE));
    EXPECT_TRUE(loader->HasPendingRequest(steps[1], SIZE));
    RunFrames(3);
    ASSERT_EQ(_delivered.size(), 1u);
    EXPECT_EQ(_delivered[0].Step, steps[1]);

    loader->ReleaseImage(steps[1], SIZE);
    EXPECT_FALSE(loader->IsImageCached(steps[1], SIZE));
    EXPECT_TRUE(_delivered[0].Picture->IsDestroyed() || _delivered[0].Picture->IsDoomed());
}

TEST_F(StepImageTest, ALaterLoaderFindsThePicturesOnDiskUntilTheyAreCleared) {
    BiStep* step = BuildingSteps().front();
    Ref<VarnelImageLoader> first = Loader(1);
    first->GenerateImageWithCallback(step, SIZE, Record());
    RunFrames(1);
    ASSERT_EQ(_delivered.size(), 1u);
    DataDiskCache::Instance().SaveRawData("OtherStrip_TimelineStep_x_1x1",
                                          ImageCodec::EncodePng(Bitmap{1, 1, std::vector<Color32>(1)}));
    first->Dispose();

    Ref<VarnelImageLoader> second = Loader(1);
    second->GenerateImageWithCallback(step, SIZE, Record());
    ASSERT_EQ(_delivered.size(), 2u) << "read from the disk cache at once";
    EXPECT_EQ(_delivered[1].Picture->Size(), SIZE);
    EXPECT_EQ(second->QueueSize(), 0);

    second->ClearAllImagesFromDiskCache();
    EXPECT_FALSE(DataDiskCache::Instance().Exists(second->GetCacheKey(*step, SIZE)));
    EXPECT_TRUE(DataDiskCache::Instance().Exists("OtherStrip_TimelineStep_x_1x1"));
    Ref<VarnelImageLoader> third = Loader(1);
    third->GenerateImageWithCallback(step, SIZE, Record());
    EXPECT_EQ(third->QueueSize(), 1);
}

TEST_F(StepImageTest, AnswersAtOnceWhatNeedsNoDrawing) {
    const std::string cover = "https://media.example.invalid/harbour-film-cover.png";
    Bitmap red{8, 4, std::vector<Color32>(32)};
    for (Color32& pixel : red.Pixels) pixel = {255, 0, 0, 255};
    DataDiskCache::Instance().SaveTexture(cover, ImageCodec::EncodePng(red));
    auto video = std::make_shared<VideoMediaData>();
    video->Cover = cover;
    auto film = Make<MediaStep>("Film", video);
    auto bags = Make<MediaStep>("Bags", std::make_shared<BagOpeningData>());

    const Ref<VarnelImageLoader> loader = Loader();
    loader->GenerateImageWithCallback(nullptr, SIZE, Record());
    loader->GenerateImageWithCallback(film, SIZE, Record());
    loader->GenerateImageWithCallback(bags, SIZE, Record());
    loader->EnableQueue = false;
    loader->GenerateImageWithCallback(BuildingSteps().front(), SIZE, Record());

    ASSERT_EQ(_delivered.size(), 4u);
    EXPECT_EQ(_delivered[0].Step, nullptr);
    EXPECT_FALSE(_delivered[0].Picture);
    ASSERT_TRUE(_delivered[1].Picture);
    EXPECT_EQ(_delivered[1].Picture->Size(), (Vector2Int{8, 4}));
    EXPECT_FALSE(_delivered[2].Picture);
    EXPECT_FALSE(_delivered[3].Picture);
    EXPECT_EQ(loader->QueueSize(), 0);
}

TEST_F(StepImageTest, ASlowRateIsBoundedAndDisposalEndsTheQueue) {
    const Ref<VarnelImageLoader> slow = Loader(0.001f);
    EXPECT_FLOAT_EQ(slow->ImagesPerFrame, VarnelImageLoader::MINIMUM_IMAGES_PER_FRAME);
    slow->GenerateImageWithCallback(BuildingSteps()[0], SIZE, Record());
    RunFrames(99);
    EXPECT_TRUE(_delivered.empty());
    RunFrames(1);
    EXPECT_EQ(_delivered.size(), 1u);

    const Ref<VarnelImageLoader> disposed = Loader(1);
    disposed->GenerateImageWithCallback(BuildingSteps()[1], SIZE, Record());
    disposed->Dispose();
    RunFrames(3);
    EXPECT_EQ(_delivered.size(), 1u);
    EXPECT_EQ(disposed->QueueSize(), 0);
    EXPECT_THROW(Make<VarnelImageLoader>(nullptr, false), ArgumentNullException);
}

} // namespace
} // namespace Testing
