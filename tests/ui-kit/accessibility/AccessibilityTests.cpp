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
    EXPECT_EQ(frame.y, 30);

    ScreenReader::Activate(*ScreenReader::ActiveHierarchy()->RootNodes().at(0));
    RunFrames(3);
    std::thread(listener, 1).join();
    RunFrames();
    canvas->SetActive(false);
    listener(1);
    RunFrames();
    EXPECT_EQ(clicks, 2);
    EXPECT_FALSE(ScreenReader::ActiveHierarchy());
}

} // namespace

} // namespace QudaPlatform
