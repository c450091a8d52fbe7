#include "support/host/Journey.h"

#include "engine/scene/SceneObject.h"
#include "host/EntryPoint.h"
#include "host/driver/Tour.h"
#include "tools/testing/TestingInterfaceVanilla.h"

namespace Testing {
namespace {

using namespace Engine;
using QudaHostApp::Tour;
using QudaPlatform::TestingInterfaceVanilla;

/// A harness drives the running experience only through the testing interface.
struct Automation : Journey {
    TestingInterfaceVanilla& Attach() {
        _tester = SceneObject::Create("Tester");
        auto* tester = _tester->AddComponent<TestingInterfaceVanilla>();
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

} // namespace
} // namespace Testing
