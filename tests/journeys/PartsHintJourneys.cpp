#include "support/host/Journey.h"

#include "agents/tutorial/TutorialPresentation.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Gestures.h"
#include "visualizer/tutorials/TutorialAnimation.h"

namespace Testing {
namespace {

using namespace Engine;

// Once the parts have come full screen, a hand shows how to pull them back by the handle at the screen's right edge;
// the whole hand must be seen there, on a phone and on a tablet.
class PartsHintOnTheHandle : public Journey, public testing::WithParamInterface<bool> {};

TEST_P(PartsHintOnTheHandle, ShowsTheWholeHand) {
    using namespace QudaPlatform;
    if (GetParam()) Options.Device = quda_simulated_tablet();
    Start(Sku::WORKSHOP);
    Play("wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\n"
         "tap BuildButton\nwait 8");
    const auto* hint = FindComponent<TutorialPresentation>();
    ASSERT_TRUE(hint);
    const auto plays = [&](const char* name) { return hint->GetCurrentTutorialName() == name; };
    for (int press = 0; press < 20 && !plays(TutorialCommonConstants::EopOpenTutorialName); ++press)
        Play("key RightArrow\nwait 3");
    ASSERT_TRUE(plays(TutorialCommonConstants::EopOpenTutorialName)) << "no hand showed how to open the parts";
    // As the hand shows: the panel's edge pulled across the screen.
    const QudaHostApp::Point screen = Host().ScreenSize();
    Host().Drag({screen.X * 0.2f, screen.Y / 2}, {screen.X * 0.8f, screen.Y / 2});
    Host().WaitUntil([&] { return plays(TutorialCommonConstants::EopCloseTutorialName); },
                     "the hand that shows how to close the parts", 20);

    // Every frame for a few loops of the hand, as a child watches it.
    const Rect seen{0, 0, float(Screen::Width()), float(Screen::Height())};
    std::vector<std::string> cut;
    int frames = 0;
    Host().AfterFrame = [&] {
        for (const char* name : {"RightHand/Default", "RightHand/Pressed", "LeftHand/Default", "LeftHand/Pressed"}) {
            const Transform* picture = hint->GetTransform()->Find(name);
            if (!picture || !picture->GetSceneObject()->ActiveInHierarchy()) continue;
            ++frames;
            const Rect drawn = ScreenRectOf(picture->GetSceneObject());
            if (Rect::Intersection(drawn, seen) != drawn && cut.size() < 5)
                cut.push_back(std::string(name) + " at " + drawn.ToString());
        }
    };
    Host().Wait(3);
    Picture(GetParam() ? "parts-hint-on-the-handle-tablet" : "parts-hint-on-the-handle-phone");
    Host().Wait(3);
    Host().AfterFrame = nullptr;
    EXPECT_GT(frames, 30) << "the hand did not show";
    for (const std::string& where : cut) ADD_FAILURE() << "cut by the screen's edge: " << where;
}

INSTANTIATE_TEST_SUITE_P(, PartsHintOnTheHandle, testing::Bool(),
                         [](const auto& info) { return info.param ? "Tablet" : "Phone"; });

} // namespace
} // namespace Testing
