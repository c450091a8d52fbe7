/*
 * Opens the parts list from the hub, over the sample's product data and a scripted server, and
 * checks that closing it brings back the screen and the model. The fixture loads the product,
 * makes the scene's host and step view and joins a session; Open then creates the hub, waits for
 * its restore and shows its home. The tests act on the hub by sending it the notices that its
 * buttons and the list would raise, and let frames run for the transitions. What they compare is
 * which screens are active, how each brick looks and whether the model takes input.
 */
#include "agents/element-list/ElementBrickViewPresentation.h"
#include "agents/element-list/ElementInfo.h"
#include "agents/element-list/ElementListPresentation.h"
#include "agents/element-list/IElementListControl.h"
#include "co-building/experience/VarnelExperience.h"
#include "co-building/hub/CelebrationDuzeScreenPresentation.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/loading/SkuOptionsService.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SubModelInfo.h"
#include "engine/async/Time.h"
#include "engine/input/GraphicRaycaster.h"
#include "engine/storage/Resources.h"
#include "engine/storage/Settings.h"
#include "rendering/TavoRenderPipeline.h"
#include "support/co-building/CoBuildingStart.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/LoopbackServer.h"
#include "support/engine/Pixels.h"
#include "support/samples/SampleService.h"
#include "support/services/ServicesHost.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The hub over the co-building sample as a session loads it, so that it has the product's data for the parts list.
struct HubPartsList : GraphicsTest, CoBuildingStart {
    // The base class has started the experience before this body runs, so its loader can be used
    // at once. The order in the body matters: the sub-model gives the context, the context gives
    // the timeline and the step view's bricks, and the session is joined last.
    HubPartsList() : CoBuildingStart({.Product = Sku::CO_BUILDING, .Metadata = Sku::CO_BUILDING}) {
        LoadAllSubModels();
        VarnelSkuDataLoader& loader = Loader();
        SubModelInfo& subModel = *loader.GetAllSubModelData().at(0)->SubModelInfo;
        Experience->SkuOptions()->SetSkuData(Sku::CO_BUILDING, subModel.VxId, "1");
        Context = loader.GetTimelineContext(subModel.VxId);
        Timeline = Make<VarnelInstructionsTimeline>(Context);

        // The experience has made its scene by now; the host's canvas goes into it.
        Host = Make<ServicesHost>();
        RenderPipeline::SetAsset(Resources::Load<TavoRenderPipelineAsset>(TavoRenderPipelineAsset::RESOURCE_PATH));
        // The replacement factory is built from the host's own and is in place before the first
        // Create call, so the step view and the hub are both made with it there.
        Host->Factory = Make<VarnelAgentFactory>(*Host->Factory);
        View = Host->Create<IStepVisualizerControl>(CreateStepVisualizerOptions{
            .Customization = FranchiseStepVisualizerCustomization(Themes->CurrentFranchiseData())});
        View->Setup(Context->TimelineData->SceneBricksList);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        // Answers only the request for the finished sub-builds and lets every other action pass
        // without a reply. The id is looked up when the request comes, from the Context set above.
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action != "requestcompletedsubbuilds") return;
            Server.Send(peer, Frames::Message("completedsubbuilds", R"({"SubBuilds":[{"SubBuildId":")" + Finished() +
                                                                        R"(","CompletedBy":"b-1"}]})"));
        };
    }
    // The hub goes first, while the step view, timeline and connection that it was given are still
    // alive. It is null when a test ends before Open has created it.
    ~HubPartsList() override {
        if (Duze) Duze->Dispose();
        Manager->DestroyImmediate();
    }

    /// A sub-build of the quay's below its root, which the server lists as finished.
    std::string Finished() const {
        const TimelineData& data = *Context->TimelineData;
        // Takes the first step whose sub-build is not the root, so the answer is the same on every
        // call. The server's reply and the tests' brick checks therefore speak of one sub-build.
        for (const Ref<ZemoraStep>& step : data.Steps)
            if (step->ParentSubBuild && !step->ParentSubBuild->IsRootSubBuild()) return step->ParentSubBuild->Id();
        // Empty when all steps belong to the root; the first test checks for that before it goes
        // on.
        return {};
    }
    // The id must name a sub-build of this product, because the result of the lookup is used
    // without a check.
    SceneBrickList BricksOf(const std::string& id) const {
        SceneBrickList bricks;
        for (const Ref<ZemoraStep>& step : Context->TimelineData->GetSubBuildByIdFromRoot(id)->Steps)
            for (const Handle<SceneBrick>& brick : step->Bricks) bricks.push_back(brick);
        return bricks;
    }

    // With a step, the timeline holds the product's first three steps and its cursor is set to 2
    // before the hub is created, so that the restore finds them. Without one it stays empty, and
    // the hub opens with no step for the builder.
    void Open(bool withStep) {
        if (withStep) {
            for (int i = 0; i < 3; ++i) Timeline->Timeline().push_back(Context->TimelineData->Steps.at(i));
            Timeline->SetCursor(2);
        }
        Duze = Host->Create<IDuzeControl>(CreateDuzeViewOptions{
            .ConnectionManager = Device->Manager,
            .VarnelFranchiseData = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData()),
            .StepVisualizerControl = View,
            .TimelineContext = Context,
            .PlatformAppSettingsController = Host->Factory->PlatformAppSettingsController,
            .FranchiseManager = Themes,
            .SkuDataLoader = Experience->SkuDataLoader(),
            .Timeline = Timeline,
        });
        bool restored = false;
        Duze->Restore([&] { restored = true; }, false);
        // The restore may finish only after an exchange with the server, so its callback is waited
        // for before the home is shown. A failure here leaves Open alone and not the test that
        // called it.
        ASSERT_TRUE(Server.WaitFor([&] { return restored; }));
        Duze->ShowHome(false);
        RunFor(0.6s);
    }
    // Searches afresh on each call and includes inactive objects, so it also finds a list that
    // exists but is not on the screen; null if there is none.
    ElementListPresentation* List() const { return Host->Root->GetComponentInChildren<ElementListPresentation>(true); }
    // Lists the looks in the order of the step's active bricks. Two results are equal only if the
    // number and order of the bricks match as well as each brick's look.
    std::vector<SceneBrickVisibility> Looks() const {
        std::vector<SceneBrickVisibility> looks;
        for (const auto& brick : Duze->GetEoahStep()->CurrentView->ActiveBricks) looks.push_back(brick->Visibility);
        return looks;
    }

    TimelineContext* Context = nullptr;
    // Stays empty until the constructor body fills it, unlike the members with initialisers,
    // because its canvas has to go into a scene that exists only by then.
    Ref<ServicesHost> Host;
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    Ref<IStepVisualizerControl> View;
    ScriptedCoBuildingServer Server;
    // Declared after Server, which it takes in its constructor, and so destroyed before it.
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<VarnelInstructionsTimeline> Timeline;
    Ref<IDuzeControl> Duze;
};

