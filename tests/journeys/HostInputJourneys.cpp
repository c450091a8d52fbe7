#include "support/host/Journey.h"

#include "agents/loading-screen/LoadingScreenPresentation.h"

#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Widgets.h"

namespace Testing {
namespace {

using namespace Engine;

using HostInput = Journey;

/// Notes how hard the device was pulled in each frame.
struct Accelerometer final : Component {
    std::vector<float> Readings;

    void OnUpdate() override { Readings.push_back(Input::Acceleration().Magnitude()); }
};

TEST_F(HostInput, AShakeInTheScriptIsFeltInUnitsOfG) {
    Host();
    auto* accelerometer = SceneObject::Create("Accelerometer")->AddComponent<Accelerometer>();
    Play("wait 0.1\nshake 0.5");
    const std::vector<float> readings = accelerometer->Readings;
    accelerometer->GetSceneObject()->Destroy();
    ASSERT_GT(readings.size(), 30u);
    EXPECT_FLOAT_EQ(readings.front(), 1);
    EXPECT_GT(std::ranges::count_if(readings, [](float pull) { return pull > 2; }), 25);
    EXPECT_FLOAT_EQ(readings.back(), 1);
}

TEST_F(HostInput, TextTypedOnTheHostsKeyboardReachesTheFieldInFocus) {
    Host();
    // Before an experience starts, nothing hands out touches.
    EventSystem* touches = EventSystem::Create();
    Handle<InputField> field;
    SceneObject* view =
        Ui::Node("Form").Screen().Children({Ui::TextBox("Search", "Part number").Size(300, 40).Into(field)}).Build();
    std::vector<std::string> ends;
    field->OnEndEdit += [&](const std::string& text) { ends.push_back(text); };
    Play("tap Search\ntype Zoë 3001\nkey Backspace\nkey Return\ntype 7");
    EXPECT_EQ(ends, std::vector<std::string>{"Zoë 300"});
    EXPECT_EQ(field->GetText(), "Zoë 300");
    view->Destroy();
    touches->GetSceneObject()->Destroy();
}

TEST_F(HostInput, TheBackKeyGoesBackWhereverTheScreenHasABackButton) {
    const auto isTappable = [](const char* name) { return ScreenSearch::FindTappable(name) != nullptr; };
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");

    // From the step back to the cards, with a step built so that there is something to start over.
    Host().Tap("PathCard Car");
    BuildPastTheFirstStep();
    Play("wait 1\nkey Escape");
    Host().WaitUntil([&] { return isTappable("PathCard Car"); }, "the cards again");

    // Out of the reset mode.
    Host().Tap("CYPResetProgressButton");
    Host().WaitForObject("CYPResetAllProgressButton");
    Play("key Escape");
    Host().WaitUntil([&] { return isTappable("CYPResetProgressButton"); }, "the cards' own top row");

    // Not through a popup: the press closes it, as its close button does, and goes no further.
    Host().Tap("CYPResetProgressButton");
    Host().Tap("CYPResetAllProgressButton");
    Host().WaitForObject("PrimaryButton");
    Play("key Escape\nwait 1");
    EXPECT_FALSE(Host().Has("PrimaryButton"));
    EXPECT_TRUE(Host().Has("CYPResetAllProgressButton")) << "the press left the reset mode too";
    EXPECT_EQ(CountOf("OnExitQuda"), 0);

    // And from the cards, out of the reset mode first, out of the experience.
    Play("key Escape");
    Host().WaitUntil([&] { return isTappable("CYPResetProgressButton"); }, "the cards' own top row");
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyLeavesAPathsDetailsAndThenTheHub) {
    Start(Sku::WORKSHOP);
    // The opening film, and the hub as it builds itself.
    Play("wait-for OnHideLoadingScreen\ntap CloseButton");
    Host().Tap("Hotspot Workshop");
    Host().WaitForObject("DetailsBackButton");
    Play("wait 1\nkey Escape");
    Host().WaitUntil([] { return ScreenSearch::FindTappable("HomeButton") != nullptr; }, "the hub's home button");
    EXPECT_FALSE(Host().Has("DetailsBackButton"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "one press went back twice";
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyClosesTheSmallPartsWarningAndThenLeavesTheAnimalsHub) {
    Start(Sku::ANIMALS_IN_HUB);
    // The duck, at the left of the model selection.
    Host().WaitForObject("SelectionHomeButton");
    Host().Tap(QudaHostApp::Point{Host().ScreenSize().X / 4, Host().ScreenSize().Y / 2});
    Host().WaitForObject("BuildButton");
    Host().WaitForObject("CloseWarning");
    Play("key Escape\nwait 1");
    EXPECT_FALSE(Host().Has("CloseWarning"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the press that closed the warning left the hub too";
    Host().WaitUntil([] { return ScreenSearch::FindTappable("HomeButton") != nullptr; }, "the hub's home button");
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyClosesTheSmallPartsWarningAndThenLeavesTheAnimalsModelSelection) {
    // The road of a child who has never chosen an animal: the warning stands over the model selection.
    Start(Sku::ANIMALS_IN_HUB);
    Play("wait-for OnHideLoadingScreen");
    Host().WaitForObject("CloseWarning");
    Host().WaitForObject("SelectionHomeButton");
    Play("key Escape\nwait 1");
    EXPECT_FALSE(Host().Has("CloseWarning"));
    EXPECT_EQ(CountOf("OnExitQuda"), 0) << "the press that closed the warning left the model selection too";
    Play("key Escape\nwait-for OnExperienceExitEnd");
}

TEST_F(HostInput, TheBackKeyOverAPopupOnTheLoadingScreenClosesThePopupAndGoesNoFurther) {
    Host().Start({"123"});
    Play("wait-for OnLoadingError\nwait 1");
    auto* loading = FindComponent<QudaPlatform::LoadingScreenPresentation>();
    ASSERT_NE(loading, nullptr);
    int backs = 0;
    loading->BackButtonClicked += [&] { ++backs; };
    Play("key Escape\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(backs, 0) << "the press that closed the popup went back on the loading screen too";
}

} // namespace
} // namespace Testing
