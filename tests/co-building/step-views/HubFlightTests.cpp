#include "co-building/connection/ConnectionManager.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/protocol/Session.h"
#include "co-building/session/ISessionManagerControl.h"
#include "co-building/session/SessionManagerControl.h"
#include "co-building/step-views/TimelineViewControl.h"
#include "co-building/step-views/TopPanelAvatar.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/product/SkuInfo.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Display.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "scene/ScenePart.h"
#include "support/agents/StepScreenStage.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Gestures.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Samples::Sku::FUNFAIR;

/// The whole building phase of one builder, on the funfair: the session manager with the real step view and hub,
/// over a scripted server, resumed on a step of the canopy.
struct HubFlight : testing::Test {
    HubFlight() {
        UseCoBuildingScreens(*Stage.Host);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        const ZemoraSteps steps = TimelineDataUtils::GetAllSteps(Stage.Sample.Data->RootSubBuilds.front().Get());
        Step = steps.at(15);
        auto inHand = std::make_shared<BuildStep>();
        inHand->StepId = Step->Id();
        Device->Manager->Session()->AnyCompletedSubBuilds = true;
        Device->Manager->CurrentBuildStep = inHand;
    }
    ~HubFlight() override {
        if (Manager) Manager->Dispose();
    }

    /// Loads the building phase on the step view. Without the step in hand, whose step the other builder went on with,
    /// the builder comes back to the hub instead, and this returns as the loading ends.
    void Start(bool inHand = true) {
        Manager = Stage.Host->Create<ISessionManagerControl>(SessionManagerCreateOptions{
            .FranchiseManager = Themes,
            .AppSettings = Stage.AppSettings,
            .ConnectionManager = Device->Manager.Get(),
            .AppSettingsController = Stage.Host->Factory->PlatformAppSettingsController,
            .SkuInfo = Stage.Sample.Product.Accessor->SkuInfo,
            .TimelineContext = Stage.Sample.Context,
            .OldScalingRootCanvas = Stage.Host->Root,
            .NaturalScaleRootCanvas = Stage.Host->Root,
        });
        for (IControl* child : Manager.As<SessionManagerControl>()->GetChildren()) {
            if (auto* view = dynamic_cast<TimelineViewControl*>(child)) View = view;
            if (auto* hub = dynamic_cast<IDuzeControl*>(child)) Hub = hub;
        }
        ASSERT_TRUE(View && Hub);
        // The step in hand arrives before the loading ends, as the experience releases it.
        Server.Send(Server.Last(), ServerFrames::BuildStep(Step->Id()));
        ASSERT_TRUE(Server.WaitFor([&] { return View->GetVnTimeline()->StepCount() > 0; }));
        if (!inHand) Device->Manager->CurrentBuildStep = nullptr;
        Manager->LoadingFinished(false, {});
        if (!inHand) return;
        ASSERT_TRUE(RunUntil([&] { return View->IsShowing() && !View->IsTransitionPlaying(); }));
        RunFor(1s);
    }

    /// Where the parts of the builder's step stand; a flight moves them.
    std::vector<Vector3> StepBricks() const {
        const auto* step = dynamic_cast<const BiStep*>(View->GetVnTimeline()->GetCurrentStep());
        std::vector<Vector3> places;
        if (step)
            for (const Handle<SceneBrick>& brick : step->MainView->ActiveBricks)
                for (const Handle<ScenePart>& part : brick->Parts) places.push_back(part->GetTransform()->Position());
        return places;
    }

    ScriptedCoBuildingServer Server;
    StepScreenStage Stage{FUNFAIR};
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    ZemoraStep* Step = nullptr;
    Ref<ISessionManagerControl> Manager;
    Handle<TimelineViewControl> View;
    Handle<IDuzeControl> Hub;
};

TEST_F(HubFlight, TheOwnAvatarFliesTheStepsBricksIntoTheHubAndBackIntoTheStepView) {
    Start();
    const std::vector<Vector3> atRest = StepBricks();
    ASSERT_FALSE(atRest.empty());
    auto* avatar = Stage.Host->Root->GetComponentInChildren<TopPanelAvatar>(true);
    ASSERT_TRUE(avatar);

    avatar->OnClick();
    bool flew = false;
    for (int frame = 0; frame < 240; ++frame) {
        RunFrames(1);
        flew |= StepBricks() != atRest;
        if (frame == 20) SavePicture(Display::Capture(), "stepview-to-hub-flight");
    }
    SavePicture(Display::Capture(), "stepview-hub");
    EXPECT_TRUE(Hub->IsShowing());
    EXPECT_FALSE(View->IsShowing());
    EXPECT_TRUE(flew) << "the step's bricks move on their way into the whole model";

    // The hub's own button leads back.
    Tap("BuildButton");
    ASSERT_TRUE(RunUntil([&] { return View->IsShowing() && !View->IsTransitionPlaying(); }, 10s));
    RunFor(2s);
    const std::vector<Vector3> back = StepBricks();
    ASSERT_EQ(back.size(), atRest.size());
    for (std::size_t i = 0; i < back.size(); ++i) EXPECT_LT(Vector3::Distance(back[i], atRest[i]), 1e-3f) << i;
}