TEST_F(HubPartsList, OpensOverTheHubAndClosingItBringsTheSolidAndGhostedModelBack) {
    ASSERT_NE(Context, nullptr);
    ASSERT_FALSE(Finished().empty());
    Open(true);
    // The finished sub-build comes from the server some time after the hub opens. The looks may be
    // noted only once its bricks are visible, or the later comparison would pick up that change.
    ASSERT_TRUE(Server.WaitFor([&] {
        const SceneBrickList finished = BricksOf(Finished());
        return std::all_of(finished.begin(), finished.end(), [](const auto& b) { return b->IsVisible(); });
    }));
    const std::vector<SceneBrickVisibility> before = Looks();
    // At least one ghosted brick is needed, otherwise a model that came back all solid would pass
    // the comparison.
    ASSERT_NE(std::count(before.begin(), before.end(), SceneBrickVisibility::Ghosted), 0);

    // The argument lives until the end of this statement only, so it is there for the length of
    // the Notify call and no longer.
    Duze->Notify(*std::make_unique<DuzeElementsListButtonClickedArgument>());
    RunFor(1s);
    // A handle is kept instead of a plain pointer because the list may be destroyed when it
    // closes; the check afterwards accepts both a list that is gone and one that is inactive.
    const Handle<ElementListPresentation> list = List();
    ASSERT_TRUE(list);
    EXPECT_TRUE(list->GetSceneObject()->ActiveInHierarchy()) << "the parts list replaces the screen";
    EXPECT_FALSE(Duze->IsActive());

    Duze->Notify(*std::make_unique<ElementListExitedEventArgument>());
    RunFor(1.5s);
    EXPECT_TRUE(Duze->IsActive()) << "the home screen is back";
    EXPECT_FALSE(list && list->GetSceneObject()->ActiveInHierarchy());
    EXPECT_EQ(Looks(), before) << "the same bricks solid and ghosted as before";
}

