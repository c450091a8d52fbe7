/*
 * Checks a debug panel whose pages, sections and elements are created by the calls that add to
 * them. The fixture makes a host, creates the panel's control on it and looks up the view below
 * the host's root. Tests add elements through the control, let two frames pass, then find the
 * elements by id through the view. They act on them by taps, key presses or direct changes and
 * watch the titles, the active pages and the callbacks.
 */
#include "engine/device/Device.h"
#include "engine/input/Input.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/widgets/InputField.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/framework/AgentHost.h"
#include "tools/debug-panels/ModularDebugPanelPresentation.h"

namespace QudaPlatform {
namespace {

using namespace Testing;

// Make has to run first in each test, since it fills all three fields.
struct ModularPanel : GraphicsTest {
    void Make(bool onTablet = false) {
        // The device is described before the host and the panel exist, so that they are built for
        // a tablet from the start.
        if (onTablet) Device::Describe(Device::SimulatedTablet());
        Host = Engine::Make<AgentHost>();
        Panel = Host->Create<IModularDebugPanelControl>(ModularDebugPanelCreateOptions{});
        // The view exists after Create has built it, so the lookup cannot move further up.
        View = Host->Root->GetComponentInChildren<ModularDebugPanelPresentation>();
    }

    static std::string Title() { return SceneObject::Find("Title")->GetComponent<Text>()->GetText(); }
    // Gives false both for a page that is switched off and for one that does not exist, so a false
    // result alone does not prove that the page was made.
    static bool IsActive(std::string_view page) {
        for (SceneObject* root : Scene::AllRoots())
            for (const ModularDebugView* view : root->GetComponentsInChildren<ModularDebugView>(true))
                if (view->ViewType == page) return view->GetSceneObject()->ActiveInHierarchy();
        return false;
    }

