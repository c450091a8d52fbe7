/*
 * Drives accessible buttons and voice activation through a fake Android host that keeps the
 * installed listener and the frames it is given. The listener is called as the platform would call
 * it, at times from another thread. Frames are then run before the effect is checked, because an
 * activation reaches its handler by way of the engine's frames.
 */
#include <thread>

#include "engine/input/EventSystem.h"
#include "support/engine/Frames.h"
#include "ui-kit/Kit.h"
#include "ui-kit/accessibility/AccessibilityButton.h"
#include "ui-kit/accessibility/AccessibilityFacade.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

TEST(AccessibilityButtons, ArePublishedFromTheTopLeftAndClickedByVoiceFromAnotherThread) {
    void (*listener)(int) = nullptr;
    RectInt frame;
    AndroidVoiceActivationBridge::SetHost({.Install = [&](void (*activated)(int)) { listener = activated; },
                                           .UpdateFrame = [&](int, RectInt settled) { frame = settled; }});
    EventSystem::Create();
    ScreenReader::SetEnabled(true);
    SceneObject* canvas = Kit::RootCanvas()
                              .Children({Kit::ActionButton("Next", {.text = "Next"})
                                             .At(Align::TopLeft, {0, -20})
                                             .Set(&AccessibilityButton::SetLabel, "Next")})
                              .Build();
    int clicks = 0;
    canvas->GetComponentInChildren<ConfigurableButton>()->OnClick += [&] { ++clicks; };
    RunFor(0.5s);
    EXPECT_EQ(ScreenReader::ActiveHierarchy()->RootNodes().at(0)->Label, "Next");
    // The button is placed 20 units below the top edge, so 30 means that y is counted downwards
    // from the top, at 1.5 pixels to the unit.
    EXPECT_EQ(frame.y, 30);

    ScreenReader::Activate(*ScreenReader::ActiveHierarchy()->RootNodes().at(0));
    RunFrames(3);
    // Joining before the next frame ensures that the activation has been handed over by the time
    // that frame runs.
    std::thread(listener, 1).join();
    RunFrames();
    canvas->SetActive(false);
    // An activation for a button that is no longer active must add no click: the count stays at
    // one from the screen reader and one from the voice.
    listener(1);
    RunFrames();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ScreenReader::ActiveHierarchy());
}

TEST(VoiceAccess, GetsFramesInWholePixelsRoundedHalfToEvenAndIgnoresUnknownHandles) {
    void (*listener)(int) = nullptr;
    std::vector<RectInt> frames;
    AndroidVoiceActivationBridge::SetHost(
        {.Install = [&](void (*activated)(int)) { listener = activated; },
         .RegisterNode = [&](int, const std::string&, RectInt frame) { frames.push_back(frame); },
         .UnregisterNode = [](int) {},
         .UpdateFrame = [&](int, RectInt frame) { frames.push_back(frame); }});
    int activations = 0;
    IVoiceActivationBridge& voice = AccessibilityFacade::VoiceActivation();
    voice.Register(7, "Next", Rect(10.5f, 20.5f, 11.5f, 3.5f), [&] { ++activations; });
    voice.UpdateFrame(7, Rect(0.5f, 1.5f, 2.5f, 3.49f));
    // Halves go to the even neighbour: 10.5 gives 10 and 11.5 gives 12, while 3.49 is simply
    // nearest to 3.
    EXPECT_EQ(frames, (std::vector{RectInt(10, 20, 12, 4), RectInt(0, 2, 2, 3)}));

    std::thread(listener, 8).join();
    std::thread(listener, 7).join();
    RunFrames();
    EXPECT_EQ(activations, 1);
    voice.Unregister(7);
    listener(7);
    RunFrames();
    EXPECT_EQ(activations, 1);
}

} // namespace

} // namespace QudaPlatform