// The server may say that it has no step for this builder while the parts list is open, or the hub may be asked for
// its home: the list, and a brick opened from it, close first, as before the finished model, and the model comes back,
// rather than the home screen standing over the list with its buttons on the list's.
TEST_F(HubPartsList, TheHomeScreenComesOnlyAfterTheListHasClosed) {
    LogCapture log;
    Open(true);
    ASSERT_TRUE(Server.WaitFor([&] {
        const SceneBrickList finished = BricksOf(Finished());
        return std::all_of(finished.begin(), finished.end(), [](const auto& b) { return b->IsVisible(); });
    }));
    const std::vector<SceneBrickVisibility> before = Looks();
    // The argument serves only to pick the type and is never read, so the calls below pass a null
    // pointer. Inactive objects are searched too, and one active in the hierarchy is enough.
    const auto shown = [this]<class T>(T*) {
        for (T* view : Host->Root->GetComponentsInChildren<T>(true))
            if (view->GetSceneObject()->ActiveInHierarchy()) return true;
        return false;
    };
    // Runs all four combinations on one hub. Each pass opens the list again from the state that
    // the last one left, so a screen that failed to close would also upset the passes after it.
    for (const bool noMoreSteps : {true, false}) {
        for (const bool brickOpened : {false, true}) {
            SCOPED_TRACE(testing::Message()
                         << (noMoreSteps ? "no more steps" : "home") << (brickOpened ? ", a brick opened" : ""));
            Duze->Notify(*std::make_unique<DuzeElementsListButtonClickedArgument>());
            RunFor(1s);
            if (brickOpened) {
                const std::vector<ElementInfo*> cards = FindComponents<ElementInfo>();
                ASSERT_FALSE(cards.empty());
                // Releasing the first card opens the view of its brick, and the fatal check below
                // makes sure that there is such a view to close.
                cards.front()->Release();
                RunFor(1s);
                ASSERT_TRUE(shown(static_cast<ElementBrickViewPresentation*>(nullptr)));
            }
            if (noMoreSteps)
                Duze->ShowNoMoreSteps();
            else
                Duze->ShowHome(false);
            RunFor(1s);
            EXPECT_FALSE(shown(static_cast<ElementListPresentation*>(nullptr)));
            EXPECT_FALSE(shown(static_cast<ElementBrickViewPresentation*>(nullptr)));
            EXPECT_TRUE(Duze->IsActive());
            // Compared with the looks noted before the first pass, so small changes cannot add up
            // unseen from pass to pass.
            EXPECT_EQ(Looks(), before) << "the model is back";
        }
    }
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// The corner buttons take a touch in the finished model's first second, while the camera turns: the parts list then
// ends the celebration, which does not start later on the hidden screen, and closing the list brings the finished
// model's screen back.
TEST_F(HubPartsList, OpenedAsTheFinishedModelTurnsItEndsTheCelebration) {
    LogCapture log;
    Open(true);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete",
                                R"({"Session":)" +
                                    Frames::Session("party-1", "Completed", {Frames::Builder("b-1", "install-a", 0)}) +
                                    "}"));
    // The completed session must have reached the device before the celebration is asked for,
    // since the message arrives through the connection.
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    Duze->ShowCelebration(true, false);
    // At 0.2 s the camera's turn of one second is still under way, and the celebration has not
    // begun.
    RunFor(0.2s);
    Duze->Notify(*std::make_unique<DuzeElementsListButtonClickedArgument>());
    auto* celebration = Host->Root->GetComponentInChildren<CelebrationDuzeScreenPresentation>(true);
    ASSERT_TRUE(celebration);
    bool celebrated = false;
    // Looks at every frame for 5 s and keeps any sighting, because a celebration that started and
    // ended between two single checks would be missed.
    for (const double until = Time::Now() + 5; Time::Now() < until;) {
        RunFrames(1);
        celebrated |= celebration->IsCelebrationAnimationPlaying();
    }
    EXPECT_FALSE(celebrated) << "under the list";
    Duze->Notify(*std::make_unique<ElementListExitedEventArgument>());
    RunFor(1s);
    EXPECT_TRUE(celebration->IsActive());
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// The corner buttons come back half a second before a celebration ends. The parts list opened then hides the
// celebration's screen, whose ending then never comes: the model is the child's again once the list is closed, and
// the next finished model celebrates.
TEST_F(HubPartsList, OpenedAsTheCornerButtonsComeBackItLeavesTheModelToTheChild) {
    LogCapture log;
    Open(true);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete",
                                R"({"Session":)" +
                                    Frames::Session("party-1", "Completed", {Frames::Builder("b-1", "install-a", 0)}) +
                                    "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    // Whether the step view's raycaster is enabled stands for whether the child can touch the
    // model.
    const auto inputOn = [this] {
        auto* view = dynamic_cast<Presentation*>(View->GetUIPresentationSortOrder());
        return view->GetComponent<GraphicRaycaster>()->Enabled();
    };
    auto* celebration = Host->Root->GetComponentInChildren<CelebrationDuzeScreenPresentation>(true);
    const double begun = Time::Now();
    Duze->ShowCelebration(false, false);
    ASSERT_TRUE(RunUntil(inputOn, 10s));
    // The first celebration runs undisturbed to measure the time until the model takes input
    // again, so the test holds no fixed length of its own.
    const Seconds length(Time::Now() - begun);

    Duze->ShowCelebration(false, false);
    // Stops a quarter of a second short of that, in the middle of the last half second: if the
    // length is 4 s, the list opens at 3.75 s. The check that input is still off confirms that the
    // celebration has not ended.
    RunFor(length - 0.25s);
    ASSERT_FALSE(inputOn());
    Duze->Notify(*std::make_unique<DuzeElementsListButtonClickedArgument>());
    RunFor(1s);
    Duze->Notify(*std::make_unique<ElementListExitedEventArgument>());
    RunFor(1.5s);
    // The interrupted celebration never reaches its own end, so the input must have been given
    // back by the closing of the list.
    EXPECT_TRUE(inputOn());
    Duze->ShowCelebration(false, false);
    // A single frame is enough for the start to show; anything left over from the interrupted
    // celebration that blocked a new one would be seen here.
    RunFrames(1);
    EXPECT_TRUE(celebration && celebration->IsCelebrationAnimationPlaying()) << "the next celebration starts";
    EXPECT_THAT(log.Errors(), testing::IsEmpty());
}

// With an empty timeline there are no earlier looks of a step to compare with, so the test asks
// directly whether the finished sub-build's bricks are visible once the list has closed.
TEST_F(HubPartsList, WithoutAStepClosingItGivesTheWholeModelItsLook) {
    Open(false);
    Duze->Notify(*std::make_unique<DuzeElementsListButtonClickedArgument>());
    RunFor(1s);
    Duze->Notify(*std::make_unique<ElementListExitedEventArgument>());
    RunFor(1.5s);
    EXPECT_TRUE(Duze->IsActive());
    const SceneBrickList finished = BricksOf(Finished());
    EXPECT_TRUE(std::all_of(finished.begin(), finished.end(), [](const auto& b) { return b->IsVisible(); }));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
