/*
 * Runs a bare experience through its manager and checks the start, the exit, failures on the way,
 * popups, tracking and the preparing of timelines. BareManager hands out tasks that a test may
 * replace, which lets the test fail or hold back a chosen stage of the start. The fixture notes
 * what the host hears in one list, in order, and what is tracked in another. Most tests call Start
 * first, since the experience exists only after that, and await the end of the exit before they
 * look at what is left.
 */
#include "agents/loading-screen/ILoadingScreenControl.h"
#include "agents/popups/IPopupManagerControl.h"
#include "content/assets/TextAsset.h"
#include "content/entities/Asset.h"
#include "content/entities/RequestOperatorAsync.h"
#include "content/launch/QudaAppSettings.h"
#include "content/loading/BiLoadManager.h"
#include "content/loading/PlatformLoadingException.h"
#include "content/loading/SkuAssetAccessor.h"
#include "content/loading/SkuLoader.h"
#include "content/materials/MaterialLibraryAsset.h"
#include "engine/scene/Scene.h"
#include "experience/BaseQudaExperience.h"
#include "experience/BaseQudaManager.h"
#include "instructions/BuildingExperienceFactory.h"
#include "rendering/VisibilityManager.h"
#include "scene/SceneBrick.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/settings/PlatformAppSettingsController.h"
#include "services/theming/FranchiseManager.h"
#include "services/tracking/TrackingContexts.h"
#include "services/tracking/TrackingEventFactory.h"
#include "support/engine/Frames.h"
#include "support/samples/SampleService.h"
#include "support/timeline-data/Sketch.h"
#include "timeline/data/TimelineData.h"
#include "ui-kit/button/ConfigurableButton.h"

#include <gmock/gmock.h>

namespace QudaPlatform {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;

/// A mode that starts at once and does nothing, with its insides open.
struct BareExperience final : BaseQudaExperience {
    explicit BareExperience(ExperienceSetup setup) : BaseQudaExperience(std::move(setup)) {}

    using BaseQudaExperience::GetMergedTimelineContext, BaseQudaExperience::GetSubModelToBuildingInstructionInfos,
        BaseQudaExperience::LoadingScreen, BaseQudaExperience::PopupManager, BaseQudaExperience::SkuAssetAccessor,
        BaseQudaExperience::TrackingService;

    // The agents are generated as part of the construction, after the base has done its own.
    void Construct() override {
        BaseQudaExperience::Construct();
        GenerateAgents();
    }
    // Starting consists of raising the event. The empty task counts as finished, so nothing is
    // waited for.
    Task<> DoStartExperience() override {
        RaiseOnExperienceStartEvent();
        return {};
    }
    // With UserLeaves set this answers as if the user had declined, without a popup; otherwise the
    // base decides.
    Task<bool> CheckDeviceSupportAndShowPopup() override {
        return UserLeaves ? FromResult(false) : BaseQudaExperience::CheckDeviceSupportAndShowPopup();
    }

    bool UserLeaves = false;
};

struct BareManager final : BaseQudaManager {
    explicit BareManager(std::string product)
        : BaseQudaManager({.SkuId = std::move(product)}, std::make_shared<QudaAppSettings>(), TargetPipeline::TRP) {}

    using BaseQudaManager::GlobalDataAccessor, BaseQudaManager::Setup;

    Task<> InitializeManagerAsync(CancellationToken) override { return Initialization; }
    // Waits for Generation before it makes anything, so a test that fails that task gets no
    // experience at all, and one that holds it back decides when the experience arrives.
    Task<Ref<BaseQudaExperience>> GenerateExperienceAsync() override {
        co_await Generation;
        const Ref<BareExperience> experience = Make<BareExperience>(Setup);
        Experience = experience;
        co_return experience;
    }

    Task<> Initialization;
    Task<> Generation;
    // Tests also read this handle after an exit, when it has to be empty to show that the
    // experience is gone.
    Handle<BareExperience> Experience;
};

// The co_return is not reached, but it makes this a coroutine. The exception is thus kept in the
// task and comes out where that is awaited, not at the call.
Task<> Failing() {
    throw InvalidOperationException("broken");
    co_return;
}

struct Experiences : testing::Test {
    Experiences() {
        Manager->ExperienceStartEvent += [this] { Heard.push_back("start"); };
        Manager->ExperienceExitBeginEvent += [this] { return Hear("exit begin"); };
        Manager->ExperienceExitEndEvent += [this] { return Hear("exit end"); };
        Manager->TrackEvent += [this](const TrackingEvent& event) { Tracked.push_back(event); };
        Manager->RaiseLoadingErrorEvent +=
            [this](const std::string& title, const std::string& text, const std::string& id) {
                // Holds for each loading error in these tests: neither title nor text may show a
                // missing translation.
                EXPECT_THAT(title + text, testing::Not(HasSubstr("No translation")));
                Heard.push_back(id);
            };
    }
    // Runs before the members are destroyed, so handlers that the manager still calls while it
    // goes find the lists alive.
    ~Experiences() override { Manager->DestroyImmediate(); }

