/*
 * Covers franchise themes from their hex colours and JSON up to the loaded background picture. A
 * manager lays a partial theme over a default one, so that unset values show the theme beneath,
 * and announces each real change through an event. Pictures are put in the disk cache under their
 * URL beforehand, which lets the loading code run without a network. The log is checked where bad
 * input is replaced by a stand-by value.
 */
#include "cache/DataDiskCache.h"
#include "engine/graphics/Sprite.h"
#include "services/theming/FranchiseManager.h"
#include "services/theming/HexStringColorConverter.h"
#include "support/engine/Frames.h"

#include <gtest/gtest.h>

namespace QudaPlatform {
namespace {

using namespace Testing;

/// A theme whose background, already in the disk cache, is 4 by 4 pixels from `colorAt(x, y)`.
Ref<FranchiseData> ThemeWithPicture(const std::string& url, Color32 (*colorAt)(int, int)) {
    Bitmap picture{4, 4};
    // Fills the picture row by row: pixel 6 is x = 6 % 4 = 2 and y = 6 / 4 = 1.
    for (int pixel = 0; pixel < 16; ++pixel) picture.Pixels.push_back(colorAt(pixel % 4, pixel / 4));
    DataDiskCache::Instance().SaveRawData(url, ImageCodec::EncodePng(picture));
    return Make<FranchiseData>(FranchiseDataModel{.BackgroundTexture = HostedTexture{url, "Clamp"}});
}

TEST(Theming, ReadsHexColoursLeniently) {
    const LogCapture log;
    // Three digits are a short form, each standing for a doubled one, so F00 is FF0000. Blank text
    // means white, while text that cannot be read turns magenta and is logged, which makes the
    // mistake visible on screen.
    for (const auto& [text, color] :
         {std::pair{"FF0000", Color::Red}, {"#F00", Color::Red}, {" ", Color::White}, {"brickish", Color::Magenta}})
        EXPECT_EQ(FranchiseDataHelpers::HexToColor(text), color) << text;
    EXPECT_EQ(log.CountOf("Failed to parse color from hex string: brickish"), 1);

    const JsonOptions options{.Converters = {std::make_shared<HexStringColorConverter>()}};
    const std::vector colors{Color::Clear, Color::Blue};
    // A clear colour is written as empty text and comes back as clear. Others are written with
    // their alpha, yet six digits are enough for reading and mean fully opaque.
    EXPECT_EQ(Json::Serialize(colors, options), R"(["","0000FFFF"])");
    EXPECT_EQ(Json::Deserialize<std::vector<Color>>(R"(["","0000FF"])", options), colors);
}

TEST(Theming, APartialThemeChangesOnlyWhatItSetsUnlessTheManagerIsLocked) {
    const auto manager = Make<FranchiseManager>();
    // Switched on so that the "HasMusic":false below can be seen to have no effect: a false in a
    // partial theme counts as not set, just like the empty colour.
    manager->DefaultFranchiseData()->Model.HasMusic = true;
    int changes = 0;
    manager->FranchiseChanged += [&] { ++changes; };
    manager->ApplyFranchiseData(
        manager->Factory->FromJson(R"({"PrimaryColor":"00FF00","SecondaryColor":"","HasMusic":false})"));

    const Ref<FranchiseData> merged = manager->CurrentFranchiseData();
    EXPECT_EQ(merged->PrimaryColor(), Color::Green);
    EXPECT_EQ(merged->SecondaryColor(), manager->Factory->FromResources("NONE")->SecondaryColor());
    EXPECT_TRUE(merged->HasMusic());

    manager->SetFranchiseData(merged);
    manager->SetLockFranchiseData(true);
    manager->RevertToDefaultFranchise();
    // Of the three calls, one is announced: setting the theme that is already current changes
    // nothing, and the lock stops the revert.
    EXPECT_EQ(changes, 1);
    // A name that climbs out of the theme folder is treated as an unknown theme and is not opened
    // as a path.
    EXPECT_THROW(manager->Factory->FromResources("../../settings"), KeyNotFoundException);
}

TEST(Theming, AStepsOverrideFillsItsGapsFromTheProductsThemeAndIsMadeOnce) {
    const auto manager = Make<FranchiseManager>();
    const auto product = manager->Factory->FromJson(R"({"ThemeId":"workshop","SecondaryColor":"8040C0"})");
    manager->SetDefaultFranchiseData(product);
    const auto night = manager->Factory->FromJson(R"({"PrimaryColor":"00FF00"})");
    int changes = 0;
    manager->FranchiseChanged += [&] { ++changes; };

    manager->SetOverride(night);
    const Ref<FranchiseData> themed = manager->CurrentFranchiseData();
    EXPECT_EQ(themed->PrimaryColor(), Color::Green);
    EXPECT_EQ(themed->SecondaryColor(), product->SecondaryColor());
    manager->SetOverride(night);
    // The same object comes back, not an equal copy, so setting an override again neither merges
    // anew nor raises the event. The total of 2 below comes from setting it and from removing it.
    EXPECT_EQ(manager->CurrentFranchiseData(), themed);
    manager->SetOverride(nullptr);
    EXPECT_EQ(manager->CurrentFranchiseData(), product);
    EXPECT_EQ(changes, 2);
}

TEST(Theming, LoadsAHostedBackgroundOnceAndFallsBackToTheBuiltInOne) {
    const auto theme = ThemeWithPicture("http://cdn.test/sky.png", [](int, int) { return Color32(0, 0, 255); });
    const Ref<Sprite> background = theme->LoadBackgroundImage();
    EXPECT_EQ(background->Texture->Width(), 4);
    EXPECT_EQ(background->Texture->WrapU, TextureWrapMode::Clamp);
    // Another loader returns the very same sprite, so the picture is decoded once and shared;
    // disposing the theme therefore ends it for every holder.
    EXPECT_EQ(theme->LoadHoymBackgroundImage(), background);
    EXPECT_TRUE(theme->LoadCYPBackgroundImage());
    EXPECT_FALSE(theme->LoadSliderHandleTexture());
    theme->Dispose();
    RunFrames();
    // A Ref does not keep the sprite alive, so holders must check it after the theme is disposed.
    EXPECT_FALSE(background.IsAlive());
}

TEST(Theming, OnlyABackgroundThatIsTheSameAcrossFitsTheModelEnvironment) {
    // Colour may change from row to row, here 0, 60, 120, 180 in red, but not within a row. The
    // second picture varies along x and is refused.
    EXPECT_TRUE(ThemeWithPicture("http://cdn.test/rows.png", [](int, int y) {
                    return Color32(y * 60, 0, 0);
                })->HasEnvModelCompatibleData());
    EXPECT_FALSE(ThemeWithPicture("http://cdn.test/columns.png", [](int x, int) {
                     return Color32(x * 60, 0, 0);
                 })->HasEnvModelCompatibleData());

    const LogCapture log;
    // The picture cannot be loaded, so the built-in background is judged in its place and passes;
    // the failure shows in the log alone.
    EXPECT_TRUE(Make<FranchiseData>(FranchiseDataModel{.BackgroundTexture = HostedTexture{"/no/such.png"}})
                    ->HasEnvModelCompatibleData());
    EXPECT_TRUE(log.Has("LoadTextureBytes: failed to download /no/such.png"));
}

} // namespace
} // namespace QudaPlatform
