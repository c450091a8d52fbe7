#include "engine/core/Collections.h"
#include "engine/device/Device.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Graphics.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ViewBuilder.h"
#include "engine/ui/text/GlyphAtlas.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;
using namespace Testing;
using testing::ElementsAre;

class CanvasTest : public GraphicsTest {
protected:
    /// 200 by 200 units over black.
    static Transform* Show(std::vector<Node> children, float density = 1) {
        Device::Resize(200 * density, 200 * density);
        return Node("Canvas")
            .With<Canvas, GraphicRaycaster>()
            .Set(&CanvasScaler::UseConstantPixelSize, density)
            .Children(std::move(children))
            .Build()
            ->GetTransform();
    }

    static Color32 At(Vector2 point) { return PixelAt(Display::Capture(), point); }

    static std::vector<std::string> HitsAt(Vector2 point) {
        return Map(Canvas::Raycast(point), [](const GraphicHit& hit) { return hit.Target->ObjectName(); });
    }
};

TEST_F(CanvasTest, MaskedPanelWithWrappedTextIsTheSameAtTwoDensities) {
    for (const float density : {1.0f, 2.5f}) {
        Transform* root = Show(
            {Node("Window").Size(120, 160).Clip(30).Children(
                {Box("Panel", Color::White)
                     .At(Align::Top)
                     .Width(160)
                     .Column({.Spacing = 10, .Padding = {30, 20}})
                     .FitHeight()
                     .Children({PlainText("Text", "Open bag one and find the wheels", {.FontSize = 16}, Color::Blue),
                                Box("Below", Color::Red).Size(160, 200)})})},
            density);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, "masked-panel");
        const auto at = [&](float x, float y) { return PixelAt(picture, Vector2(x, y) * density); };

        const auto* text = root->GetComponentInChildren<Text>();
        EXPECT_EQ(text->GetRectTransform()->Width(), 100);
        EXPECT_EQ(text->LineCount(), 3);
        const float belowTop = 180 - 20 - text->PreferredHeight() - 10;
        EXPECT_THAT(at(100, belowTop - 2), IsColor(Color::Red));
        EXPECT_THAT(at(100, belowTop + 2), IsColor(Color::White));
        EXPECT_THAT(at(100, 18), IsColor(Color::Black)) << "below the mask";
        EXPECT_THAT(at(43, 177), IsColor(Color::Black)) << "in the rounded corner";
        EXPECT_GT(CountPixels(picture, Color::Blue, 40), 80 * density * density) << "strokes are solid, not blurred";
        root->GetSceneObject()->DestroyImmediate();
    }
}

TEST_F(CanvasTest, NestedStencilMasksLimitOnlyTheirOwnChildren) {
    Show({Picture("Disc", Sprites::Circle())
              .Size(160)
              .Set(&Mask::SetShowMaskGraphic, false)
              .Children({Box("Half", Color::Blue)
                             .Anchors({0, 0}, {0.5f, 1})
                             .With<Mask>()
                             .Children({Box("Stripe", Color::Red).Size(400, 20)}),
                         Box("After", Color::Green).At(Align::Top).Size(400, 20)}),
          Box("Free", Color::Yellow).At(Align::BottomLeft).Size(10)});
    const std::pair<Vector2, Color> expected[] = {
        {{60, 100}, Color::Red},    {{140, 100}, Color::Black}, {{60, 60}, Color::Blue}, {{25, 25}, Color::Black},
        {{110, 170}, Color::Green}, {{170, 170}, Color::Black}, {{5, 5}, Color::Yellow}};
    const Bitmap picture = Display::Capture();
    for (const auto& [point, color] : expected) EXPECT_THAT(PixelAt(picture, point), IsColor(color)) << point;
    EXPECT_THAT(HitsAt({60, 100}), ElementsAre("Stripe", "Half"));
    EXPECT_THAT(HitsAt({140, 100}), ElementsAre());
}

TEST_F(CanvasTest, DrawsAndHitsBySortingOrderThenHierarchy) {
    const auto layer = [](std::string name, Color color, int order) {
        return Box(name, color).Screen().Set(&Canvas::SetOverrideSorting, true).Set(&Canvas::SetSortingOrder, order);
    };
    Transform* root = Show({layer("Top", Color::Red, 2), layer("Middle", Color::Green, 1),
                            Box("Plain", Color::Blue).Set(&Graphic::SetRaycastPadding, Insets(0, 0, 0, 40))});
    EXPECT_THAT(At({100, 100}), IsColor(Color::Red));
    EXPECT_THAT(HitsAt({100, 100}), ElementsAre("Top", "Middle", "Plain"));
    EXPECT_THAT(HitsAt({100, 60}), ElementsAre("Top", "Middle"));

    root->Find("Middle")->GetComponent<Canvas>()->SetSortingOrder(3);
    EXPECT_THAT(At({100, 100}), IsColor(Color::Green));
    root->Find("Middle")->GetComponent<GraphicRaycaster>()->SetEnabled(false);
    root->Find("Top")->GetSceneObject()->AddComponent<CanvasGroup>()->SetBlocksRaycasts(false);
    EXPECT_THAT(HitsAt({100, 100}), ElementsAre("Plain"));

    root->Find("Middle")->GetComponent<Canvas>()->SetEnabled(false);
    root->Find("Top")->GetComponent<CanvasGroup>()->SetAlpha(0);
    EXPECT_THAT(At({100, 100}), IsColor(Color::Blue));
    root->Find("Plain")->SetLocalScale({0.1f, 0.1f, 1});
    EXPECT_THAT(At({80, 100}), IsColor(Color::Black));
}