TEST_F(HubFlight, ATapOnTheModelLeavesTheBricksToTheFlightBackIntoTheStepView) {
    Start();
    const std::vector<Vector3> atRest = StepBricks();
    ASSERT_FALSE(atRest.empty());
    const Vector2 middle(Screen::Width() / 2.0f, Screen::Height() / 2.0f);
    // A tap waits half a second for a second one before it replays the step's fly-in.
    struct Case {
        const char* When;
        float TapBefore;
        float TapAfter;
    };
    for (const auto [when, before, after] : {Case{"just before the way back", 0.1f, 0}, Case{"on the way", 0, 0.7f}}) {
        Stage.Host->Root->GetComponentInChildren<TopPanelAvatar>(true)->OnClick();
        ASSERT_TRUE(RunUntil([&] { return Hub->IsShowing() && FindTappable("BuildButton"); }, 10s)) << when;
        RunFor(1s);
        if (before > 0) {
            Tap(middle);
            RunFor(std::chrono::duration<float>(before));
        }
        // The flight moves the parts alone; a brick that moves meanwhile has been taken by a replay.
        const auto bricksAt = [&] {
            std::vector<Vector3> places;
            for (const Handle<SceneBrick>& brick : Stage.Sample.Data->SceneBricksList)
                places.push_back(brick->GetTransform()->Position());
            return places;
        };
        const std::vector<Vector3> bricks = bricksAt();
        bool moved = false;
        Tap("BuildButton");
        if (after > 0) {
            RunFor(std::chrono::duration<float>(after));
            Tap(middle);
        }
        for (int frame = 0; frame < 300 && !(View->IsShowing() && !View->IsTransitionPlaying()); ++frame) {
            RunFrames(1);
            moved |= bricksAt() != bricks;
        }
        ASSERT_TRUE(View->IsShowing() && !View->IsTransitionPlaying()) << when;
        EXPECT_FALSE(moved) << when;
        RunFor(3s);
        const std::vector<Vector3> back = StepBricks();
        ASSERT_EQ(back.size(), atRest.size()) << when;
        for (std::size_t i = 0; i < back.size(); ++i)
            EXPECT_LT(Vector3::Distance(back[i], atRest[i]), 1e-3f) << when << ", part " << i;
        for (const Handle<SceneBrick>& brick : Stage.Sample.Data->SceneBricksList)
            for (const Handle<ScenePart>& part : brick->Parts)
                ASSERT_EQ(part->GetTransform()->Parent(), brick->GetTransform()) << when << ": " << part->ObjectName();
    }
}

// A builder comes back into the party with no step in hand, so that the hub flies in as the first view, and the other
// device finishes the model in the frames of that flight, after the number of frames that the case names. The
// finished model is celebrated with its turn from where the hub shows it: never from the ground, where the camera
// stood before the hub came, and back where it began; and the hub's first home screen does not cut it short, which
// left the finished model under a build button.
struct TheEndDuringTheFirstFlight : HubFlight, testing::WithParamInterface<int> {};

TEST_P(TheEndDuringTheFirstFlight, IsCelebratedFromAboveOnceTheHubIsIn) {
    Start(/*inHand*/ false);
    RunFrames(GetParam());
    ASSERT_FALSE(FindTappable("BuildButton")) << "the hub is still on its way in";
    const std::string me = ServerFrames::Builder("b-1", "install-a", 0);
    Server.Send(Server.Last(),
                ServerFrames::Message("buildcomplete", R"({"Session":)" +
                                                           ServerFrames::Session("party-1", "Completed", {me}) +
                                                           R"(,"Builder":)" + me + "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    const Transform& eye = *Manager->GetStepVisualizerControl()->GetStepCamera()->GetTransform();
    float highestLook = -1;
    for (int frame = 0; frame < 600; ++frame) {
        RunFrames(1);
        if (Hub->IsCelebrationActive()) highestLook = std::max(highestLook, eye.Forward().y);
    }
    EXPECT_LT(highestLook, -0.3f) << "the camera looks down on the model all through the celebration";
    const StepCameraData& shown = *Hub->GetEoahStep()->MainView->CameraData;
    EXPECT_LT(Vector3::Distance(eye.Position(), shown.position), 1e-2f) << "the turn ends where it began";
    EXPECT_TRUE(FindTappable("PhotoMomentCard(Clone)/Button")) << "the celebration comes to its model menu";
    EXPECT_FALSE(FindTappable("BuildButton")) << "and no build button stands over the finished model";
}

INSTANTIATE_TEST_SUITE_P(FramesIntoTheFlight, TheEndDuringTheFirstFlight, testing::Values(0, 10));

} // namespace
} // namespace QudaPlatform::CoBuilding
