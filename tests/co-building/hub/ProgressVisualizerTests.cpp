#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/hub/IProgressVisualizerControl.h"
#include "co-building/themes/VarnelFranchiseData.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/visualizer/StepViewStage.h"
#include "timeline/TimelineContext.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
namespace Frames = ServerFrames;

/// The whole model of the co-building sample on a real step view, over a real connection manager whose scripted
/// server lists and reports finished sub-builds.
struct ProgressVisualizer : GraphicsTest {
    ProgressVisualizer() {
        Stage.Host->Factory = Make<VarnelAgentFactory>(*Stage.Host->Factory);
        Stage.View->Setup(Data().SceneBricksList);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        for (const Ref<ZemoraStep>& step : Data().Steps)
            if (First.empty() || Second.empty()) {
                auto* subBuild = step->ParentSubBuild.Get();
                if (subBuild && subBuild->Id() != First && !subBuild->Steps.empty())
                    (First.empty() ? First : Second) = subBuild->Id();
            }
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action != "requestcompletedsubbuilds" || !AnswerLists) return;
            std::string entries;
            for (const std::string& id : Listed)
                entries +=
                    std::string(entries.empty() ? "" : ",") + R"({"SubBuildId":")" + id + R"(","CompletedBy":"b-1"})";
            Server.Send(peer, Frames::Message("completedsubbuilds", R"({"SubBuilds":[)" + entries + "]}"));
        };
    }

    Ref<IProgressVisualizerControl> Create(int builtSteps = 3) {
        for (int i = 0; i < builtSteps; ++i) Timeline->Timeline().push_back(Data().Steps.at(i));
        auto* theme = dynamic_cast<VarnelFranchiseData*>(Themes->CurrentFranchiseData());
        return Stage.Host->Create<IProgressVisualizerControl>(CreateProgressVisualizerViewOptions{
            .ConnectionManager = Device->Manager,
            .VarnelFranchiseData = theme,
            .StepVisualizerControl = Stage.View,
            .TimelineContext = Context,
            .TimeLine = Timeline,
            .SkuId = Sku::CO_BUILDING,
        });
    }

    /// The bricks of a sub-build that are part of the whole model.
    SceneBrickList BricksOf(const std::string& id, const IProgressVisualizerControl& visualizer) const {
        const SceneBrickSet whole(visualizer.GetEoahBricksList().begin(), visualizer.GetEoahBricksList().end());
        SceneBrickSet own;
        for (const Ref<ZemoraStep>& step : Data().GetSubBuildByIdFromRoot(id)->Steps)
            for (const Handle<SceneBrick>& brick : step->Bricks)
                if (whole.contains(brick)) own.insert(brick);
        return {own.begin(), own.end()};
    }
    static bool AllVisible(const SceneBrickList& bricks) {
        return !bricks.empty() &&
               std::all_of(bricks.begin(), bricks.end(), [](const auto& brick) { return brick->IsVisible(); });
    }
    static SceneBrickSet SetOf(const SceneBrickList& bricks) { return {bricks.begin(), bricks.end()}; }
    void SendCompleted(const std::string& id) {
        Server.Send(Server.Last(),
                    Frames::Message("subbuildcompleted",
                                    R"({"SubBuildId":")" + id + R"(","BuilderId":"b-1","InstallId":"install-a"})"));
    }
    std::optional<SceneBrickList> Ask(IProgressVisualizerControl& visualizer, SceneBrickList given = {}) {
        Answer.reset();
        visualizer.RequestOpaqueBricks(std::move(given), [this](const SceneBrickList& bricks) { Answer = bricks; });
        return Answer;
    }

    TimelineData& Data() const { return *Context->TimelineData; }

    StepViewStage Stage{Sku::CO_BUILDING};
    /// Over both of the sub-model's instructions, the finished quay among them.
    Ref<TimelineContext> Context = Stage.Sample.BuildContext(Stage.Sample.Product.LoadAllBricks(0));
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<FranchiseManager> Themes = Make<FranchiseManager>(Make<VarnelFranchiseFactory>());
    Ref<VarnelInstructionsTimeline> Timeline = Make<VarnelInstructionsTimeline>(Context.Get());
    std::string First, Second;
    std::vector<std::string> Listed;
    bool AnswerLists = true;
    std::optional<SceneBrickList> Answer;
};

TEST_F(ProgressVisualizer, ShowsTheListedSubBuildsSolidAndPopsInEachThatIsCompletedWhileShown) {
    ASSERT_FALSE(First.empty());
    ASSERT_FALSE(Second.empty());
    const auto visualizer = Create();
    EXPECT_FALSE(visualizer->IsActive()) << "created hidden";
    Stage.View->GhostBricks(visualizer->GetEoahBricksList(), 0);
    Listed = {First};

    visualizer->ShowImmediate();
    EXPECT_TRUE(visualizer->IsActive());
    ASSERT_TRUE(Server.WaitFor([&] { return AllVisible(BricksOf(First, *visualizer)); }));
    EXPECT_TRUE(BricksOf(Second, *visualizer).front()->IsGhosted());

    SendCompleted(Second);
    ASSERT_TRUE(Server.WaitFor([&] { return AllVisible(BricksOf(Second, *visualizer)); }))
        << "a live completion turns its bricks solid";
    visualizer->HideImmediate();
}

