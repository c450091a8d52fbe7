/*
 * Films the falling bricks through the real render pipeline and checks the texture that results.
 * The fixture places a picture under the effect's object, joins the two and runs two frames, so
 * each test starts with a texture already made. Two tests let the bricks fall, capture the screen
 * and read the pixels back; the third switches the effect off, on and off again and watches when
 * the texture goes.
 */
#include "co-building/ui/OnboardingBricksEffect.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/ImageCodec.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/storage/Resources.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "rendering/TavoRenderPipeline.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"
#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/tokens/ColorConfigurations.h"

// The effect on a picture of its own, filmed for real.

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct BricksEffect : GraphicsTest {
    BricksEffect() {
        // The app films with the brick pipeline.
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        SceneObject* object = SceneObject::Create<RectTransform>("Effect", Host->Root);
        SceneObject* picture = SceneObject::Create<RectTransform>("Bricks", object->GetTransform());
        picture->GetComponent<RectTransform>()->SetSize({200.6f, 100.2f});
        Image = picture->AddComponent<RawImage>();
        Effect = object->AddComponent<OnboardingFallingBricksEffect>();
        Effect->SetDisplay(Image);
        Effect->SetTemplates(nullptr, &ObjectTemplate::Get(OnboardingBricks::FALLING));
        RunFrames(2);
    }

    Ref<AgentHost> Host = Make<AgentHost>();
    Handle<RawImage> Image;
    Handle<OnboardingFallingBricksEffect> Effect;
};

TEST_F(BricksEffect, FilmsItsBricksIntoATextureOfThePicturesSize) {
    RenderTexture* texture = Effect->GetRenderTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(Image->GetTexture(), texture);
    const float scale = DisplayUtility::GetDisplayScaleFactor();
    // The fractions in the fixture's size tell truncation from rounding: at a scale of 1 the width
    // 200.6 must become 200, where rounding to the nearest would give 201.
    EXPECT_EQ(texture->Width(), Math::TruncateToInt(200.6f * scale));
    EXPECT_EQ(texture->Height(), Math::TruncateToInt(100.2f * scale));
    EXPECT_EQ(Effect->GetParticleCamera()->BackgroundColor, Morvik::Background::VarnelSecondary.Background.WithAlpha(0))
        << "until a theme colours it, the camera clears to the launcher's own surface";
    Effect->SetColor(Color::Red, Color(0.5f, 0, 0));
    EXPECT_EQ(Effect->GetParticleCamera()->BackgroundColor, Color::Red.WithAlpha(0));
    RunFor(2s);
    // Without a window, the cameras film only when the screen is captured.
    Display::Capture();
    const Bitmap pixels = texture->ReadBitmap();
    int clear = 0;
    // Each comparison adds 1 for a fully transparent pixel and 0 for any other.
    for (const Color32 pixel : pixels.Pixels) clear += pixel.a == 0;
    EXPECT_GT(clear, static_cast<int>(pixels.Pixels.size()) / 2) << "the camera clears to nothing";
    EXPECT_LT(clear, static_cast<int>(pixels.Pixels.size())) << "the bricks are drawn";
}

TEST_F(BricksEffect, SwitchingOffFadesThePictureAndThenLetsTheTextureGo) {
    Effect->EnableEffect(false, false);
    EXPECT_FALSE(Image->GetSceneObject()->ActiveSelf());
    // The picture is switched off at once, but the texture outlives this call, which is what lets
    // the next call still rescue it.
    EXPECT_NE(Effect->GetRenderTexture(), nullptr);
    Effect->EnableEffect(true, false);
    RunFor(1.2s);
    EXPECT_NE(Effect->GetRenderTexture(), nullptr) << "switching on again stops the fade that would release it";
    // With true as the second argument nothing is waited for: no frame runs between this call and
    // the check that the texture is gone.
    Effect->EnableEffect(false, true);
    EXPECT_EQ(Effect->GetRenderTexture(), nullptr);
}

TEST_F(BricksEffect, TellsThePictureWhereTheBricksAre) {
    RunFor(2s);
    Display::Capture();
    const Bitmap pixels = Effect->GetRenderTexture()->ReadBitmap();
    ASSERT_TRUE(Image->ContentAreas().has_value());
    const std::vector<Rect>& areas = *Image->ContentAreas();
    float covered = 0;
    // Areas are fractions of the picture, so the whole picture is 1. Overlapping areas count
    // twice, which makes the sum an upper limit for what they cover.
    for (const Rect& area : areas) covered += area.width * area.height;
    EXPECT_LT(covered, 0.5f) << "most of the picture is left out";
    int outside = 0, drawn = 0;
    for (int y = 0; y < pixels.Height; ++y)
        for (int x = 0; x < pixels.Width; ++x) {
            if (pixels.At(x, y).a == 0) continue;
            ++drawn;
            // The half moves the point to the pixel's centre: in a picture 200 wide, column 0 lies
            // at 0.0025 and column 199 at 0.9975, so no point falls on the border itself.
            const Vector2 place((x + 0.5f) / pixels.Width, (y + 0.5f) / pixels.Height);
            outside += std::ranges::none_of(areas, [&](const Rect& area) { return area.Contains(place); });
        }
    // Without a drawn pixel the check below would pass while proving nothing.
    EXPECT_GT(drawn, 0);
    EXPECT_EQ(outside, 0) << "every brick lies inside an area";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
