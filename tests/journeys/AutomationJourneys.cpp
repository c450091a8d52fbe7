#include "support/host/Journey.h"

#include "engine/scene/SceneObject.h"
#include "host/EntryPoint.h"
#include "host/driver/Tour.h"
#include "tools/testing/TestingInterfaceVanilla.h"
#include "tools/testing/TestingInterfaceVarnel.h"

namespace Testing {
namespace {

using namespace Engine;
using QudaHostApp::Tour;
using QudaPlatform::TestingInterfaceVanilla;

/// A harness drives the running experience only through the testing interface.
struct Automation : Journey {
    template <class Interface = TestingInterfaceVanilla>
    Interface& Attach() {
        _tester = SceneObject::Create("Tester");
        auto* tester = _tester->AddComponent<Interface>();
        tester->SetDebugHandler(QudaPlatform::EntryPoint::DebugRequestHandler());
        return *tester;
    }

    /// The harness's scene, and with it the interface, goes before the library is unloaded.
    void TearDown() override {
        if (_tester) _tester->Destroy();
        Journey::TearDown();
    }

    void WaitUntil(const std::function<bool()>& condition, const std::string& awaited) {
        Host().WaitUntil(condition, awaited, 30);
    }

    /// Screens slide in for half a second before their buttons take taps.
    void TapWhenShown(const std::string& button) {
        Host().WaitForObject(button);
        Host().Wait(0.6);
        Host().Tap(button);
    }

private:
    Handle<SceneObject> _tester;
};

TEST_F(Automation, JumpsHidesTheNavigationAndLeaves) {
    Start(Sku::LIGHTHOUSE);
    Host().WaitFor("OnHideLoadingScreen");
    Tour tour(Host(), Sku::LIGHTHOUSE);
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    TestingInterfaceVanilla& tester = Attach();
    WaitUntil([&] { return tester.IsInBuildingState(); }, "the step view");

    const std::string first = tester.GetCurrentStepInfoName();
    EXPECT_EQ(tester.GetCurrentSkuName(), Sku::LIGHTHOUSE);
    EXPECT_FALSE(tester.GetCurrentSubModelName().empty());
    tour.BuildToStep(3);
    WaitUntil([&] { return tester.GetCurrentStepIndex() == 2; }, "the third step");
    EXPECT_NE(tester.GetCurrentStepInfoName(), first);

    tester.JumpToStep(first);
    WaitUntil([&] { return tester.GetCurrentStepInfoName() == first; }, "the jump back");
    EXPECT_EQ(tester.GetCurrentStepIndex(), 0);

    ASSERT_TRUE(tester.IsControlActiveString("QudaPlatform.StepNavigationControl, QudaPlatform", ""));
    EXPECT_TRUE(tester.SetControlStateString("QudaPlatform.StepNavigationControl", "", false, true));
    Host().Wait(1);
    EXPECT_FALSE(tester.IsStepNavigationShowing());
    float x = 0, y = 0;
    EXPECT_FALSE(quda_find_object("NextButton", &x, &y)) << "the navigation is gone from the screen";
    Picture("automation-no-navigation");

    tester.ExitQudaManager();
    Host().WaitFor("OnExperienceExitEnd");
    EXPECT_FALSE(tester.IsStepNavigationShowing()) << "answered from what the closed screen last showed";
}

TEST_F(Automation, AnswersAPopup) {
    Host().Start({"123"});
    Host().WaitFor("OnLoadingError");
    TestingInterfaceVanilla& tester = Attach();
    ASSERT_TRUE(tester.HasActivePopup());
    EXPECT_FALSE(tester.GetActivePopupDescription().empty());
    tester.PrimaryActionPopUp();
    Host().WaitFor("OnExperienceExitEnd");
}

TEST_F(Automation, FollowsACoBuildingPartyFromTheLauncherIntoTheBuild) {
    Play(R"(send OnStartVarnelExperience {"productNumber": "900107", "serviceBackend": "production",)"
         R"( "useLocalServer": true})");
    Play("wait-for OnExperienceStart");
    auto& tester = Attach<QudaPlatform::TestingInterfaceVarnel>();
    WaitUntil([&] { return tester.IsInLauncherState(); }, "the launcher");
    EXPECT_FALSE(tester.IsInBuildingState());
    EXPECT_FALSE(tester.IsDuzeActive());

    TapWhenShown("HostCardButton");
    Host().WaitForObject("ReadyButton");
    EXPECT_TRUE(tester.IsInLauncherState()) << "the pre-lobby is still the launcher";
    for (const char* button : {"ReadyButton", "ConfirmButton", "AvatarEditorReadyButton", "StartButton"})
        TapWhenShown(button);

    WaitUntil([&] { return tester.IsInBuildingState(); }, "the step view");
    EXPECT_FALSE(tester.IsInLauncherState()) << "the launcher goes when the build starts";
    EXPECT_TRUE(tester.IsLandscape());
    EXPECT_FALSE(tester.IsPortrait());
    EXPECT_FALSE(tester.IsTroubleshooterModeActive());
    EXPECT_FALSE(tester.IsInVarnelCelebrationScreen());
    EXPECT_FALSE(tester.IsVarnelSessionFinished());
    EXPECT_FALSE(tester.IsWaitingForStepCompletedResponse()) << "no step was reported yet";

    // The first step opens its bag and then lists its parts full screen, transitions that wait for the builder's
    // Next. The harness waits that out before it reads the step.
    EXPECT_FALSE(tester.IsStepTransitionFinished()) << "the bag waits to be opened";
    TapWhenShown("NextButton");
    WaitUntil([&] { return tester.GetElementOverviewState() == 2; }, "the parts list");
    EXPECT_FALSE(tester.IsStepTransitionFinished()) << "the parts list waits to be read";
    TapWhenShown("NextButton");
    WaitUntil([&] { return tester.IsStepTransitionFinished(); }, "the end of the step's transition");
    EXPECT_EQ(tester.GetElementOverviewState(), 1) << "the parts list has settled in its panel";
    EXPECT_FALSE(tester.GetCurrentStepInfoName().empty());
    Picture("automation-co-building-step");

    // A slow server keeps the finished step's answer away long enough to be seen waiting for it.
    tester.HandleLocalServerDebugRequest("SetLatency", "2000");
    // Steps already sent go by without a report; the last one received is reported to the server.
    bool waiting = false;
    for (int tap = 0; tap < 12 && !waiting; ++tap) {
        TapWhenShown("NextButton");
        waiting = tester.IsWaitingForStepCompletedResponse();
    }
    ASSERT_TRUE(waiting) << "the step view never reported a finished step";
    WaitUntil([&] { return !tester.IsWaitingForStepCompletedResponse(); }, "the server's answer");

    // A step back offers the troubleshooter, which takes over the step view.
    TapWhenShown("BackButton");
    EXPECT_FALSE(tester.IsTroubleshooterModeActive());
    TapWhenShown("MediumTonalTroubleshooterButton");
    WaitUntil([&] { return tester.IsTroubleshooterModeActive(); }, "the troubleshooter");
    EXPECT_FALSE(tester.IsInLauncherState());

    tester.ExitVarnelExperience();
    Host().WaitFor("OnExperienceExitEnd");
    EXPECT_FALSE(tester.IsInLauncherState()) << "nothing answers once the experience is gone";
}

} // namespace
} // namespace Testing
