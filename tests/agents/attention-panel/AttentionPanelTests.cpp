/*
 * Tests the panel of warning icons by showing it on a simulated screen, counting its pixels,
 * tapping it and interrupting its animation. Each test gets a fresh host and panel.
 */
#include "agents/attention-panel/IAttentionPanelControl.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"
#include "ui-kit/tokens/Colors.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct AttentionPanel : GraphicsTest {
    // The host must stay declared before the panel, because members are initialized in this order
    // and the panel is created from the host.
    Ref<AgentHost> Host = Make<AgentHost>();
    Ref<IAttentionPanelControl> Panel = Host->Create<IAttentionPanelControl>();
};

TEST_F(AttentionPanel, DrawsTheIconsThatItIsGiven) {
    Panel->SetAttentionIcons(AttentionIcon::DontShootInEye | AttentionIcon::Rotation);
    RunFrames(2);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, "attention-panel");
    EXPECT_GT(CountPixels(picture, Colors::Red900), 500);
    EXPECT_EQ(CountPixels(picture, Colors::Blue900), 0);
}

TEST_F(AttentionPanel, ATapOnTheRotationIconCallsBackWhileThePanelShows) {
    int rotations = 0;
    Panel->SetAttentionIcons(AttentionIcon::Rotation);
    Panel->SetRotateCallback([&] { ++rotations; });
    RunFrames(2);
    // The button is kept from while the panel shows, so that the second tap can be aimed at it
    // after the hide. That tap must not count.
    const SceneObject* button = FindTappable("Rotation");
    Tap(button);
    Panel->HideImmediate();
    Tap(button);
    EXPECT_EQ(rotations, 1);
}

TEST_F(AttentionPanel, AHideInterruptsAShowWithoutItsCallback) {
    std::string calls;
    Panel->HideImmediate();
    Panel->Show([&] { calls += "shown"; });
    // Short enough to catch the show halfway. Had it finished, the text would read "shownhidden".
    RunFor(0.25s);
    Panel->Hide([&] { calls += "hidden"; });
    RunFor(0.6s);
    EXPECT_EQ(calls, "hidden");
    EXPECT_EQ(Host->Root->GetComponentInChildren<CanvasGroup>()->Alpha(), 0);
}

} // namespace
} // namespace QudaPlatform