TEST_F(CanvasTest, ImagesFillSliceTileAndKeepTheirShape) {
    const Ref<Sprite> halves = SpriteBuilder(20, 10)
                                   .Fill(Shape::Box({-5, -5, 15, 20}), Color::Red)
                                   .Fill(Shape::Box({10, -5, 15, 20}), Color::Green)
                                   .Build();
    Image* image = Show({Picture("Image", halves).Stretch()})->GetComponentInChildren<Image>();
    const auto expect = [](Vector2 point, Color color) { EXPECT_THAT(At(point), IsColor(color)) << point; };
    expect({50, 100}, Color::Red);
    expect({50, 160}, Color::Black);

    image->SetPreserveAspect(false);
    image->SetFill(FillMethod::Radial, FillOrigin::Top);
    image->SetFillAmount(0.4f);
    expect({190, 50}, Color::Green);
    expect({110, 10}, Color::Black);
    image->SetFill(FillMethod::Horizontal, FillOrigin::Right);
    expect({125, 10}, Color::Green);
    expect({115, 10}, Color::Black);

    image->SetImageType(ImageType::Tiled);
    expect({185, 5}, Color::Red);
    image->SetSprite(Sprites::RoundedRect(20));
    image->SetImageType(ImageType::Sliced);
    expect({3, 3}, Color::Black);
    expect({20, 3}, Color::White);
    EXPECT_THROW(Sprites::Icon("no_such_icon"), ArgumentException);
}

TEST_F(CanvasTest, CameraAndWorldCanvasesAreDrawnIntoASnapshot) {
    Camera* camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->SetEnabled(false);
    camera->BackgroundColor = Color::Black;
    Node()
        .Set(&Canvas::SetRenderMode, CanvasRenderMode::Camera)
        .Set(&Canvas::SetWorldCamera, camera)
        .With<GraphicRaycaster>()
        .Children({Picture("Corner", Sprites::Circle(), Color::Red).At(Align::TopRight).Size(32).CatchTouches()})
        .Build();
    auto* count = SceneObject::Create("Count")->AddComponent<SceneText>();
    count->SetText("3x");
    count->SetColor(Color::Green);
    count->GetTransform()->SetPosition({0, 0, 2});

    camera->TargetTexture = Make<RenderTexture>(128, 128);
    camera->Render();
    const Bitmap picture = camera->TargetTexture->ReadBitmap();
    SavePicture(picture, "scene-canvases");
    EXPECT_THAT(PixelAt(picture, {112, 112}), IsColor(Color::Red));
    EXPECT_THAT(PixelAt(picture, {126, 126}), IsColor(Color::Black));
    EXPECT_GT(CountPixels(picture, Color::Green), 200);
    EXPECT_THAT(HitsAt({112, 112}), ElementsAre("Corner"));
}

TEST_F(CanvasTest, RebuildsOnlyWhatChangedAndLeavesNothingBehind) {
    const int objects = LiveObjectCount();
    Transform* root = Show({Node().Row().Children(
        {Box("A", Color::Red, 4).Size(20), Box("B", Color::Blue, 4).Size(20), PlainText("C", "C")})});
    Display::SetDrawsEveryFrame(true);
    RunFrames();
    const CanvasStatistics settled = CanvasStatistics::Current();
    const auto draws = Graphics::DrawCount();
    RunFrames(3);
    EXPECT_EQ(CanvasStatistics::Current().Total(), settled.Total());
    EXPECT_EQ(Graphics::DrawCount() - draws, 3 * 2) << "both boxes are one draw";

    root->GetComponentInChildren<Image>()->SetColor(Color::Green);
    RunFrames();
    EXPECT_EQ(CanvasStatistics::Current().MeshRebuilds, settled.MeshRebuilds + 1);
    EXPECT_EQ(CanvasStatistics::Current().LayoutRebuilds, settled.LayoutRebuilds);

    root->GetSceneObject()->Destroy();
    RunFrames(2);
    EXPECT_EQ(LiveObjectCount(), objects);
}

TEST_F(CanvasTest, TextSurvivesAFullAtlasAndCloning) {
    Transform* root = Show({PlainText("Text", "Brick", {.FontSize = 30}, Color::White)});
    const Bitmap before = Display::Capture();
    const int generation = GlyphAtlas::Generation();
    PlainText("Huge", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", {.FontSize = 250, .WordWrap = false})
        .Offset({500, 0})
        .Build(root);
    root->Find("Text")->GetSceneObject()->Clone(root);
    root->Find("Text")->GetSceneObject()->SetActive(false);
    EXPECT_EQ(CountDifferences(Display::Capture(), before, 2), 0);
    EXPECT_GT(GlyphAtlas::Generation(), generation);
}

} // namespace