    Ref<AgentHost> Host;
    Ref<IModularDebugPanelControl> Panel;
    // Not an owner: it points into the hierarchy below the host's root and is stale once that host
    // is destroyed, until Make sets it again.
    ModularDebugPanelPresentation* View = nullptr;
};

// Pages keep the order of their first use, here Users, Steps, Bags, and the first one is shown at
// the start.
TEST_F(ModularPanel, MakesPagesAndSectionsOnFirstUseAndPagesThroughTheEnabledOnes) {
    Make();
    Panel->AddButton("Users", "Actions", {.Label = "Add User"}, {});
    Panel->AddButton("Users", "Actions", {.Label = "Remove User"}, {});
    Panel->AddButton("Steps", "Actions", {.Label = "Next"}, {});
    Panel->AddButton("Bags", "Actions", {.Label = "Toggle Bags"}, {});
    RunFrames(2);
    EXPECT_EQ(Title(), "Users");
    EXPECT_TRUE(IsActive("Users"));
    EXPECT_FALSE(IsActive("Steps"));
    // Two buttons added under the same page and section names must share one section object.
    // "Actions" on the Steps page is a different section, as a section belongs to its page.
    const auto* users = View->GetElementById("Add User")->GetTransform()->Parent()->GetComponent<DebugPanelSection>();
    EXPECT_EQ(View->GetElementById("Remove User")->GetTransform()->Parent()->GetComponent<DebugPanelSection>(), users);
    EXPECT_NE(View->GetElementById("Next")->GetTransform()->Parent()->GetComponent<DebugPanelSection>(), users);

    // Going back from the first page wraps round to the last. Two taps forward then lead from Bags
    // over Users to Steps.
    Tap("Previous");
    EXPECT_EQ(Title(), "Bags");
    Tap("Next");
    Tap("Next");
    EXPECT_EQ(Title(), "Steps");
    EXPECT_TRUE(IsActive("Steps"));
    EXPECT_FALSE(IsActive("Users"));

    // Switching the current page off selects the first one that is on, not its neighbour.
    Panel->SetViewVisibility("Steps", false);
    // With Steps off the selection falls to Users, the first page still on. Switching that off too
    // leaves Bags.
    Panel->SetViewVisibility("Users", false);
    EXPECT_EQ(Title(), "Bags");
    // An unknown page name is ignored and does not disturb the selection.
    Panel->SetViewVisibility("Nowhere", true);
    EXPECT_EQ(Title(), "Bags");
}

// Each callback adds to one list, so the final comparison checks the order of the calls as well as
// their values.
TEST_F(ModularPanel, ItsElementsCallTheirOwner) {
    Make();
    std::vector<std::string> heard;
    Panel->AddButton("Misc", "Actions", {.Id = "add", .Label = "Add User"}, [&] { heard.push_back("add"); });
    Panel->AddToggle("Misc", "State", {.Label = "Bags", .defaultValue = true},
                     [&](bool on) { heard.push_back(on ? "bags on" : "bags off"); });
    Panel->AddInputField("Misc", "State", {.Label = "Next Step"},
                         [&](const std::string& text) { heard.push_back("step " + text); });
    RunFrames(2);
    EXPECT_EQ(View->GetElementById("add")->GetComponentInChildren<Text>()->GetText(), "Add User");
    // A given id replaces the label as the lookup key. Elements added without an id, such as
    // "Bags", are found by their label.
    EXPECT_EQ(View->GetElementById("Add User"), nullptr);
    ASSERT_TRUE(heard.empty()) << "a toggle starts in its state without reporting it";

    Tap(View->GetElementById("add"));
    Tap(View->GetElementById("Bags"));
    // The cast is unchecked, so the id must belong to an input field.
    auto* field = static_cast<InputFieldDebugElement*>(View->GetElementById("Next Step"))->InputField.Get();
    // Each change of the text is reported at once, not just the final one: "S" and "St" give two
    // calls.
    field->SetText("S");
    field->SetText("St");
    EXPECT_THAT(heard, testing::ElementsAre("add", "bags off", "step S", "step St"));
    // The view offers the slider call but refuses it with an exception.
    EXPECT_THROW(View->AddSlider("Misc", "State", {}, {}), NotSupportedException);
}

TEST_F(ModularPanel, TheValueWidgetStaysInItsBoundsAndIgnoresWhatIsNoNumber) {
    Make();
    std::vector<float> values;
    // The bounds are 0 and 10, the start is 0 and one press adds 0.5.
    Panel->AddValueWidget("Server", "State", {{.Label = "Latency"}, 0, 10, 0, 0.5f},
                          [&](float value) { values.push_back(value); });
    RunFrames(2);
    auto* widget = static_cast<ValueWidgetElement*>(View->GetElementById("Latency"));
    // Twenty presses of 0.5 reach 10. The twenty-first would pass the upper bound, so the value
    // stays and the callback is not called.
    for (int i = 0; i < 21; ++i) widget->IncreaseButton->OnClick();
    EXPECT_EQ(widget->Value(), 10);
    EXPECT_EQ(values.size(), 20u) << "the last press changes nothing";
    EXPECT_EQ(widget->ValueInputField->GetText(), "10");

    // Drops the button presses, so that the list holds typed values alone.
    values.clear();
    widget->ValueInputField->SetText("2.5");
    // Text that is no number causes no callback, and the field goes back to the last valid value.
    widget->ValueInputField->SetText("fast");
    EXPECT_THAT(values, testing::ElementsAre(2.5f));
    EXPECT_EQ(widget->ValueInputField->GetText(), "2.5");
    // A typed number outside the bounds is taken but clamped, so -4 becomes 0.
    widget->ValueInputField->SetText("-4");
    EXPECT_EQ(widget->Value(), 0);
}

TEST_F(ModularPanel, LeftShiftAndLBringItBackAfterItsCloseButton) {
    Make();
    Panel->AddElement("Misc", "Info", DebugPanelElementType::Text, {.Label = "Hello"});
    RunFrames(2);
    Tap("Close");
    EXPECT_FALSE(Panel->IsShowing());
    // The shift key must still be held when L is pressed, and it is released afterwards so that
    // the injected state does not linger.
    InputInjection::KeyDown(KeyCode::LeftShift);
    PressKey(KeyCode::L);
    InputInjection::KeyUp(KeyCode::LeftShift);
    EXPECT_TRUE(Panel->IsShowing());
}

TEST_F(ModularPanel, LooksRightOnPhoneAndTablet) {
    for (const bool onTablet : {false, true}) {
        // The tablet round destroys the phone's host first, and a frame runs before the next one
        // is made.
        if (onTablet) Host->Destroy();
        RunFrames(1);
        Make(onTablet);
        Panel->AddButton("Handover", "Actions", {.Label = "Send Handover"}, {});
        Panel->AddToggle("Handover", "State", {.Label = "Receive from Self"}, {});
        Panel->AddValueWidget("Handover", "State", {{.Label = "Latency"}, 0, 10, 0, 0.5f}, {});
        Panel->AddInputField("Handover", "State", {.Label = "Next Step"}, {});
        RunFrames(2);
        const Bitmap picture = Display::Capture();
        SavePicture(picture, onTablet ? "modular-debug-panel-tablet" : "modular-debug-panel-phone");
        // More than 40 pixels in the header colour show that the section headers were drawn.
        EXPECT_GT(CountPixels(picture, Colors::Yellow400, 12), 40) << "the section headers";
    }
}

} // namespace
} // namespace QudaPlatform
