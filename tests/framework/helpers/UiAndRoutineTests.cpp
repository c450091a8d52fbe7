/*
 * Exercises the rectangle, fade, shake, network and audio helpers on live scene objects. The timed
 * tests start routines and then step the frame loop themselves, checking a state part of the way
 * through and another after the end. Rectangle provides the sized transform that the layout and
 * routine tests attach their components to. The network test answers from a local server, so no
 * outside host is involved.
 */
#include <gmock/gmock.h>

#include <cmath>

#include "engine/graphics/Texture.h"
#include "engine/json/JsonValue.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Settings.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/helpers/AudioUtils.h"
#include "framework/helpers/TimedRoutines.h"
#include "framework/helpers/UiHelpers.h"
#include "framework/logging/TavoLogger.h"
#include "support/engine/Frames.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/Sounds.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

RectTransform* Rectangle(Vector2 size, Transform* parent = nullptr) {
    RectTransform* rect = GetRectTransform(SceneObject::Create<RectTransform>("Rectangle", parent));
    rect->SetSize(size);
    return rect;
}

TEST(UiHelpers, PlaceAndMeasureRectangles) {
    RectTransform* rect = Rectangle({40, 20}, Rectangle({100, 100}));
    SetAnchor(rect, AnchorPresets::TopRight, -5, -5);
    SetAnchor(rect, AnchorPresets::BottomStretch, -10, -10);
    SetPivot(rect, PivotPresets::TopRight);
    // Both functions measure the same rectangle, but their y values differ by its height: 20 here
    // and 40 in the next line.
    EXPECT_EQ(Utils::GetScreenRect(rect), Rect(0, 20, 40, 20));
    EXPECT_EQ(GetScreenSpaceRect(rect), Rect(0, 40, 40, 20));
    EXPECT_TRUE(IsPartlyVisible(rect));

    const RectTransform* other = Rectangle({40, 40});
    EXPECT_FALSE(Overlaps(rect, other));
    SetBottom(rect, -31);
    EXPECT_TRUE(Overlaps(rect, other));
    SetTop(rect, 7);
    // SetTop counts inwards from the upper edge, so 7 is stored as -7. The x of -10 still comes
    // from the offset given with BottomStretch.
    EXPECT_EQ(rect->OffsetMax(), Vector2(-10, -7));
}

TEST(UiHelpers, FitAPictureIntoItsParent) {
    // The picture is 200 by 100, twice as wide as high. A square room of 100 gives 100 by 50.
    // Turned by 90 degrees, a 100 by 50 room offers 50 across, hence 50 by 25. In the 300 by 50
    // room the height is the limit, so the width is 50 * 2 = 100.
    const std::tuple<Vector2, float, Vector2> cases[] = {
        {{100, 100}, 0, {100, 50}}, {{100, 50}, 90, {50, 25}}, {{300, 50}, 0, {100, 50}}};
    for (const auto& [room, angle, expected] : cases) {
        RectTransform* rect = Rectangle({1, 1}, Rectangle(room));
        rect->SetEulerAngles({0, 0, angle});
        auto* image = rect->GetSceneObject()->AddComponent<RawImage>();
        // Without a texture there are no proportions to keep, and the result is zero.
        EXPECT_EQ(SizeToParent(image), Vector2::Zero);
        image->SetTexture(Make<Texture2D>(200, 100));
        EXPECT_EQ(SizeToParent(image), expected);
    }
}

