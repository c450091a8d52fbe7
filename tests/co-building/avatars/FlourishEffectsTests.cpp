/*
 * Drives the avatar flourish effects on a canvas and checks the painted mask, the tweened scales,
 * the star pool and the rendered picture. The fixture builds the canvas with a backdrop, and
 * Reveal() adds a mask animator that waits until a test plays it. Tests advance time with
 * RunFrames or RunFor, then read the state back from MaskPixels(), from transforms or from a
 * screen capture. The callbacks given to PlayIntroEffect count completions, which tells a finished
 * intro from one still running or one reported twice.
 */
#include <chrono>

#include "co-building/avatars/FlourishEffects.h"
#include "engine/graphics/Display.h"
#include "engine/graphics/RenderTexture.h"
#include "engine/scene/ObjectTemplate.h"
#include "engine/ui/Image.h"
#include "engine/ui/ViewBuilder.h"
#include "support/engine/Frames.h"
#include "support/engine/Pixels.h"
#include "ui-kit/Kit.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

struct Flourish : GraphicsTest {
    Flourish() { Kit::Backdrop("Backdrop", Colors::Purple1000, Colors::Purple1200).Build(Canvas); }

    MaskRevealAnimator& Reveal() {
        auto* object = Ui::Node("Reveal").Size(200).Build(Canvas);
        auto* reveal = object->AddComponent<MaskRevealAnimator>();
        // Set before Initialize(), so that the animator does not begin by itself and the test
        // decides when painting starts.
        reveal->_playOnStart = false;
        reveal->Initialize();
        return *reveal;
    }
    Color Pixel(const MaskRevealAnimator& reveal, int column, int row) const {
        // The mask is stored row by row; the cast makes the product in size_t rather than int.
        return reveal.MaskPixels()[static_cast<size_t>(row) * MaskRevealAnimator::_maskSize + column];
    }

    // Initialised before the constructor body runs, although declared below it, which is why the
    // backdrop can already be built into it.
    Transform* Canvas = Kit::RootCanvas().Build()->GetTransform();
};

TEST_F(Flourish, ABrushStampFallsOffToNothingAtItsReach) {
    MaskRevealAnimator& reveal = Reveal();
    reveal.StampBrush({0.5f, 0.5f}, 0.05f, Color::White);
    EXPECT_EQ(Pixel(reveal, 256, 256), Color::White);
    EXPECT_EQ(Pixel(reveal, 256 + 17, 256), Color::Clear) << "at the reach of 17 the strength is 0";
    // Strength falls in a straight line from the centre: 12 pixels out of a reach of 17 leave 1 -
    // 12/17, about 0.29, in the colour as well as in the alpha.
    const Color near = Pixel(reveal, 256 + 12, 256);
    EXPECT_NEAR(near.a, 1 - 12.0f / 17, 1e-4f);
    EXPECT_NEAR(near.r, 1 - 12.0f / 17, 1e-4f);

    // Painting never lowers the alpha; a stamp off the mask paints nothing.
    reveal.StampBrush({0.5f, 0.5f}, 0.05f, Color{0, 0, 0, 0.2f});
    EXPECT_EQ(Pixel(reveal, 256, 256).a, 1);
    // A copy, so that later stamps cannot change what they are compared with. The first of them
    // lies outside the mask, the second has a radius too small to change a pixel.
    const std::vector<Color> before = reveal.MaskPixels();
    reveal.StampBrush({3, 3}, 0.05f, Color::White);
    reveal.StampBrush({0.5f, 0.5f}, 0.001f, Color::White);
    EXPECT_EQ(reveal.MaskPixels(), before);
}

TEST_F(Flourish, KeyframesSortBySpeedFreezesAndTooFewPlayNothing) {
    MaskRevealAnimator& reveal = Reveal();
    // The later keyframe goes in first, so finding 0.5 at the front shows that AddKeyframe keeps
    // the list in time order.
    reveal.SetKeyframes({{{0.2f, 0.2f}, 0.1f, Color::White, 1}});
    reveal.AddKeyframe({{0.8f, 0.8f}, 0.1f, Color::White, 0.5f});
    EXPECT_EQ(reveal.Keyframes().front().timeStamp, 0.5f);

    reveal.ClearKeyframes();
    reveal.AddKeyframe({{0.2f, 0.2f}, 0.1f, Color::White, 0});
    LogCapture log;
    reveal.Play();
    EXPECT_FALSE(reveal.IsPlaying());
    EXPECT_EQ(log.CountOf("MaskRevealAnimator requires at least 2 keyframes to play animation."), 1);

    reveal.SetDefaultKeyframes();
    reveal.Play();
    // A negative speed is raised to 0, which halts the clock without ending playback: ten frames
    // later the animator still plays and its time is still 0.
    reveal.SetAnimationSpeed(-1);
    EXPECT_EQ(reveal.AnimationSpeed(), 0);
    RunFrames(10);
    EXPECT_TRUE(reveal.IsPlaying());
    EXPECT_EQ(reveal.CurrentTime(), 0);
}

