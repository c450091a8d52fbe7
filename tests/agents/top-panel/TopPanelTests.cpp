/*
 * Drives the top panel as a user would, with real taps and pictures, and reads the outcome from
 * callbacks, tracked events and the scene tree. Buttons are handed over as one list and then found
 * by Id, while lent elements are added one at a time and outlive a new list. The tests also cover
 * the order inside a group, what a lent element hears on disposal, and margins changed while the
 * panel is hidden.
 */
#include "agents/top-panel/ITopPanelControl.h"
#include "engine/device/Screen.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/services/ServicesHost.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

// Panel is created through Host, so Host has to stay declared first: members are initialised in
// order of declaration.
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
    // The button was handed over with Visible = false; enabling it by its Id has to make it
    // tappable.
    Panel->EnableButton("Back");
    Tap("Back");
    Tap("Sound");
    SavePicture(Display::Capture(), "top-panel");
    EXPECT_EQ(calls, "back on");
    // Tapping Back is the first tracked click, so the toggle's is at index 1.
    EXPECT_EQ(Host->TrackedData("button_click").at(1)["label"], JsonValue("TopPanelToggle: Sound : True"));
}

TEST_F(TopPanel, AnElementSortedFirstLeadsItsGroupAndANamelessOneIsNamedAfterItsTemplate) {
    Panel->SetButtons({
        TopPanelButtonData{{.ButtonName = "CrossButton", .Id = "A"}},
        TopPanelButtonData{{.ButtonName = "CrossButton", .Id = "B"}},
        TopPanelButtonData{{.ButtonName = "CrossButton", .SortLast = false}},
    });
    const Transform* group = Panel->GetButton("A")->GetTransform()->Parent();
    ASSERT_EQ(group->ChildCount(), 3);
    const auto nameAt = [&](int index) { return group->GetChild(index)->GetSceneObject()->Name; };
    EXPECT_EQ(nameAt(1), "A");
    EXPECT_EQ(nameAt(2), "B");
    const std::string generated = nameAt(0);
    EXPECT_TRUE(generated.starts_with("CrossButton-")) << generated;
    // Twelve characters of template name and hyphen plus 36 generated ones make 48.
    EXPECT_EQ(generated.size(), std::string("CrossButton-").size() + 36);
    EXPECT_EQ(Panel->GetButton(generated), group->GetChild(0)->GetSceneObject());

    Panel->SetButtons({});
    EXPECT_FALSE(Panel->GetButton("A"));
}

TEST_F(TopPanel, ALentElementIsHeldOnceAndIsToldWhenThePanelGoes) {
    struct Lent final : Object, ITopPanelElement {
        Handle<RectTransform> Rect = SceneObject::Create("Lent")->AddComponent<RectTransform>();
        int Told = 0;
        RectTransform* GetRectTransform() const override { return Rect; }
        void OnTopPanelDispose() override { ++Told; }
    };
    const auto kept = Make<Lent>();
    const auto gone = Make<Lent>();
    Panel->AddElement(kept.Get(), {.AlignLeft = true});
    Panel->AddElement(kept.Get(), {.AlignLeft = true});
    Panel->AddElement(gone.Get(), {});
    // An empty list clears the buttons but must leave lent elements in place: kept, added twice,
    // counts once, and gone makes two.
    Panel->SetButtons({});
    EXPECT_EQ(Panel->AdditionalElements().size(), 2u);
    EXPECT_EQ(kept->Rect->Parent()->GetSceneObject()->Name, "LeftGroup");

    // An element disposed before the panel drops out of its list, so the panel's own disposal
    // tells kept alone.
    gone->Dispose();
    EXPECT_EQ(Panel->AdditionalElements().size(), 1u);
    Panel->Dispose();
    EXPECT_EQ(kept->Told, 1);
    EXPECT_EQ(gone->Told, 0);
}

TEST_F(TopPanel, NewMarginsLeaveItHiddenAndItComesBackToItsPlace) {
    Panel->SetButtons({TopPanelButtonData{{.ButtonName = "CrossButton", .Id = "Cross"}}});
    // The button's position is read after two frames, once the layout has had time to run.
    RunFrames(2);
    const Vector2 home = ScreenCenterOf(Panel->GetButton("Cross"));
    Panel->HideImmediate();
    Panel->SetAnimationMargins(100, 50);
    EXPECT_TRUE(Panel->IsHidden());
    // Still hidden means parked beyond the right edge, even though the margins have just changed.
    EXPECT_GT(ScreenCenterOf(Panel->GetButton("Cross")).x, Screen::Width());
    Panel->Show();
    RunFor(0.6s);
    EXPECT_EQ(ScreenCenterOf(Panel->GetButton("Cross")), home);
}

} // namespace

} // namespace QudaPlatform