TEST_F(ProgressVisualizer, AnswersWhichBricksAreSolid) {
    const auto visualizer = Create(1);
    const SceneBrickList& whole = visualizer->GetEoahBricksList();
    ASSERT_FALSE(whole.empty());
    EXPECT_EQ(Ask(*visualizer), whole) << "nothing built yet and fewer than two steps";

    Timeline->Timeline().push_back(Data().Steps.at(1));
    const SceneBrickList step{whole.front()};
    EXPECT_EQ(Ask(*visualizer, step), step) << "only the current step's bricks are known";
    EXPECT_EQ(Ask(*visualizer), whole) << "and without them, the whole model";

    // A sub-build completed while the hub is closed joins the next answer without being shown.
    Stage.View->GhostBricks(whole, 0);
    SendCompleted(First);
    SendCompleted("not-in-this-model");
    ASSERT_TRUE(Server.WaitFor([&] { return Ask(*visualizer, step)->size() > 1; }));
    EXPECT_TRUE(BricksOf(First, *visualizer).front()->IsGhosted());
    SceneBrickSet expected = SetOf(step);
    for (const auto& brick : BricksOf(First, *visualizer)) expected.insert(brick);
    EXPECT_EQ(SetOf(*Ask(*visualizer, step)), expected) << "an unknown sub-build adds no bricks";
    EXPECT_EQ(Ask(*visualizer, step)->front(), step.front()) << "the given bricks come first";
}

// A builder who joins a party late has no step of its own, and the others have finished a sub-build. The hub comes in
// with the whole model, as the list is not there yet; once it is, only that sub-build stays solid. The whole model
// stayed solid until the next sub-build was finished, while the others' hubs drew what was left ghosted.
TEST_F(ProgressVisualizer, ALateJoinerSeesWhatThePartyHasBuiltOnceTheListComes) {
    const auto visualizer = Create(0);
    Listed = {First};
    const SceneBrickList& whole = visualizer->GetEoahBricksList();
    ASSERT_EQ(Ask(*visualizer), whole) << "nothing is known yet";
    Stage.View->ShowBricks(whole, 0);
    visualizer->ShowImmediate();
    ASSERT_TRUE(Server.WaitFor([&] { return BricksOf(Second, *visualizer).front()->IsGhosted(); }));
    EXPECT_TRUE(AllVisible(BricksOf(First, *visualizer)));
    EXPECT_FALSE(BricksOf(First, *visualizer).front()->IsGhosted());
    EXPECT_EQ(SetOf(*Ask(*visualizer)), SetOf(BricksOf(First, *visualizer))) << "and the next answer knows it";
    visualizer->HideImmediate();
}

TEST_F(ProgressVisualizer, AnswersTheWholeModelOnceTheSessionIsComplete) {
    const auto visualizer = Create();
    SendCompleted(First);
    Server.Send(Server.Last(),
                Frames::Message("buildcomplete",
                                R"({"Session":)" +
                                    Frames::Session("party-1", "Completed", {Frames::Builder("b-1", "install-a", 0)}) +
                                    "}"));
    ASSERT_TRUE(Server.WaitFor([&] { return Device->Manager->IsComplete(); }));
    EXPECT_EQ(Ask(*visualizer, {visualizer->GetEoahBricksList().front()}), visualizer->GetEoahBricksList());
}

TEST_F(ProgressVisualizer, AWaitingCallerGetsAnAnswerWhenTheListArrivesAndAlsoWhenItNeverDoes) {
    const auto visualizer = Create();
    Listed = {First};
    Device->Manager->SubBuildsListRequestHandler().DefaultTimeoutMs = 300;
    visualizer->ShowImmediate();
    EXPECT_FALSE(Ask(*visualizer).has_value()) << "the list is on its way";
    ASSERT_TRUE(Server.WaitFor([&] { return Answer.has_value(); }));
    EXPECT_EQ(SetOf(*Answer), SetOf(BricksOf(First, *visualizer)));
    visualizer->HideImmediate();

    // The server stays silent: the list times out, and the caller still hears.
    const auto later = Create(0);
    AnswerLists = false;
    later->ShowImmediate();
    EXPECT_FALSE(Ask(*later).has_value());
    ASSERT_TRUE(Server.WaitFor([&] { return Answer.has_value(); }));
    EXPECT_FALSE(Answer->empty());
}

TEST_F(ProgressVisualizer, AShowRightAfterAHideStaysShownAndStillGetsItsList) {
    const auto visualizer = Create();
    Stage.View->GhostBricks(visualizer->GetEoahBricksList(), 0);
    Listed = {First};
    AnswerLists = false;
    visualizer->ShowImmediate();
    RunFrames(1);
    visualizer->HideImmediate();
    visualizer->ShowImmediate();
    AnswerLists = true;
    ASSERT_TRUE(Server.WaitFor([&] { return AllVisible(BricksOf(First, *visualizer)); }))
        << "the stopped request's cancellation asks again";
    EXPECT_TRUE(visualizer->IsActive());
    visualizer->HideImmediate();
}

} // namespace
} // namespace QudaPlatform::CoBuilding
