#include "engine/core/Collections.h"
#include "engine/device/Device.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Pixels.h"

namespace {

using namespace Engine;
using namespace Engine::Ui;
using namespace Testing;
using testing::ElementsAre;

/// White, with an alpha that rises from 0 at the left edge to 1 at the right.
Ref<Sprite> Ramp() {
    Bitmap ramp{256, 1, {}};
    for (int x = 0; x < 256; ++x) ramp.Pixels.emplace_back(255, 255, 255, static_cast<uint8_t>(x));
    return Make<Sprite>(Make<Texture2D>(ramp));
}

class MaskTest : public GraphicsTest {
protected:
    /// 200 by 200 units over black.
    static Transform* Show(std::vector<Node> children) {
        Device::Resize(200, 200);
        return Node("Canvas")
            .With<Canvas, GraphicRaycaster>()
            .Set(&CanvasScaler::UseConstantPixelSize, 1.0f)
            .Children(std::move(children))
            .Build()
            ->GetTransform();
    }

    static std::vector<std::string> HitsAt(Vector2 point) {
        return Map(Canvas::Raycast(point), [](const GraphicHit& hit) { return hit.Target->ObjectName(); });
    }

    /// A viewport that fades in from the left, with a round item at the middle of each half that holds a red square.
    static Transform* ShowFadingStrip() {
        const auto item = [](std::string name, float x) {
            return Picture(name, Sprites::Circle())
                .At(Align::Center, {x, 0})
                .Size(60)
                .CatchTouches()
                .Set(&SoftMask::SetShowMaskGraphic, false)
                .Children({Box(name + "Photo", Color::Red).Size(100)});
        };
        return Show({Picture("Viewport", Ramp())
                         .Stretch()
                         .Set(&Image::SetPreserveAspect, false)
                         .Set(&SoftMask::SetShowMaskGraphic, false)
                         .Children({item("Left", -50), item("Right", 50),
                                    Box("Band", Color::Green).At(Align::Bottom).Size(200, 20)})});
    }
};

TEST_F(MaskTest, NestedSoftMasksMultiplyTheirAlphas) {
    Transform* root = ShowFadingStrip();
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "nested-soft-masks");
    // Blending is linear: red at alpha a over black reads back as a in sRGB.
    const std::pair<Vector2, Color> expected[] = {{{150, 100}, Color(0.75f, 0, 0).Gamma()},
                                                  {{50, 100}, Color(0.25f, 0, 0).Gamma()},
                                                  {{65, 100}, Color(0.325f, 0, 0).Gamma()},
                                                  {{124, 126}, Color::Black},
                                                  {{100, 100}, Color::Black},
                                                  {{185, 100}, Color::Black},
                                                  {{10, 10}, Color(0, 0.05f, 0).Gamma()},
                                                  {{190, 10}, Color(0, 0.95f, 0).Gamma()}};
    for (const auto& [point, color] : expected) EXPECT_THAT(PixelAt(picture, point), IsColor(color, 6)) << point;
    EXPECT_THAT(HitsAt({150, 100}), ElementsAre("RightPhoto", "Right"));
    EXPECT_THAT(HitsAt({185, 100}), ElementsAre()) << "the photo takes no touches beyond its mask";

    // Without softness the fade is a hard edge halfway up the ramp.
    SoftMask* viewport = root->Find("Viewport")->GetComponent<SoftMask>();
    viewport->SetSoftness(0);
    const Bitmap hard = Display::Capture();
    EXPECT_THAT(PixelAt(hard, {90, 10}), IsColor(Color::Black));
    EXPECT_THAT(PixelAt(hard, {110, 10}), IsColor(Color::Green));

    // Switched off, the outer mask leaves only the circles.
    viewport->SetEnabled(false);
    viewport->GetComponent<Image>()->SetAlpha(0);
    const Bitmap inner = Display::Capture();
    EXPECT_THAT(PixelAt(inner, {50, 100}), IsColor(Color::Red));
    EXPECT_THAT(PixelAt(inner, {24, 126}), IsColor(Color::Black));
    EXPECT_THAT(PixelAt(inner, {5, 10}), IsColor(Color::Green));
}

TEST_F(MaskTest, SoftMaskAlphaColourAndShownGraphicTakeEffect) {
    Transform* root = ShowFadingStrip();
    SoftMask* right = root->Find("Viewport/Right")->GetComponent<SoftMask>();
    right->SetAlpha(0.5f);
    EXPECT_THAT(PixelAt(Display::Capture(), {150, 100}), IsColor(Color(0.375f, 0, 0).Gamma(), 6));

    // The mask graphic's alpha halves what it lets through, and shown, it lies under the photo, faded by the viewport.
    right->SetAlpha(1);
    right->GetComponent<Image>()->SetAlpha(0.5f);
    right->SetShowMaskGraphic(true);
    const float white = 0.375f;
    EXPECT_THAT(PixelAt(Display::Capture(), {150, 100}),
                IsColor(Color(white + (1 - white) * white, (1 - white) * white, (1 - white) * white).Gamma(), 6));
}

TEST_F(MaskTest, StencilAndRectangleMasksCanBeSwitchedOff) {
    Transform* root =
        Show({Box("Window", Color::Blue).Size(100).With<Mask>().Children({Box("Wide", Color::Red).Size(180, 20)}),
              Node("Clipper").Size(100).Offset({60, 70}).Clip().Children({Box("Tall", Color::Green).Size(20, 160)})});
    const Bitmap closed = Display::Capture();
    EXPECT_THAT(PixelAt(closed, {20, 100}), IsColor(Color::Black));
    EXPECT_THAT(PixelAt(closed, {160, 110}), IsColor(Color::Black));

    root->Find("Window")->GetComponent<Mask>()->SetEnabled(false);
    root->Find("Clipper")->GetComponent<RectMask>()->SetEnabled(false);
    const Bitmap open = Display::Capture();
    EXPECT_THAT(PixelAt(open, {20, 100}), IsColor(Color::Red));
    EXPECT_THAT(PixelAt(open, {160, 110}), IsColor(Color::Green));
    EXPECT_THAT(HitsAt({20, 100}), ElementsAre("Wide"));
}

} // namespace
