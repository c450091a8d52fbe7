/*
 * Composes photos from a sample model, a theme and three avatars and samples the pixels of the
 * result. The fixture supplies the last step, the images and the theme; a
 * PhotoMomentScreenshotManager made from them turns ComposedSnapshotOptions into a square picture,
 * and returns the model's own picture beside it, which a later composition can take back in. An
 * overlay can change the colours and add a picture on top. One test works on the composition
 * template alone, and the last also measures how long composing takes.
 */
#include <chrono>

#include "co-building/images/VarnelImageService.h"
#include "co-building/photo/PhotoMomentCompositionController.h"
#include "co-building/photo/PhotoMomentOverlayData.h"
#include "co-building/photo/PhotoMomentScreenshotManager.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/ui/sprites/SpriteBuilder.h"
#include "framework/helpers/TextureExtensions.h"
#include "services/theming/FranchiseManager.h"
#include "support/rendering/BrickStage.h"
#include "support/samples/SampleService.h"
#include "support/timeline/SampleTimeline.h"
#include "timeline/data/BiStep.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// Left half red, right half blue: which way a sticker points shows in the picture.
Ref<Sprite> HalvedSticker() {
    return SpriteBuilder(32, 32, 1)
        .Fill(Shape::Box({0, 0, 16, 32}), Color::Red)
        .Fill(Shape::Box({16, 0, 16, 32}), Color::Blue)
        .Build();
}

// An overlay whose fields a test may change while the manager holds it. Whether it has a picture
// or a sticker override follows from the fields, so a default one changes no colour and adds
// nothing.
struct Overlay final : IPhotoMomentOverlayData {
    Ref<Sprite> Picture;
    Color Top = Color::White, Bottom = Color::White;
    std::string Stickers;
    Ref<Sprite> GetOverlay() const override { return Picture; }
    Ref<Sprite> GetStepImageOverride() const override { return nullptr; }
    Color GetBgColorTop() const override { return Top; }
    Color GetBgColorBottom() const override { return Bottom; }
    bool HasOverlay() const override { return Picture != nullptr; }
    bool HasStepImageOverride() const override { return false; }
    const std::string& GetStickerDataManagerOverrideName() const override { return Stickers; }
    bool HasStickerDataManagerOverride() const override { return !Stickers.empty(); }
};

// Order matters among the members: Theme is taken from Themes and therefore stands after it, and
// the constructor's body reads Theme and Lighthouse, which are complete by then.
struct PhotoComposition : BrickStage {
    PhotoComposition() {
        Images = Make<VarnelImageService>(_main, Lighthouse.Context->ExplosionsManager);
        Step = Lighthouse.Data->Steps.back();
        // Sprites and indexes are filled side by side, so entry i of both lists belongs to the
        // same avatar. The indexes are deliberately neither sorted nor consecutive, so a mix-up of
        // position and index would show.
        for (int index : {5, 0, 12}) {
            Avatars.push_back(Theme->GetAvatarsData()->GetIcon(index).FullIcon);
            Indexes.push_back(index);
        }
    }

    std::unique_ptr<PhotoMomentScreenshotManager> Manager(std::shared_ptr<const IPhotoMomentOverlayData> overlay = {}) {
        return std::make_unique<PhotoMomentScreenshotManager>(Step, Images, Theme, std::move(overlay), "harbour");
    }
    ComposedSnapshotOptions Options(bool frame = false) const {
        return {.ShowFrame = frame, .AvatarSprites = Avatars, .AvatarIndexes = Indexes};
    }
    // The cast is unchecked: it holds for sprites on a Texture2D, as the composed pictures here
    // are.
    static Bitmap PixelsOf(const Ref<Sprite>& sprite) {
        return static_cast<Texture2D*>(sprite->Texture.Get())->ToBitmap();
    }

    SampleTimeline Lighthouse{Sku::LIGHTHOUSE};
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    // Borrowed from Themes, which has to outlive it; a franchise of another type would give null
    // here.
    VarnelFranchiseData* Theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
    Ref<VarnelImageService> Images;
    BiStep* Step = nullptr;
    std::vector<Ref<Sprite>> Avatars;
    std::vector<int> Indexes;
};

