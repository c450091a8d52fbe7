#include "support/host/Journey.h"

#include "agents/loading-screen/LoadingScreenPresentation.h"
#include "agents/parts-panel/ElementOverviewPresentation.h"
#include "agents/tutorial/TutorialPresentation.h"

#include "engine/device/Screen.h"
#include "engine/input/EventSystem.h"
#include "engine/input/Input.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/widgets/Widgets.h"
#include "host/EntryPoint.h"
#include "host/driver/Tour.h"
#include "services/events/PlatformDebugRequests.h"
#include "timeline/data/BiStep.h"

namespace Testing {
namespace {

using namespace Engine;

using HostInput = Journey;
using QudaHostApp::Tour;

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

// What the cards' top row and a first step open over them closes with the back key, as with its own close or back
// button, a layer a press: the settings, the parts list and one part of it, and the full-screen parts of a step,
// which shrink to the panel rather than leave the step by the close button that has slid off the screen.
TEST_F(HostInput, TheBackKeyClosesTheSettingsThePartsListAPartAndTheFullScreenParts) {
    const auto isTappable = [](const char* name) { return ScreenSearch::FindTappable(name) != nullptr; };
    const auto isOnScreen = [](const char* name) {
        const SceneObject* object = ScreenSearch::FindTappable(name);
        const Vector2 middle = object ? ScreenSearch::CenterOf(object) : Vector2{-1, -1};
        return middle.x >= 0 && middle.y >= 0 && middle.x < Screen::Width() && middle.y < Screen::Height();
    };
    Start(Sku::CAR);
    Host().WaitFor("OnHideLoadingScreen");
    Host().Tap("CloseWarning");

    Host().Tap("CYPSettingsButton");
    Host().WaitForObject("SoundButton");
    Play("wait 1\nkey Escape");
    Host().WaitUntil([&] { return isTappable("CYPSettingsButton"); }, "the cards after the settings");

    Host().Tap("ElementListButton");
    Host().WaitForObject("Support");
    Play("wait 2");
    // The big red brick, in the middle of the list's first row.
    Host().Tap(QudaHostApp::Point{Host().ScreenSize().X * 0.42f, Host().ScreenSize().Y * 0.36f});
    Host().WaitForObject("Copy");
    Play("wait 1\nkey Escape\nwait 1");
    EXPECT_FALSE(Host().Has("Copy")) << "the part's view stayed";
    EXPECT_TRUE(isTappable("Support")) << "the press left the parts list too";
    Play("key Escape");
    Host().WaitUntil([&] { return isTappable("PathCard Car"); }, "the cards after the parts list");

    // The first step opens its parts full screen, with the top row out of sight.
    Host().Tap("PathCard Car");
    Play("wait 4\ntap NextButton\nwait 8");
    ASSERT_FALSE(isOnScreen("TimelineView_CloseButtonId")) << "the parts are not full screen";
    Play("key Escape\nwait 3");
    EXPECT_TRUE(Host().Has("TimelineView(Clone)")) << "the press left the step";
    EXPECT_TRUE(isOnScreen("TimelineView_CloseButtonId")) << "the parts stayed full screen";
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
}

// The keys go on as a tap on Next does: while a step's lights play, a press waits for them as a tap does, so the
// progress never names a step that the screen did not show.
TEST_F(HostInput, TheNextKeyTakesTheMachineOnAStepAtATimeThroughItsLights) {
    Start(Sku::WORKSHOP);
    Tour tour(Host(), Sku::WORKSHOP);
    Play(
        "wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\ntap BuildButton");
    // Up to the step before the light brick, whose lights play on its own step and replay on the next.
    tour.BuildToStep(18);
    std::vector<int> saved{tour.CurrentPath().Step};
    for (int press = 0; press < 10 && tour.IsInStepView(); ++press) {
        Play("key RightArrow\nwait 3");
        saved.push_back(tour.CurrentPath().Step);
    }
    for (std::size_t at = 1; at < saved.size(); ++at)
        EXPECT_LE(saved[at], saved[at - 1] + 1)
            << "steps " << saved[at - 1] + 1 << " to " << saved[at] - 1 << " were saved without being shown";
    EXPECT_GT(saved.back(), saved.front() + 3) << "the key did not go on";
}

// The hand that shows how to open the parts swipes the panel to and fro for as long as its hint plays; a press while
// the panel moves goes on as a tap on Next would.
TEST_F(HostInput, TheNextKeyGoesOnWhileTheHandShowsHowToOpenTheParts) {
    using namespace QudaPlatform;
    const auto shownStep = [] {
        const Handle<BiStep> step = DebugRequestResult<Handle<BiStep>>::In(
            Require(EntryPoint::DebugRequestHandler()).HandleDebugRequest(DebugRequestCurrentStepInfo()));
        return step ? step->Name() : "";
    };
    Start(Sku::WORKSHOP);
    Play("wait-for OnHideLoadingScreen\nwait 2\ntap CloseButton\nwait 12\ntap Hotspot Machine/Enabled\n"
         "tap BuildButton\nwait 8");
    const auto* hint = FindComponent<TutorialPresentation>();
    const auto* panel = FindComponent<ElementOverviewPresentation>();
    ASSERT_TRUE(hint && panel);
    // By the keys alone: each step's parts come full screen and shrink at a press. The moves and the pinch are taught
    // first, and then, on a later step, how to open the parts.
    const auto showsTheParts = [&] {
        return hint->GetCurrentTutorialName() == TutorialCommonConstants::EopOpenTutorialName;
    };
    for (int press = 0; press < 20 && !showsTheParts(); ++press) Play("key RightArrow\nwait 3");
    ASSERT_TRUE(showsTheParts()) << "no hand showed how to open the parts";
    Host().WaitUntil([&] { return panel->IsInStateTransition() && panel->GetTransitionProgress() < 0.5f; },
                     "the hand moving the parts", 20);
    const std::string step = shownStep();
    Play("key RightArrow\nwait 3");
    EXPECT_NE(shownStep(), step) << "the key did nothing while the hand moved the parts";
}

TEST_F(HostInput, TheNextKeyOnTheDucksLastStepOpensTheStoryChoice) {
    Start(Sku::ANIMALS);
    Host().WaitFor("OnHideLoadingScreen");
    Tour tour(Host(), Sku::ANIMALS);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildUntil([&] { return tour.IsInStepView() && tour.CurrentPath().IsComplete(); });
    Host().Wait(3);
    const int saves = CountOf("OnSkuProgressUpdated");
    Play("key RightArrow\nwait 3");
    EXPECT_TRUE(Host().Has("Choice")) << "the key did not do what a tap on the tick does";
    EXPECT_LE(CountOf("OnSkuProgressUpdated"), saves + 1);
}

} // namespace
} // namespace Testing
