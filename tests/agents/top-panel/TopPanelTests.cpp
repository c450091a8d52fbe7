#include "agents/top-panel/ITopPanelControl.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

struct TopPanel : GraphicsTest {
    Ref<ServicesHost> Host = Make<ServicesHost>();
    Ref<ITopPanelControl> Panel = Host->Create<ITopPanelControl>();
};

TEST_F(TopPanel, PressesCallBackAndAreTracked) {
    std::string calls;
    Panel->SetButtons({
        TopPanelButtonData{{.ButtonName = "BackButton", .AlignLeft = true, .Visible = false, .Id = "Back"},
                           [&] { calls += "back "; }},
        TopPanelButtonData{{.ButtonName = "CYPResetProgressButton", .Text = "Reset"}},
        TopPanelMorvikButtonToggle{
            {{.ButtonName = "SoundToggle", .Id = "Sound"}, [&](bool on) { calls += on ? "on" : "off"; }}},
        TopPanelToggleData{{.ButtonName = "MusicToggle"}},
    });
    Panel->EnableButton("Back");
    Tap("Back");
    Tap("Sound");
    SavePicture(Display::Capture(), "top-panel");
    EXPECT_EQ(calls, "back on");
    EXPECT_EQ(Host->TrackedData("button_click").at(1)["label"], JsonValue("TopPanelToggle: Sound : True"));
}

TEST_F(TopPanel, NewMarginsLeaveItHiddenAndItComesBackToItsPlace) {
    Panel->SetButtons({TopPanelButtonData{{.ButtonName = "CrossButton", .Id = "Cross"}}});
    RunFrames(2);
    const Vector2 home = ScreenCenterOf(Panel->GetButton("Cross"));
    Panel->HideImmediate();
    Panel->SetAnimationMargins(100, 50);
    EXPECT_TRUE(Panel->IsHidden());
    EXPECT_GT(ScreenCenterOf(Panel->GetButton("Cross")).x, Screen::Width());
    Panel->Show();
    RunFor(0.6s);
    EXPECT_EQ(ScreenCenterOf(Panel->GetButton("Cross")), home);
}

} // namespace

} // namespace QudaPlatform