TEST_F(PhotoComposition, ASquareAsHighAsTheScreenWithGradientModelAvatarsAndStickersAtTheirFractions) {
    auto manager = Manager();
    ComposedSnapshotOptions options = Options(true);
    // Positions are fractions measured from the centre, so 0.25 puts the sticker near 0.75 of the
    // picture both ways. With a size of 0.2 it reaches from about 0.65 to 0.85, and the samples at
    // 0.70 and 0.80 below fall into its two halves.
    options.Stickers = {{.StickerSprite = HalvedSticker(),
                         .PercentPosition = {0.25f, 0.25f},
                         .Rotation = 90,
                         .PercentSize = {0.2f, 0.2f}}};
    const auto result = manager->TakeComposedSnapshot(options);
    ASSERT_TRUE(result);
    const Bitmap picture = PixelsOf(result->ComposedSnapshotSprite);
    SavePicture(picture, "photo-composed");
    const int side = Screen::Height();
    EXPECT_EQ(picture.Width, side);
    EXPECT_EQ(picture.Height, side);
    EXPECT_FALSE(manager->Composition()->GetSceneObject()->ActiveSelf()) << "inactive between compositions";
    EXPECT_EQ(manager->Composition()->AvatarCount(), 3);

    // The frame is a white border of 12 parts in 1024; inside it the theme's gradient runs from light to dark.
    EXPECT_THAT(PixelAt(picture, {1, side / 2.0f}), IsColor(Color::White));
    // Both samples lie 0.04 in from the left, past the white border. The upper one must match the
    // light end of the gradient; the lower one needs only to differ from it.
    EXPECT_THAT(PixelAtFraction(picture, 0.04f, 0.98f), IsColor(Theme->BxLight(), 12));
    EXPECT_THAT(PixelAtFraction(picture, 0.04f, 0.05f), testing::Not(IsColor(Theme->BxLight(), 12)));
    EXPECT_TRUE(FindOpaqueBox(PixelsOf(result->StepImageSnapshotSprite))) << "the model was rendered";

    // Turned a quarter counter-clockwise, the red half is at the bottom and the blue one on top.
    EXPECT_THAT(PixelAtFraction(picture, 0.75f, 0.70f), IsColor(Color::Red, 30));
    EXPECT_THAT(PixelAtFraction(picture, 0.75f, 0.80f), IsColor(Color::Blue, 30));
}

TEST_F(PhotoComposition, AGivenModelPictureIsUsedAndAnOverlayReplacesColoursUnlessOneIsWhite) {
    const auto overlay = std::make_shared<Overlay>();
    // A green strip along the bottom, 6 of 64 high or about 0.09 of the picture; the sample at
    // 0.02 falls within it.
    overlay->Picture = SpriteBuilder(64, 64, 1).Fill(Shape::Box({0, 0, 64, 6}), Color::Green).Build();
    overlay->Top = Color::White;
    overlay->Bottom = Color::Red;
    auto manager = Manager(overlay);
    const auto first = manager->TakeComposedSnapshot(Options());
    ASSERT_TRUE(first);
    // Bottom is red, but one white colour is enough to leave the theme's gradient in place.
    EXPECT_EQ(manager->Composition()->StepBackgroundTop(), Theme->BxLight()) << "a white colour keeps the theme's";
    EXPECT_THAT(PixelAtFraction(PixelsOf(first->ComposedSnapshotSprite), 0.5f, 0.02f), IsColor(Color::Green, 8))
        << "the overlay on top";

    // The overlay is changed after the manager was made, so the new colour counts only if the
    // manager reads the overlay again for the second composition.
    overlay->Top = Color::Blue;
    ComposedSnapshotOptions again = Options();
    // Handing back the first model picture has to return the very same sprite, which shows that no
    // new one took its place.
    again.StepImage = first->StepImageSnapshotSprite;
    const auto second = manager->TakeComposedSnapshot(again);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->StepImageSnapshotSprite, first->StepImageSnapshotSprite);
    EXPECT_EQ(manager->Composition()->StepBackgroundTop(), Color::Red) << "the bottom colour comes first";
    EXPECT_EQ(manager->Composition()->StepBackgroundBottom(), Color::Blue);
}