    // Notes the event and returns a finished task, so the exit does not have to wait for this
    // listener.
    Task<> Hear(const char* event) {
        Heard.push_back(event);
        return {};
    }
    BareExperience& Start() {
        Await(Manager->StartExperienceAsync());
        return *Manager->Experience;
    }
    // Heard keeps earlier entries, so a test with more than one exit has to clear it first, or
    // this returns at once.
    void AwaitExitEnd() {
        ASSERT_TRUE(RunUntil([&] { return Contains(Heard, "exit end"); }));
    }
    // Needs a started experience, as it puts the loaded product into it.
    void LoadProduct(const std::string& number) {
        const auto loader =
            Await(Manager->Setup.BiLoadManager->GetSkuLoader({}, number, Manager->Setup.FranchiseManager->Factory));
        Manager->Experience->SkuAssetAccessor = Await(loader->Load({}, {}));
    }

    SampleService Service;
    LogCapture Log;
    std::vector<std::string> Heard;
    std::vector<TrackingEvent> Tracked;
    // Declared last, so the sample service and the log are there before the manager is made and
    // outlast it.
    Ref<BareManager> Manager = Make<BareManager>(Sku::CAR);
};

TEST_F(Experiences, RunInASceneOfTheirOwnWithPopupsAboveTheLoadingScreen) {
    const std::string priorScene = Scene::Active()->Name();
    const BareExperience& experience = Start();
    EXPECT_THAT(Map(Scene::All(), &Scene::Name), ElementsAre("Quda Experience"));
    EXPECT_EQ(experience.PopupManager->GetUIPresentationSortOrder()->GetSortOrder(),
              experience.LoadingScreen->GetUIPresentationSortOrder()->GetSortOrder() + 1);
    // A wait begun during the experience and far longer than the test. It has to be cancelled by
    // the exit, not left pending.
    const Task<> leftPending = Delay(1000s);

    Manager->HandleDebugRequest(ExitQudaManagerDebugRequest());
    AwaitExitEnd();
    EXPECT_THAT(Map(Scene::All(), &Scene::Name), ElementsAre(priorScene));
    EXPECT_EQ(leftPending.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(AnimationEventBroadcaster::OnAnimationUpdate.HasSubscribers());
    EXPECT_THAT(Log.Errors(), ElementsAre());
}

TEST_F(Experiences, AFailedInitializationExitsAndRestoresNothing) {
    // Any value that the start would not choose by itself will do. Finding it unchanged at the end
    // shows that this early exit does not write the setting.
    Screen::SetSleepTimeout(45);
    Manager->Initialization = Failing();
    Await(Manager->StartExperienceAsync());
    AwaitExitEnd();
    EXPECT_THAT(Heard, ElementsAre("exit begin", "exit end"));
    EXPECT_TRUE(Log.Has("Initialization failed, experience will now exit"));
    EXPECT_EQ(Screen::GetSleepTimeout(), 45);
}

TEST_F(Experiences, ALaterFailureFailsTheStartAndExits) {
    Manager->Generation = Failing();
    // Unlike a failed initialization, which the start takes in and logs, this one comes out of the
    // awaited start, and the exit follows all the same.
    EXPECT_THROW(Await(Manager->StartExperienceAsync()), InvalidOperationException);
    AwaitExitEnd();
    EXPECT_FALSE(Scene::Find("Quda Experience"));
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
}

TEST_F(Experiences, AnExperienceThatArrivesAfterTheExitRequestNeverStarts) {
    const TaskCompletionSource<> generation;
    Manager->Generation = generation.GetTask();
    Manager->StartExperienceAsync().Forget();
    // The scene is up and Generation is still open, so the start is now held in the middle. Asking
    // for the exit before the task is resolved fixes the order that this test is about.
    ASSERT_TRUE(RunUntil([] { return Scene::Active()->Name() == "Quda Experience"; }));
    Manager->RequestExperienceExit();
    generation.TrySetResult();
    AwaitExitEnd();
    EXPECT_THAT(Heard, ElementsAre("exit begin", "exit end"));
    EXPECT_FALSE(Manager->Experience);
}

TEST_F(Experiences, NoFailureStopsAnExitOrBlocksTheNext) {
    Manager->ExperienceExitBeginEvent += Failing;
    Manager->ShowLoadingScreenEvent += [] { throw InvalidOperationException("broken"); };
    Start();
    for (int exit = 0; exit < 2; ++exit) {
        // Without this the second round would find the "exit end" of the first and not wait for
        // its own exit.
        Heard.clear();
        Manager->RequestExperienceExit();
        AwaitExitEnd();
    }
    EXPECT_FALSE(Manager->Experience);
    // The failures of both handlers, over the start and the two exits, end up in the log and do
    // not reach the callers.
    EXPECT_THAT(Log.Errors(), testing::Contains("InvalidOperationException: broken").Times(3));
}

TEST_F(Experiences, TheNextStartCountsNoGhostedSilhouettedOrShownBricksOfTheLast) {
    Start();
    const auto model =
        Sketch::Read({Sketch::Instruction("i", {Sketch::Step("s", {Sketch::In("brick")})}), Sketch::Bag("brick")});
    for (const SceneBrickVisibility visibility :
         {SceneBrickVisibility::Ghosted, SceneBrickVisibility::Silhouette, SceneBrickVisibility::Visible}) {
        auto* brick = SceneObject::Create("Brick")->AddComponent<SceneBrick>();
        brick->Brick = model->Bags.Numbered.at(0).Bricks.at(0);
        brick->IsTransparent = true;
        VisibilityManager::SetVisibility(brick, visibility);
    }
    // Makes sure that there is something to forget, as the checks after the second start would
    // otherwise pass with no brick ever counted.
    ASSERT_TRUE(VisibilityManager::HasGhostedBricks() && VisibilityManager::HasSilhouetteBricks());
    Manager->RequestExperienceExit();
    AwaitExitEnd();

    // The counts belong to VisibilityManager and not to a manager, so a second manager would see
    // what the first left. The fixture does not know this one, so the test destroys it itself.
    const Ref<BareManager> next = Make<BareManager>(Sku::CAR);
    Await(next->StartExperienceAsync());
    // Still counted, they would have the camera draw ghosts and silhouettes that are not there, and leaving a
    // sub-build wait for those ghosts to fade.
    EXPECT_FALSE(VisibilityManager::HasGhostedBricks());
    EXPECT_FALSE(VisibilityManager::HasSilhouetteBricks());
    EXPECT_THAT(VisibilityManager::TransparentBrickRefCount(), testing::IsEmpty());
    next->DestroyImmediate();
}

TEST_F(Experiences, ACustomEventReachesTheHostWithTheProductAndTheContexts) {
    BareExperience& experience = Start();
    experience.TrackingService->UpdateScreen("StepView");
    experience.TrackingService->SetContext(std::make_shared<StepTrackingContext>());
    experience.LoadingScreen->Raise(TrackingEventFactory::SliderUsedEvent());

    // The last event is taken, since the start may have tracked others. The data is compared as a
    // whole, while the contexts are just searched for their names.
    EXPECT_EQ(Tracked.back().EventJson(), R"({"hasFullIdentifier":false,"identifier":"quda-slider_was_used",)"
                                          R"("trackingData":{"product_number":"900101"}})");
    for (const char* context : {"quda-device-context", "StepView", "quda-step-context"})
        EXPECT_THAT(Tracked.back().ContextsJson(), HasSubstr(context));
}

TEST_F(Experiences, SavedSettingsAndRefreshRatesGoToTheHost) {
    Manager->UserSettingsUpdated += [this] { Heard.push_back("settings"); };
    BareExperience& experience = Start();
    Manager->Setup.PlatformAppSettingsController->Save();
    EXPECT_THAT(Heard, ElementsAre("start", "settings"));
    // A third of 60 frames a second is 20, and disposing the experience has to bring back the 60.
    experience.Raise(SetScreenRefreshEventArgument(ScreenRefreshRate::Third));
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 20);
    experience.Dispose();
    EXPECT_EQ(FrameLoop::TargetFrameRate(), 60);
}

// Makes the failure of a request without running one: the status is set by hand, and it alone
// tells the three cases below apart.
std::exception_ptr FailedRequest(EntityStatus status) {
    const Ref<Asset> asset = Make<JsonAsset>(AssetArgs());
    asset->Status = status;
    return std::make_exception_ptr(RequestOperatorException({nullptr, asset}));
}

TEST_F(Experiences, ALoadFailureShowsThePopupOfItsKindAndCallsBackWhenThatCloses) {
    BareExperience& experience = Start();
    // An empty name stands for a failure that shows no popup. The two failed requests throw the
    // same type, so the popup has to be chosen by the status of the asset.
    const std::pair<std::exception_ptr, std::string> failures[] = {
        {std::make_exception_ptr(MekLib::VersionException(10, 0)), "UpdateAppPopup"},
        {std::make_exception_ptr(FormatException("torn")), "SkuFailedPopup"},
        {std::make_exception_ptr(PlatformLoadingException::SkuDoesNotExistException()), "SkuDoesNotExistPopup"},
        {FailedRequest(EntityStatus::FailedNetwork), "SkuFailedNoInternetPopup"},
        {FailedRequest(EntityStatus::FailedData), "SkuFailedPopup"},
        {FailedRequest(EntityStatus::Cancelled), ""},
        {std::make_exception_ptr(InvalidOperationException("other")), ""},
    };
    for (const auto& [failure, popup] : failures) {
        Heard.clear();
        // The task is kept and awaited later, because it ends only after the popup has been
        // closed, which happens further down.
        const Task<> handling = experience.HandleLoadFailException(failure, [this] { Heard.push_back("closed"); });
        if (!popup.empty()) {
            ASSERT_TRUE(RunUntil([&] { return !Heard.empty(); }));
            // Leaves time for a second popup to appear, which the exact comparison would then
            // catch.
            RunFor(1s);
            EXPECT_THAT(Heard, ElementsAre(popup));
            Manager->HandleDebugRequest(DebugRequestClosePopup());
        }
        Await(handling);
        RunFor(1s);
        // A popup leaves two entries, its name and "closed". Without one there are none, so the
        // callback is not called either.
        EXPECT_EQ(Count(Heard), popup.empty() ? 0 : 2) << popup;
    }
}

TEST_F(Experiences, TheHostHearsOfTheFailuresOwnPopupEvenBehindAnother) {
    BareExperience& experience = Start();
    experience.Raise(PopupEventArgument({.PopupName = "UpdateAppPopup"}));
    experience.HandleLoadFailException(std::make_exception_ptr(FormatException("torn")), {}).Forget();
    // No frame is run before this, so the host has to hear of the failure during the call itself,
    // though another popup was raised first.
    EXPECT_THAT(Heard, ElementsAre("start", "SkuFailedPopup"));
}

TEST_F(Experiences, EveryInstructionGetsATimelineUnlessTheUserLeaves) {
    BareExperience& experience = Start();
    LoadProduct(Sku::LINEAR_FLOW);
    const auto prepare = [&](const CancellationTokenSource& source) {
        return Await(experience.GetSubModelToBuildingInstructionInfos({}, Manager->GlobalDataAccessor, source));
    };

    // Declining cancels this source, so the next round is given a fresh one. The sub-model is
    // still listed, but with no instructions.
    const CancellationTokenSource declined;
    experience.UserLeaves = true;
    EXPECT_THAT(prepare(declined).front().second, ElementsAre());
    EXPECT_TRUE(declined.IsCancellationRequested());

    experience.UserLeaves = false;
    const BuildingInstructionInfoMap infos = prepare({});
    const auto& [subModel, instructions] = infos.front();
    ASSERT_EQ(Count(instructions), Count(subModel->BuildingExperience()->BuildingInstructions));
    // Keeping a reference to the old context means that its address cannot be used again, so a
    // different pointer below is a different context.
    const Ref<TimelineContext> before = instructions[0]->TimelineContexts.at(0);
    // Replaces the contexts within the instructions already held, so the same entries are looked
    // at afterwards. There has to be exactly one context, and a new one.
    BaseQudaExperience::RefreshBuildingInstructionInfos(infos, *Manager->GlobalDataAccessor, {10, 10, 0, 10});
    EXPECT_THAT(instructions[0]->TimelineContexts,
                ElementsAre(testing::AllOf(testing::NotNull(), testing::Ne(before))));
    // The contexts made here are cleaned up by the test, these before the merged one is asked for
    // and that one right after.
    for (const auto& info : instructions) info->Cleanup();

    const auto merged = Await(experience.GetMergedTimelineContext({}, Manager->GlobalDataAccessor, subModel, {}));
    merged->Cleanup();
}

TEST(InstructionOrder, FollowsTheGraph) {
    using namespace Sketch;
    // The instructions are listed as a, b, c, while the edges lead from c to a and from a to b.
    // The expected order c, a, b can therefore come only from the edges.
    const auto model = Read({FinishedInstructions("a b c"), Graph({Nodes("a b c"), Edges("c>a a>b")})});
    EXPECT_THAT(
        Map(BaseQudaExperience::GetSortedBuildingInstructions(model), &MekLib::BuildingInstruction::PersistentId),
        ElementsAre("c", "a", "b"));
}

} // namespace
} // namespace QudaPlatform