TEST_F(Flourish, TheIntroPaintsThePathOnceThenReportsAndALoopStartsAgain) {
    MaskRevealAnimator& reveal = Reveal();
    // The same frames without painting, to take from the painted ones.
    auto start = std::chrono::steady_clock::now();
    RunFrames(60);
    const double idle =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 60;
    int done = 0;
    reveal.PlayIntroEffect([&done] { ++done; });
    start = std::chrono::steady_clock::now();
    int frames = 0;
    // The limit of 200 frames ends the loop even if playback does not; the check of done then
    // fails instead of the test hanging.
    while (reveal.IsPlaying() && frames < 200) {
        RunFrames(1);
        ++frames;
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    RecordProperty("ms_per_mask_reveal_frame", std::to_string(ms / frames - idle));
    std::printf("mask reveal: %d frames, %.2f ms a frame of painting and upload (%.2f idle)\n", frames,
                ms / frames - idle, idle);
    const auto stamping = std::chrono::steady_clock::now();
    // 300 stamps stand for 60 frames of five, hence the division by 60 when the time is printed.
    for (int stamp = 0; stamp < 5 * 60; ++stamp) reveal.StampBrush({0.5f, 0.5f}, 0.2f, Color::White);
    const double stamps =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - stamping).count();
    std::printf("mask reveal: %.2f ms a frame of it for the five broadest stamps\n", stamps / 60);
    EXPECT_EQ(done, 1);
    EXPECT_GE(frames, 15) << "one segment a frame at most";
    int painted = 0;
    for (const Color& pixel : reveal.MaskPixels()) painted += pixel.a > 0.5f;
    EXPECT_GT(painted, MaskRevealAnimator::_maskSize * MaskRevealAnimator::_maskSize / 3);

    reveal.PlayLoopEffect();
    RunFor(1.5s);
    EXPECT_TRUE(reveal.IsPlaying()) << "a loop rewinds at the end";
    reveal.StopLoopEffect();
    EXPECT_FALSE(reveal.IsPlaying());
    EXPECT_EQ(done, 1);
}

TEST_F(Flourish, APulseGrowsAndComesBackThenReportsAndStarsStopForGood) {
    auto* pulse =
        Ui::Node("Pulse").Size(100).With<TweenFlourishEffect>().Build(Canvas)->GetComponent<TweenFlourishEffect>();
    int done = 0;
    pulse->PlayIntroEffect([&done] { ++done; });
    RunFor(0.5s);
    EXPECT_NEAR(pulse->GetTransform()->LocalScale().x, 1.1f, 0.01f);
    EXPECT_EQ(done, 0);
    RunFor(0.6s);
    EXPECT_EQ(done, 1);
    pulse->PlayLoopEffect();
    RunFor(0.3s);
    pulse->StopEffect();
    EXPECT_EQ(pulse->GetTransform()->LocalScale(), Vector3::One) << "stopping restores the rest scale";

    auto* container = Ui::Node("Stars").Size(200).Build<RectTransform>(Canvas);
    auto* stars = container->GetSceneObject()->AddComponent<FlourishStarAnimation>();
    stars->_containerRect = container;
    stars->PlayLoopEffect();
    // Playing again must reuse the stars already made instead of adding a second pool.
    stars->PlayLoopEffect();
    ASSERT_EQ(stars->Stars().size(), static_cast<size_t>(FlourishStarAnimation::_poolSize)) << "one pool";
    RunFor(0.5s);
    stars->StopLoopEffect();
    // Taken right after the stop: a tween still running would have changed the scale half a second
    // later.
    const Vector3 scale = stars->Stars().front()->GetTransform()->LocalScale();
    RunFor(0.5s);
    EXPECT_EQ(stars->Stars().front()->GetTransform()->LocalScale(), scale);
    EXPECT_FALSE(stars->Stars().front()->GetSceneObject()->ActiveSelf());
}

TEST_F(Flourish, TheThemesFlourishRevealsItsArtThroughTheMask) {
    const ObjectTemplate* flourish = ObjectTemplate::Find("AvatarData/Flourish");
    ASSERT_NE(flourish, nullptr);
    SceneObject* instance = flourish->Instantiate(Canvas);
    auto* controller = instance->GetComponent<FlourishController>();
    ASSERT_TRUE(controller && controller->HasIntroEffect() && controller->HasLoopEffect());
    RunFrames(2);
    // Captured with the flourish already in the scene, so that the difference counted later comes
    // from the effects and not from adding the object.
    const Bitmap before = Display::Capture();
    int done = 0;
    controller->PlayIntroEffect([&done] { ++done; });
    RunFor(1.3s);
    EXPECT_EQ(done, 1);
    controller->PlayLoopEffect();
    RunFor(0.5s);
    const Bitmap after = Display::Capture();
    SavePicture(after, "flourish-revealed");
    // The loop below walks both pictures with one index, so it must not run on unequal sizes.
    ASSERT_EQ(before.Pixels.size(), after.Pixels.size());
    size_t changed = 0;
    for (size_t i = 0; i < before.Pixels.size(); ++i) changed += before.Pixels[i] != after.Pixels[i];
    EXPECT_GT(changed, before.Pixels.size() / 20) << "the art shows where the brush went";
}

} // namespace
} // namespace QudaPlatform::CoBuilding