TEST_F(PhotoComposition, WithoutAStepOrATemplateThereIsNoPicture) {
    // With a null step the manager can still be constructed; the refusal comes as an empty result
    // and a logged message when a snapshot is asked for.
    PhotoMomentScreenshotManager noStep(nullptr, Images, Theme, nullptr, "harbour");
    EXPECT_FALSE(noStep.TakeComposedSnapshot(Options()));
    EXPECT_TRUE(_log.Has("Cannot take screenshot, eoahStep or image service is null."));
    EXPECT_FALSE(PhotoMomentCompositionController::LoadFromResources("NoSuchComposition"));
    EXPECT_TRUE(_log.Has("Could not load prefab from Resources at path: NoSuchComposition"));
    // Both messages were expected, so they are taken out of the fixture's log once checked.
    _log.Entries.clear();
}

TEST(PhotoCompositionFrame, TheFrameInsetsTheContentByTwelveInAThousandAndTwentyFour) {
    auto* composition =
        PhotoMomentCompositionController::LoadFromResources(PhotoMomentCompositionController::TemplatePath);
    ASSERT_TRUE(composition);
    // At 1024 the inset is exactly 12 units. The upper offsets are negative because they are
    // measured inwards from the opposite corner.
    composition->SetSize(1024, 1024);
    composition->SetShowFrame(true);
    EXPECT_EQ(composition->_contentParent->OffsetMin(), (Vector2{12, 12}));
    EXPECT_EQ(composition->_contentParent->OffsetMax(), (Vector2{-12, -12}));
    composition->SetSize(360, 360);
    // The frame is set again after the new size, as its inset derives from the size: 360 * 12 /
    // 1024 = 4.21875.
    composition->SetShowFrame(true);
    EXPECT_FLOAT_EQ(composition->_contentParent->OffsetMin().x, 4.21875f);
    composition->SetShowFrame(false);
    EXPECT_EQ(composition->_contentParent->OffsetMin(), Vector2::Zero);
    composition->Cleanup();
}

TEST_F(PhotoComposition, OneComposedPictureAtTenEightyPixels) {
    // The picture's side follows the screen's height, so the phone is laid on its side, 2340 by
    // 1080, before the manager composes anything.
    DeviceFacts phone = Device::SimulatedPhone();
    phone.Display.ShortSide = 1080;
    phone.Display.LongSide = 2340;
    phone.Display.Density = 3;
    Device::Describe(phone);
    Device::Resize(2340, 1080);
    auto manager = Manager();
    // Real time is measured, not the simulated clock. The durations are printed and not asserted,
    // so a slow machine cannot fail the test.
    const auto started = std::chrono::steady_clock::now();
    const auto first = manager->TakeComposedSnapshot(Options());
    const auto rendered = std::chrono::steady_clock::now();
    ComposedSnapshotOptions again = Options(true);
    // Reusing the model's picture keeps its rendering out of the second measurement, which leaves
    // the cost of composing alone.
    again.StepImage = first->StepImageSnapshotSprite;
    const auto second = manager->TakeComposedSnapshot(again);
    const auto composed = std::chrono::steady_clock::now();
    const Bytes png = static_cast<Texture2D*>(second->ComposedSnapshotSprite->Texture.Get())->EncodeToPng();
    const auto encoded = std::chrono::steady_clock::now();
    const auto ms = [](auto from, auto to) { return std::chrono::duration<double, std::milli>(to - from).count(); };
    std::printf("composition at 1080: first %.1f ms (with the model), later %.1f ms, PNG %.1f ms, %zu bytes\n",
                ms(started, rendered), ms(rendered, composed), ms(composed, encoded), png.size());
    EXPECT_EQ(second->ComposedSnapshotSprite->Texture->Width(), 1080);
    EXPECT_EQ(second->ComposedSnapshotSprite->Texture->Height(), 1080);
    // The composition is laid out in units, not pixels: 1080 pixels at density 3 are 360 units.
    EXPECT_FLOAT_EQ(manager->Composition()->_sizeParent->SizeDelta().x, 360);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
