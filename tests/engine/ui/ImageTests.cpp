#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Primitives.h"
#include "engine/graphics/renderers/Renderer.h"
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

TEST_F(ImageTest, ARawImageShowsPartOfACamerasRenderTexture) {
    // A camera draws a red cube on the left and a green one on the right, over transparent black.
    auto* camera = SceneObject::Create("Confetti camera")->AddComponent<Camera>();
    camera->BackgroundColor = Color::Clear;
    camera->Orthographic = true;
    camera->OrthographicSize = 1;
    camera->GetTransform()->SetPosition({0, 0, -5});
    camera->TargetTexture = Make<RenderTexture>(128, 64, 0);
    for (const auto& [x, color] : {std::pair(-1.0f, Color::Red), std::pair(1.0f, Color::Green)}) {
        auto material = Make<Material>("Unlit/Color");
        material->SetMainColor(color);
        SceneObject* cube = SceneObject::Create("Cube");
        cube->GetTransform()->SetPosition({x, 0, 0});
        MeshRenderer::AddTo(*cube, Primitives::SharedMesh(PrimitiveType::Cube), material);
    }
    const Mesh& cube = *Primitives::SharedMesh(PrimitiveType::Cube);
    EXPECT_EQ(cube.IndexCount() / 3, 12);
    EXPECT_EQ(cube.VertexCount(), 24);

    Device::Resize(200, 200);
    auto* picture = Node("Canvas")
                        .With<Canvas>()
                        .Set(&CanvasScaler::UseConstantPixelSize, 1.0f)
                        .Children({RawPicture("Overlay", camera->TargetTexture).Stretch()})
                        .Build()
                        ->GetComponentInChildren<RawImage>();
    const Bitmap whole = Display::Capture();
    EXPECT_THAT(PixelAt(whole, {50, 100}), IsColor(Color::Red));
    EXPECT_THAT(PixelAt(whole, {150, 100}), IsColor(Color::Green));
    EXPECT_THAT(PixelAt(whole, {100, 190}), IsColor(Color::Black)) << "the clear parts let the screen through";

    picture->SetUvRect({0.5f, 0, 0.5f, 1});
    const Bitmap right = Display::Capture();
    // The right half holds the green cube in its middle half.
    EXPECT_THAT(PixelAt(right, {100, 100}), IsColor(Color::Green));
    EXPECT_THAT(PixelAt(right, {25, 100}), IsColor(Color::Black));
    EXPECT_THAT(PixelAt(right, {175, 100}), IsColor(Color::Black));
}

TEST_F(ImageTest, ARawImageDrawsOnlyWhereItsTextureHoldsSomething) {
    // Half-transparent red all over, though the image is told that only its lower left holds anything.
    const auto texture = Make<Texture2D>(Bitmap{128, 128, std::vector(128 * 128, Color32(255, 0, 0, 128))});
    Device::Resize(200, 200);
    auto* picture = Node("Canvas")
                        .With<Canvas>()
                        .Set(&CanvasScaler::UseConstantPixelSize, 1.0f)
                        .Children({RawPicture("Bricks", texture).Stretch()})
                        .Build()
                        ->GetComponentInChildren<RawImage>();
    const Color32 once = PixelAt(Display::Capture(), {10, 10});
    EXPECT_GT(once.r, 100);

    // Two areas that overlap in the middle of the lower left quarter.
    picture->SetContentAreas(std::vector{Rect(0, 0, 0.25f, 0.25f), Rect(0.125f, 0.125f, 0.25f, 0.25f)});
    const Bitmap parts = Display::Capture();
    EXPECT_EQ(PixelAt(parts, {10, 10}), once);
    EXPECT_EQ(PixelAt(parts, {40, 40}), once) << "where the areas overlap, it is drawn once";
    EXPECT_EQ(PixelAt(parts, {70, 70}), once);
    EXPECT_THAT(PixelAt(parts, {180, 180}), IsColor(Color::Black)) << "away from the areas it is left out";
    EXPECT_THAT(PixelAt(parts, {180, 10}), IsColor(Color::Black));

    picture->SetUvRect({0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_THAT(PixelAt(Display::Capture(), {100, 100}), IsColor(Color::Black))
        << "the areas lie outside what it shows";
    picture->SetUvRect(Rect::Unit);
    picture->SetContentAreas(std::vector<Rect>{});
    EXPECT_THAT(PixelAt(Display::Capture(), {10, 10}), IsColor(Color::Black)) << "nothing in it, nothing drawn";
    picture->SetContentAreas(std::nullopt);
    EXPECT_EQ(PixelAt(Display::Capture(), {180, 180}), once) << "without areas, all of it";
}

} // namespace