TEST(TimedRoutines, FadeShakeAndWait) {
    RectTransform* rect = Rectangle({1, 1});
    auto* group = rect->GetSceneObject()->AddComponent<CanvasGroup>();
    auto* image = rect->GetSceneObject()->AddComponent<Image>();
    int calls = 0;
    // A wait of 0 runs the action inside StartRoutine, before a frame has passed.
    rect->StartRoutine(Utils::WaitAndActionCo(0, [&] { ++calls; }));
    EXPECT_EQ(calls, 1);

    RunFrames(1);
    rect->StartRoutine(Utils::WaitAndActionCo(0.5f, [&] { ++calls; }));
    rect->StartRoutine(AnimateAlpha(group, 0, 0.5f, Curve{{0, 0}, {0.5f, 1.5f}, {1, 1}}, 0.5f));
    rect->StartRoutine(Utils::LerpImageAlhpa(image, 1, 0, 0.5f));
    rect->StartRoutine(Utils::ShakeTransformCo(rect, 0.5f, 5, 10));
    RunFrames(15);
    // Halfway through, the curve stands at 1.5, so the alpha is 0.5 * 1.5 = 0.75, above the 0.5
    // where it ends.
    EXPECT_NEAR(group->Alpha(), 0.75f, 0.02);
    EXPECT_NEAR(image->GetColor().a, 0.5f, 0.04);
    // The shake swings with the clock, which the tests before in the process have moved on.
    const float swing = 10 * static_cast<float>(std::sin(Time::Now() * 5));
    // An angle of -5 may be read back as 355; the remainder folds such differences of a full turn
    // to 0.
    EXPECT_NEAR(std::remainder(rect->EulerAngles().z - swing, 360.0f), 0, 0.01f);
    // With a swing of 0, the check above would also pass for a rectangle that never moved.
    EXPECT_NE(swing, 0);
    EXPECT_EQ(calls, 1);
    // Together with the 15 frames before, this runs past the half second of each routine, so the
    // end values can be compared exactly.
    RunFrames(20);
    EXPECT_EQ(group->Alpha(), 0.5f);
    EXPECT_EQ(image->GetColor().a, 0);
    EXPECT_EQ(rect->EulerAngles(), Vector3::Zero);
    EXPECT_EQ(calls, 2);
}

TEST(TimedRoutines, ProbeTheNetwork) {
    LoopbackServer server;
    server.Serve("/home", {});
    for (const auto& [path, reachable] : {std::pair("/home", true), std::pair("/missing", false)}) {
        Settings::Set("origins.probe", server.Url(path));
        // Empty until the callback runs, which keeps "no answer yet" apart from an answer of
        // false. The routine writes to it by reference, so the wait must come before the end of
        // the loop body.
        std::optional<bool> answer;
        Rectangle({})->StartRoutine(Utils::NetCheckerCo([&](bool result) { answer = result; }));
        ASSERT_TRUE(RunUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, reachable);
    }
}

TEST(AudioUtils, LogWhatIsMissingAndLeaveThePitch) {
    const LogCapture log;
    TavoLogger::Instance().SetLogLevel(TavoLogger::LogCategory::Debug);
    auto* source = SceneObject::Create()->AddComponent<AudioSource>();
    // A pitch set beforehand shows that the call without a clip returns before changing it.
    source->Pitch = 2;
    AudioUtils::PlayASound(source, nullptr, true);
    // Both arguments are null, yet just the source is reported; the one clip message belongs to
    // the call above.
    AudioUtils::PlaySound(nullptr, nullptr);
    EXPECT_EQ(source->Pitch, 2);
    EXPECT_EQ(log.CountOf("No Audio Clip Given"), 1);
    EXPECT_EQ(log.CountOf("No Audio Source Given"), 1);
}

TEST(AudioUtils, PlayLateAndStopOnlyWhatIsPlaying) {
    SceneObject* owner = SceneObject::Create();
    auto* source = owner->AddComponent<AudioSource>();
    AudioUtils::PlayASoundDelayed(owner, source, ToneClip(5), 0.5f);
    RunFor(0.4s);
    EXPECT_FALSE(source->IsPlaying());
    RunFor(0.2s);
    EXPECT_TRUE(source->IsPlaying());

    AudioUtils::PauseSound(source);
    // Stopping a paused source has no effect, so the resume that follows can still continue the
    // clip.
    AudioUtils::StopSound(source);
    AudioUtils::ResumeSound(source);
    EXPECT_TRUE(source->IsPlaying());
}

} // namespace
} // namespace QudaPlatform
