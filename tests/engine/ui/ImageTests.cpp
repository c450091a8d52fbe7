#include "engine/device/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;
using namespace Testing;

class ImageTest : public GraphicsTest {
protected:
    /// 200 by 200 units over black.
    static Image* Show(Node image) {
        Device::Resize(200, 200);
        return Node("Canvas")
            .With<Canvas>()
            .Set(&CanvasScaler::UseConstantPixelSize, 1.0f)
            .Children({std::move(image)})
            .Build()
            ->GetComponentInChildren<Image>();
    }
};

/// Which quarters of the picture are white: top right, bottom right, bottom left, top left, as in a clock's turn.
std::string FilledQuarters(const Bitmap& picture) {
    std::string quarters;
    for (const Vector2 point : {Vector2(150, 150), Vector2(150, 50), Vector2(50, 50), Vector2(50, 150)})
        quarters += PixelAt(picture, point).r > 128 ? '#' : '.';
    return quarters;
}

TEST_F(ImageTest, RadialFillsSweepFromTheirOriginInEitherDirection) {
    Image* ring = Show(Box("Ring", Color::White).Stretch());
    struct Case {
        FillOrigin Origin;
        bool Clockwise;
        float Amount;
        const char* Quarters;
    };
    const Case cases[] = {
        {FillOrigin::Top, true, 0, "...."},       {FillOrigin::Top, true, 0.25f, "#..."},
        {FillOrigin::Top, true, 0.5f, "##.."},    {FillOrigin::Top, true, 0.75f, "###."},
        {FillOrigin::Top, true, 1, "####"},       {FillOrigin::Top, false, 0.25f, "...#"},
        {FillOrigin::Right, true, 0.25f, ".#.."}, {FillOrigin::Bottom, false, 0.5f, "##.."},
        {FillOrigin::Left, true, 0.25f, "...#"},
    };
    for (const Case& test : cases) {
        ring->SetFill(FillMethod::Radial, test.Origin, test.Clockwise);
        ring->SetFillAmount(test.Amount);
        EXPECT_EQ(FilledQuarters(Display::Capture()), test.Quarters)
            << static_cast<int>(test.Origin) << " " << test.Clockwise << " " << test.Amount;
    }
    // A tenth from the top goes just past twelve o'clock.
    ring->SetFill(FillMethod::Radial, FillOrigin::Top, true);
    ring->SetFillAmount(0.1f);
    const Bitmap tenth = Display::Capture();
    EXPECT_THAT(PixelAt(tenth, {110, 190}), IsColor(Color::White));
    EXPECT_THAT(PixelAt(tenth, {190, 190}), IsColor(Color::Black));
    EXPECT_THAT(PixelAt(tenth, {90, 190}), IsColor(Color::Black));
}

TEST_F(ImageTest, SlicedBordersShrinkByTheirMultiplierAndSpritesKeepTheirPixelPivot) {
    Image* panel = Show(Picture("Panel", Sprites::RoundedRect(20)).Stretch());
    ASSERT_EQ(panel->GetImageType(), ImageType::Sliced);
    const auto corner = [] { return PixelAt(Display::Capture(), {4, 4}); };
    EXPECT_THAT(corner(), IsColor(Color::Black)) << "outside a corner of radius 20";
    panel->SetPixelsPerUnitMultiplier(4);
    EXPECT_THAT(corner(), IsColor(Color::White)) << "inside a corner of radius 5";
    EXPECT_LT(PixelAt(Display::Capture(), {0, 0}).r, 60) << "the very corner is still round";

    const auto sprite = Make<Sprite>(Make<Texture2D>(64, 32), Rect(0, 0, 40, 20), Vector2(0.25f, 0), 50);
    EXPECT_EQ(sprite->PixelPivot(), Vector2(10, 0));
    panel->SetSprite(sprite);
    panel->SetImageType(ImageType::Simple);
    panel->SetNativeSize();
    EXPECT_EQ(panel->GetRectTransform()->Size(), Vector2(80, 40)) << "at 50 pixels per unit";
}

} // namespace
