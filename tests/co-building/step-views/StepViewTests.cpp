#include "agents/bag/PlasticBag.h"
#include "agents/parts-panel/EopElement.h"
#include "agents/popups/IPopupManagerControl.h"
#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/manager/VarnelSettingsController.h"
#include "co-building/step-views/IBagChangeNotificationControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/step-views/TimelineViewControl.h"
#include "co-building/step-views/TopPanelAvatar.h"
#include "co-building/step-views/bag-banner/BagChangeNotificationPresentation.h"
#include "co-building/themes/AvatarDataManager.h"
#include "co-building/themes/VarnelFranchiseFactory.h"
#include "co-building/timeline/TimelineStepExtensions.h"
#include "co-building/timeline/VarnelInstructionsTimeline.h"
#include "co-building/timeline/VnExperienceData.h"
#include "co-building/ui/HappyBagElement.h"
#include "co-building/vocabulary/VarnelAgentFactory.h"
#include "co-building/vocabulary/VarnelTrackingEvents.h"
#include "co-building/web-socket/WebSocketConnectionEventArg.h"
#include "content/launch/QudaAppSettings.h"
#include "directing/contracts/IBagVisualizerControl.h"
#include "directing/contracts/IMultiBuildPreviewControl.h"
#include "directing/contracts/IVideoPlayerControl.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Display.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "samples/products/Catalogue.h"
#include "scene/SceneBrick.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/settings/DebugSettingsController.h"
#include "services/settings/Persistence.h"
#include "support/agents/StepScreenStage.h"
#include "support/co-building/CoBuildingScreens.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "timeline-data/side-data/EnrichmentDataModel.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"
#include "timeline/data/ViewInfo.h"
#include "ui-kit/button/ConfigurableButton.h"
#include "visualizer/confetti/ParticleEffects.h"
#include "visualizer/navigation/IStepNavigationControl.h"
#include "visualizer/navigation/StepNavigationEvents.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Samples::Sku::FUNFAIR;
namespace Frames = ServerFrames;

// Places in the carousel's building order.
constexpr int HORSE = 2;
constexpr int LANTERN = 10;
constexpr int CANOPY = 14;

std::string StepFrame(const std::string& stepId, const std::string& extra = "") {
    return Frames::Message("buildstep", Format(R"({{"StepId":"{0}","StepName":"{0}","MultiBuildIndex":-1{1}}})", stepId,
                                               extra.empty() ? "" : "," + extra));
}

/// A banner that notes what it is asked and finishes only when the test says so.
struct RecordedBannerPresentation : Presentation {
    static Ui::Node Template() { return Ui::Node().Screen(); }
};
class RecordedBanner final : public Control<RecordedBannerPresentation>, public virtual IBagChangeNotificationControl {
public:
    RecordedBanner(RecordedBannerPresentation* view, IMediator* parent)
        : Control(view, Make<QudaPlatform::Abstraction>(), parent) {}

    void ShowBagChangeNotification(BiStep* previousStep, BiStep* currentBiStep, Action<> action) override {
        Asked.push_back({previousStep, currentBiStep});
        Pending = std::move(action);
    }
    void Finish() { std::exchange(Pending, {})(); }

    std::vector<std::pair<Handle<BiStep>, Handle<BiStep>>> Asked;
    Action<> Pending;
};

/// The co-building factory with the recorded banner.
class BannerFactory final : public VarnelAgentFactory {
public:
    using VarnelAgentFactory::VarnelAgentFactory;
};
const Ui::ViewTemplate<RecordedBannerPresentation> RECORDED_BANNER{"Presentations/CoBuilding/RecordedBanner"};
const AgentKind<IBagChangeNotificationControl, void, BannerFactory> BANNER([](BannerFactory& factory, auto& request) {
    return Make<RecordedBanner>(factory.View<RecordedBannerPresentation>(request), request.Parent);
});

/// The server-paced step view of one builder, on the funfair's carousel, over a real socket to a scripted server.
/// The 3D view is the building phase's own, made here as the session manager makes it.
struct StepView : testing::Test {
    explicit StepView(const std::string& product = FUNFAIR) : Stage(product) {
        UseCoBuildingScreens(*Stage.Host, Sounds);
        Device->Connection->SetConnectionMonitor(false);
        Device->JoinStartedSession("party-1", "b-1");
        Timeline = Make<VarnelInstructionsTimeline>(Stage.Sample.Context);

        Visualizer = Stage.Host->Create<IStepVisualizerControl>(CreateStepVisualizerOptions{});
        Visualizer->Setup(Map(Stage.Sample.Data->BricksMap, [](const auto& entry) { return entry.second; }));
        BuildOrder = TimelineDataUtils::GetAllSteps(Stage.Sample.Data->RootSubBuilds.front().Get());
    }

    void Open() {
        VarnelTimelineOptions options;
        Stage.Fill(options);
        options.Timeline = Timeline;
        options.ConnectionManager = Device->Manager;
        options.StepVisualizer = Visualizer;
        options.FranchiseManager = Themes;
        options.DebugSettingsController = Stage.Host->Factory->DebugSettingsController;
        options.VarnelSettingsController = Settings;
        options.AudioManager = Sounds;
        Stage.Screen = Stage.Host->Create<ITimelineViewControl>(options).As<BaseTimelineViewControl>();
        View = Stage.Screen.As<TimelineViewControl>();
        View->HideImmediate();
        bool restored = false;
        View->Restore([&] { restored = true; }, false);
        RunFrames(2);
        ASSERT_TRUE(restored);
    }

    /// The step in hand when the view opens, as the session manager puts it into the timeline.
    void StartAt(int place, std::shared_ptr<MultiBuildProgress> copies = nullptr) {
        auto step = std::make_shared<BuildStep>();
        step->StepId = BuildOrder.at(place)->Id();
        step->MultiBuildProgress = std::move(copies);
        Timeline->AddNewBuildStep(step);
    }

    /// The server gives the step of that place in the carousel's building order.
    void Give(int place, const std::string& extra = "") {
        Server.Send(Server.Last(), StepFrame(BuildOrder.at(place)->Id(), extra));
        ASSERT_TRUE(Server.WaitFor([&] {
            return Timeline->StepCount() > 0 &&
                   TimelineStepExtensions::GetId(*Timeline->GetLastStep()) == BuildOrder.at(place)->Id();
        }));
    }

    /// Taps next past the film before the first step, onto the last step received.
    void GoLive() {
        while (true) {
            ASSERT_TRUE(RunUntil([&] { return Settled(); }));
            RunFor(0.6s);
            if (Timeline->IsCursorAtEnd()) return;
            Stage.TapNext();
        }
    }

    int Sent(std::string_view action) const { return Server.CountOf(action); }
    ConfigurableButton& NextButton() const {
        return *Stage.Navigation().GetNextButtonRectTransform()->GetComponent<ConfigurableButton>();
    }
    bool Settled() const { return !Stage.Screen->IsTransitionPlaying(); }
    /// The particle system of the confetti on screen; empty when none plays.
    std::string PlayingConfetti() const {
        if (!View->Presentation->IsConfettiActive()) return {};
        auto* effects = View->Presentation->GetSceneObject()->GetComponentInChildren<ParticleEffects>(true);
        const auto systems = effects ? effects->GetActiveParticleSystems() : std::vector<ParticleSystem*>{};
        return systems.empty() ? std::string("?") : systems.front()->GetSceneObject()->Name;
    }
    /// Every brick of the current step's view is on show, and none that comes later.
    bool ShowsCurrentStep() const {
        const auto* step = dynamic_cast<BiStep*>(Timeline->GetCurrentStep());
        if (!step) return false;
        const ViewInfo& view = *step->CurrentView;
        return std::ranges::all_of(Stage.Sample.Data->SceneBricksList, [&](const Handle<SceneBrick>& brick) {
            return Contains(view.GhostableBricks, brick) || step->DisabledBricks.contains(brick) ||
                   brick->IsHidden() != Contains(view.ActiveBricks, brick);
        });
    }

    ScriptedCoBuildingServer Server;
    StepScreenStage Stage;
    Ref<SoundRecorder> Sounds = Make<SoundRecorder>();
    Ref<FranchiseManager> Themes =
        Make<FranchiseManager>(Make<VarnelFranchiseFactory>(AvatarDataManager::LoadFromResources()));
    Ref<VarnelSettingsController> Settings = [] {
        const auto settings = Make<VarnelSettingsController>(PersistenceFactory::CreatePlayerPrefsPersistence(), "u-1");
        settings->Load();
        return settings;
    }();
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Ref<VarnelInstructionsTimeline> Timeline;
    Ref<IStepVisualizerControl> Visualizer;
    ZemoraSteps BuildOrder;
    Ref<TimelineViewControl> View;
};

TEST_F(StepView, NextOnTheLastStepReportsItOnceLocksWaitsAndMovesOnTheServersStep) {
    StartAt(LANTERN);
    Open();
    GoLive();

    Stage.TapNext();
    RunFrames(1);
    EXPECT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    EXPECT_TRUE(NextButton().IsLocked());
    EXPECT_FALSE(NextButton().IsWaiting());
    // A second tap while the answer is awaited sends nothing more.
    RunFor(0.6s);
    EXPECT_FALSE(NextButton().IsLocked());
    EXPECT_TRUE(NextButton().IsWaiting());
    SavePicture(Display::Capture(), "stepview-waiting");
    Stage.TapNext();
    RunFor(0.2s);
    EXPECT_EQ(Sent("completestep"), 1);

    const int before = Timeline->Cursor();
    Give(LANTERN + 1);
    ASSERT_TRUE(RunUntil([&] { return Timeline->Cursor() == before + 1 && Settled(); }));
    EXPECT_FALSE(NextButton().IsWaiting());
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(StepView, AnAnswerWithinTheLockNeverShowsTheWaitAndALateOneEndsIt) {
    StartAt(LANTERN);
    Open();
    GoLive();

    Stage.TapNext();
    RunFor(0.2s);
    Give(LANTERN + 1);
    bool everWaited = false;
    ASSERT_TRUE(RunUntil([&] {
        everWaited |= NextButton().IsWaiting();
        return Settled();
    }));
    RunFor(0.6s);
    EXPECT_FALSE(everWaited || NextButton().IsWaiting());
    EXPECT_FALSE(NextButton().IsLocked());
}

TEST_F(StepView, WithoutAnAnswerFor15SecondsTheWaitEndsAndTheNextTapReportsAgain) {
    StartAt(LANTERN);
    Open();
    GoLive();

    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    RunFor(14.5s);
    EXPECT_TRUE(NextButton().IsWaiting());
    RunFor(1s);
    EXPECT_FALSE(NextButton().IsWaiting());
    EXPECT_FALSE(View->Abstraction->IsWaitingForStepRequest());

    Stage.TapNext();
    EXPECT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 2; }));
}

TEST_F(StepView, BackTapsBrowseTheHistoryWithASliderAndSendNothing) {
    StartAt(CANOPY);
    Open();
    GoLive();
    for (const int place : {CANOPY + 1, CANOPY + 2}) {
        Stage.TapNext();
        ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") > 0; }));
        Give(place);
        ASSERT_TRUE(RunUntil([&] { return Settled() && Timeline->IsCursorAtEnd(); }));
        RunFor(0.6s);
    }
    const int live = Timeline->Cursor();
    const auto sentBefore = Server.Last().Actions.size();

    Stage.TapBack();
    ASSERT_TRUE(RunUntil([&] { return Timeline->Cursor() == live - 1 && Settled(); }));
    EXPECT_TRUE(View->IsHistoryNavigation());
    EXPECT_EQ(Stage.Navigation().GetProgressVisuals(), ProgressVisuals::ProgressSlider);
    RunFor(0.6s);
    SavePicture(Display::Capture(), "stepview-history");
    Stage.TapBack();
    ASSERT_TRUE(RunUntil([&] { return Timeline->Cursor() == live - 2 && Settled(); }));

    // Forward again: the step that the builder left ends the browsing, and the server heard nothing of it.
    for (int cursor = live - 1; cursor <= live; ++cursor) {
        RunFor(0.6s);
        Stage.TapNext();
        ASSERT_TRUE(RunUntil([&] { return Timeline->Cursor() == cursor && Settled(); }));
    }
    EXPECT_FALSE(View->IsHistoryNavigation());
    EXPECT_EQ(Stage.Navigation().GetProgressVisuals(), ProgressVisuals::None);
    RunFor(0.5s);
    EXPECT_EQ(Server.Last().Actions.size(), sentBefore);

    RunFor(0.6s);
    Stage.TapNext();
    EXPECT_TRUE(Server.WaitFor([&] { return Server.Last().Actions.size() == sentBefore + 1; }));
    EXPECT_EQ(Server.Last().Actions.back(), "completestep");
}

TEST_F(StepView, TapsWithinHalfASecondOfTheLastAreOneTap) {
    StartAt(LANTERN);
    Open();
    GoLive();

    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    Give(LANTERN + 1);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    // The transition is over well inside the guard, so this tap is dropped.
    const LogCapture log;
    RunFor(0.1s);
    Stage.TapNext();
    RunFor(0.3s);
    EXPECT_TRUE(log.Has("Next button processing disabled"));
    EXPECT_EQ(Sent("completestep"), 1);
}

TEST_F(StepView, SkippingAMultiBuildReportsItThenRereadsTheHistoryAndLandsOnTheServersStep) {
    const ISubBuildInfo* horse = BuildOrder.at(HORSE)->ParentSubBuild;
    StartAt(HORSE, std::make_shared<MultiBuildProgress>(
                       MultiBuildProgress{.Current = 1, .Total = 2, .SubBuildIdForMultiBuildWidget = horse->Id()}));
    Open();
    GoLive();
    Stage.Host->Heard += [](EventArgument& event) {
        if (auto* popup = event.As<PopupEventArgument>();
            popup && popup->PopupArguments.PopupName == "MultiBuildPreviewPopup")
            popup->PopupArguments.OnPrimaryButtonClicked();
    };
    Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action != "requesthistory") return;
        const std::string history = Format(
            R"({{"StepHistory":[{{"StepId":"{0}","StepName":"{0}","MultiBuildIndex":-1}},{{"StepId":"{1}","StepName":"{1}","MultiBuildIndex":-1}}]}})",
            BuildOrder.at(HORSE + 5)->Id(), BuildOrder.at(HORSE)->Id());
        Server.Send(peer, Frames::Message("stephistory", history));
    };

    View->Raise(SkipMultibuildProgressionEventArgument());
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completemultibuild") == 1; }));
    EXPECT_EQ(Sent("completestep"), 0);

    Server.Send(Server.Last(), StepFrame(BuildOrder.at(HORSE + 6)->Id()));
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("requesthistory") == 1; }));
    ASSERT_TRUE(RunUntil([&] {
        return Timeline->GetCurrentStep() &&
               TimelineStepExtensions::GetId(*Timeline->GetCurrentStep()) == BuildOrder.at(HORSE + 6)->Id();
    }));
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(StepView, TheSkipPopupDrawsTheModelsCopiesHoweverManyTheServerCounts) {
    // The horse is built twice; a server that counts two thousand copies would have the popup draw a picture of each.
    const ISubBuildInfo* horse = BuildOrder.at(HORSE)->ParentSubBuild;
    const auto copies = std::make_shared<MultiBuildProgress>(
        MultiBuildProgress{.Current = 1, .Total = 2'000, .SubBuildIdForMultiBuildWidget = horse->Id()});
    StartAt(HORSE, copies);
    Open();
    GoLive();
    int asked = 0;
    Stage.Host->Heard += [&](EventArgument& event) {
        if (auto* popup = event.As<PopupEventArgument>())
            asked += popup->PopupArguments.PopupName == "MultiBuildPreviewPopup";
    };
    const int before = Engine::LiveObjectCount();
    View->Raise(SkipMultibuildProgressionEventArgument());
    RunFrames(5);
    EXPECT_EQ(asked, 1);
    const std::optional<MultiBuildStepData> data = Timeline->GetCurrentStep()->GetMultiBuildData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->Multiplier, horse->Multiplier());
    // A picture of a copy is a handful of objects.
    EXPECT_LT(Engine::LiveObjectCount() - before, 1'000);
}

TEST_F(StepView, OpensOnlyTheBagsThatTheServerNames) {
    StartAt(LANTERN);
    Open();
    GoLive();
    IBagVisualizerControl& bags = *View->GetBagVisualizerControl();

    // Lantern's instructions name a bag of their own, which the server does not.
    Stage.TapNext();
    Give(LANTERN + 1, R"("BagsToOpen":[])");
    bool opened = false;
    ASSERT_TRUE(RunUntil([&] {
        opened |= bags.IsShowingBag();
        return Settled();
    }));
    EXPECT_FALSE(opened);

    RunFor(0.6s);
    Stage.TapNext();
    Give(LANTERN + 2, R"("BagsToOpen":[3])");
    ASSERT_TRUE(RunUntil([&] { return bags.IsShowingBag(); }, 5s));
    // It opens on a handful of parts: the bag held a single brick, which it showed tiny at its edge.
    RunFor(1s);
    const std::vector<PlasticBag*> shown = FindComponents<PlasticBag>();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_GE(shown.front()->Bricks().size(), 5u);
    SavePicture(Display::Capture(), "stepview-bag-3");

    // The opened bag leaves the server step's own list, so the step shown again opens none.
    bags.SignalContinueInput();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    const VnExperienceData* data = TimelineStepExtensions::GetVnExperienceData(Timeline->GetCurrentStep());
    ASSERT_TRUE(data && data->GetBuildStep()->BagsToOpen);
    EXPECT_THAT(*data->GetBuildStep()->BagsToOpen, testing::IsEmpty());
    View->TransitionOut({}, true);
    View->HideImmediate();
    View->Restore({}, false);
    opened = false;
    ASSERT_TRUE(RunUntil([&] {
        opened |= bags.IsShowingBag();
        return Settled();
    }));
    EXPECT_FALSE(opened);
}

TEST_F(StepView, HandedAwayWhileABagWaitsTheViewEndsThatChangeAndLeavesNoControlsBehind) {
    StartAt(LANTERN + 1);
    Open();
    GoLive();
    IBagVisualizerControl& bags = *View->GetBagVisualizerControl();
    Stage.TapNext();
    Give(LANTERN + 2, R"("BagsToOpen":[3])");
    ASSERT_TRUE(RunUntil([&] { return bags.IsShowingBag(); }, 5s));

    // As the session manager hands the 3D view to the troubleshooter or the hub.
    const LogCapture log;
    bool away = false;
    View->TransitionOut(
        [&] {
            away = true;
            EXPECT_FALSE(Stage.Screen->IsTransitionPlaying()) << "the bag's change still drives the 3D view";
        },
        false);
    ASSERT_TRUE(RunUntil([&] { return away; }, 5s));
    View->HideImmediate();
    RunFor(1s);
    EXPECT_FALSE(View->GetTopPanelControl()->IsShowing()) << "the wrench and the avatar stay over the next view";
    EXPECT_FALSE(Stage.Navigation().IsShowing());
    EXPECT_FALSE(bags.IsShowingBag());
    EXPECT_FALSE(log.Has("Cannot play a new sequence"));

    // Taken back, the step is whole, and Next goes on to the server.
    View->Restore({}, false);
    ASSERT_TRUE(RunUntil([&] { return Settled() && !bags.IsShowingBag(); }, 5s));
    RunFor(1s);
    EXPECT_TRUE(ShowsCurrentStep());
    EXPECT_TRUE(View->GetTopPanelControl()->IsShowing());
    GoLive();
    Stage.TapNext();
    EXPECT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 2; }));
}

TEST_F(StepView, ANextTapDuringATransitionHurriesItAndAsksTheServerNothing) {
    StartAt(CANOPY);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    RunFor(0.6s);
    Give(CANOPY + 1);
    ASSERT_TRUE(RunUntil([&] { return Stage.Screen->IsTransitionPlaying(); }, 2s));
    View->Raise(NextButtonClickedEventArgument());
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 2s));
    RunFor(0.5s);
    EXPECT_EQ(Sent("completestep"), 1);
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(StepView, AnswersTheDevelopersQuestionsAndHidingTheControlsCallsBackOnceForEachEntry) {
    StartAt(CANOPY);
    Open();
    GoLive();
    const auto ask = [&](const DebugRequest& request) {
        return DebugRequestResult<bool>::In(View->HandleDebugRequest(request));
    };
    EXPECT_FALSE(ask(DebugRequestIsWaitingForStepCompletedResponse()));
    EXPECT_FALSE(ask(VarnelSessionFinishedStateRequest()));
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    EXPECT_TRUE(ask(DebugRequestIsWaitingForStepCompletedResponse()));
    View->HandleDebugRequest(DebugRequestToggleSkipConfetti(true));
    EXPECT_TRUE(Stage.Host->Factory->DebugSettingsController->GetSkipConfetti());

    int calls = 0;
    View->HideControls(true, [&] { ++calls; });
    EXPECT_EQ(calls, 5) << "the navigation stands in the list twice";
}

TEST_F(StepView, TheLastStepOfASubBuildCelebratesBySize) {
    struct Case {
        const char* SubBuild;
        int Place;
        const char* Confetti;
    };
    // The lantern has 3 bricks, a horse 5 and the canopy with its finial 13.
    const std::vector<Case> cases{
        {"lantern", LANTERN + 2, ""}, {"horse", HORSE + 2, "SmallConfetti"}, {"canopy", CANOPY + 7, "BigConfetti"}};
    StartAt(LANTERN);
    Open();
    GoLive();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.SubBuild);
        Sounds->Played.clear();
        RunFor(0.6s);
        Stage.TapNext();
        Give(c.Place);
        ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        // The sub-build's closing step follows its last one.
        for (int tap = 0; tap < 2 && !Timeline->IsCursorAtEnd(); ++tap) {
            RunFor(0.6s);
            Stage.TapNext();
            ASSERT_TRUE(RunUntil([&] { return Settled(); }));
        }
        EXPECT_EQ(PlayingConfetti(), c.Confetti);
        EXPECT_EQ(std::ranges::count(Sounds->Played, "vn_celebration"), *c.Confetti ? 1 : 0);
        RunFor(6s);
    }
}

TEST_F(StepView, TheFilmBeforeTheFirstStepPlaysOncePerSession) {
    // A builder whose first step is not the model's sees the film before it, once.
    ASSERT_TRUE(Stage.Sample.Data->EnrichmentData);
    Stage.Sample.Data->EnrichmentData->DisableBags = true;
    StartAt(LANTERN);
    Open();
    IVideoPlayerControl& video = *View->GetVideoPlayerControl();
    ASSERT_TRUE(RunUntil([&] { return video.IsShowing(); }, 5s));
    EXPECT_TRUE(View->Abstraction->WasFirstStepVideoPlayed());

    // A next tap only closes it.
    const int cursor = Timeline->Cursor();
    RunFor(0.6s);
    Stage.TapNext();
    ASSERT_TRUE(RunUntil([&] { return !video.IsShowing(); }, 5s));
    EXPECT_EQ(Timeline->Cursor(), cursor);
    EXPECT_EQ(Sent("completestep"), 0);

    View->TransitionOut({}, true);
    View->HideImmediate();
    View->Restore({}, false);
    RunFor(1s);
    EXPECT_FALSE(video.IsShowing());
}

TEST_F(StepView, TappingTheOwnAvatarOpensTheHubButNotDuringATransition) {
    StartAt(LANTERN);
    Open();
    GoLive();
    const auto hub = Stage.Host->Collect<DuzeShowEventArgument>();
    auto* avatar = Stage.Host->Root->GetComponentInChildren<TopPanelAvatar>(true);
    ASSERT_TRUE(avatar);

    View->DisableInput();
    avatar->OnClick();
    EXPECT_TRUE(hub->empty());
    const auto tracked = Stage.Host->Collect<DuzeButtonClickedTrackingEventArgument>();
    View->EnableInput();
    avatar->OnClick();
    EXPECT_EQ(hub->size(), 1u);
    EXPECT_EQ(tracked->size(), 1u);
}

TEST_F(StepView, HandingTheViewAwayWhileWaitingEndsTheWaitAndALaterStepMovesNothing) {
    StartAt(LANTERN);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    bool away = false;
    View->TransitionOut([&] { away = true; }, false);
    ASSERT_TRUE(RunUntil([&] { return away; }, 5s));
    EXPECT_FALSE(View->Abstraction->IsWaitingForStepRequest());

    const int cursor = Timeline->Cursor();
    Give(LANTERN + 1);
    RunFor(0.5s);
    EXPECT_EQ(Timeline->Cursor(), cursor);
}

TEST_F(StepView, ADisposedViewLeavesItsPendingWaitAlone) {
    StartAt(LANTERN);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    RunFrames(2);
    View->Dispose();
    Stage.Screen = nullptr;
    // The half second of the lock runs out after the screen has gone, and then the step comes.
    RunFor(1s);
    Server.Send(Server.Last(), StepFrame(BuildOrder.at(LANTERN + 1)->Id()));
    RunFor(0.5s);
}

TEST_F(StepView, AReceivedSubBuildComesFirstAndHoldsTheStepUntilConfirmed) {
    StartAt(CANOPY + 1);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    const std::string handed = Format(
        R"("Receive":[{{"SubBuildId":"{0}","StepId":"{1}","FromBuilderId":"b-2","InstallId":"install-b","BuilderIndex":1,"AvatarIndex":3}}])",
        BuildOrder.at(LANTERN)->ParentSubBuild->Id(), BuildOrder.at(LANTERN + 2)->Id());
    const int cursor = Timeline->Cursor();
    Give(CANOPY + 2, handed);
    ASSERT_TRUE(RunUntil([&] { return View->IsHandoverActive(); }, 5s));

    // Neither time nor a hurried sequence moves the step on before the builder confirms.
    RunFor(3s);
    EXPECT_TRUE(Stage.Screen->IsTransitionPlaying());
    EXPECT_FALSE(ShowsCurrentStep());
    EXPECT_EQ(Timeline->Cursor(), cursor + 1);
    View->InstantNextPressed();
    EXPECT_TRUE(Server.WaitFor([&] { return Sent("acknowledgehandover") == 1; }))
        << "the developer's next confirms, as a tap would";
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 10s));
    EXPECT_EQ(Sent("acknowledgehandover"), 1);
    EXPECT_TRUE(ShowsCurrentStep());
}

TEST_F(StepView, ReportsTheTimeFromTheServersStepToTheFirstFrameThatMoves) {
    StartAt(CANOPY);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    RunFor(1s);

    const Transform& camera = *Visualizer->GetStepCamera()->GetTransform();
    const auto hiddenBricks = [&] {
        return std::ranges::count_if(Stage.Sample.Data->SceneBricksList,
                                     [](const Handle<SceneBrick>& brick) { return brick->IsHidden(); });
    };
    const Vector3 before = camera.Position();
    const auto hiddenBefore = hiddenBricks();
    const auto moved = [&] { return camera.Position() != before || hiddenBricks() != hiddenBefore; };
    const std::string stepId = BuildOrder.at(CANOPY + 1)->Id();
    const auto delivered = [&] { return TimelineStepExtensions::GetId(*Timeline->GetLastStep()) == stepId; };
    const auto sent = std::chrono::steady_clock::now();
    Server.Send(Server.Last(), StepFrame(stepId));
    // However long the loopback takes to bring the step, nothing moves before it has come.
    bool movedEarly = false;
    ASSERT_TRUE(Server.WaitFor([&] {
        movedEarly |= !delivered() && moved();
        return delivered();
    }));
    EXPECT_FALSE(movedEarly) << "the view moved before the step came";
    // From the frame that took the step in, on the frames' clock alone: no real time passes in these frames beyond what
    // the view's own work takes.
    const double deliveredAt = Time::UnscaledNow();
    ASSERT_TRUE(RunUntil(moved, 1s)) << "the view did not move within a second of frames after the step came";
    const double milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
    RecordProperty("BuildStepToFirstMovedFrameMs", std::to_string(milliseconds));
    std::cout << "\"buildstep\" to the first moved frame: " << milliseconds << " ms, "
              << std::lround((Time::UnscaledNow() - deliveredAt) / FRAME.count()) << " frames after it came\n";
}

TEST_F(StepView, TheTroubleshooterButtonShowsOnlyWhenAnEarlierStepOfTheSubBuildCameFromElsewhere) {
    // The canopy's first step was built on another device.
    StartAt(CANOPY + 1);
    Open();
    GoLive();
    EXPECT_TRUE(View->IsTroubleshooterButtonActive());
    EXPECT_TRUE(DebugRequestResult<bool>::In(View->HandleDebugRequest(DebugRequestIsTroubleshooterButtonActive())));
    const auto opened = Stage.Host->Collect<TroubleShooterButtonClickedEventArgument>();
    const auto tracked = Stage.Host->Collect<TroubleshooterButtonClickedTrackingEventArgument>();
    Tap(RectOf(View->GetTopPanelControl()->GetButton(TimelineViewControl::TroubleshooterButtonId)));
    RunFrames(2);
    EXPECT_EQ(opened->size(), 1u);
    EXPECT_EQ(tracked->size(), 1u);

    // Browsing what this device built hides it.
    Stage.TapNext();
    Give(CANOPY + 2);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    RunFor(0.6s);
    Stage.TapBack();
    ASSERT_TRUE(RunUntil([&] { return View->IsHistoryNavigation() && Settled(); }));
    EXPECT_FALSE(View->IsTroubleshooterButtonActive());
}

TEST_F(StepView, TheTroubleshooterButtonStaysHiddenOnTheFirstStepOfASubBuild) {
    StartAt(CANOPY);
    Open();
    GoLive();
    EXPECT_FALSE(View->IsTroubleshooterButtonActive());
}

TEST_F(StepView, AfterTheHubTheStepViewTakesTapsAgain) {
    StartAt(CANOPY);
    Open();
    GoLive();
    bool away = false;
    View->TransitionOut([&] { away = true; }, false);
    ASSERT_TRUE(RunUntil([&] { return away; }, 5s));
    View->HideImmediate();
    RunFor(1s);
    View->Restore({}, true);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    RunFor(1s);
    EXPECT_TRUE(ShowsCurrentStep());
    Stage.TapNext();
    EXPECT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
}

TEST_F(StepView, TheBagBannerComesBeforeTheStepAndACompletedWaitLetsTheStepGoOnAlone) {
    Stage.Host->Factory = Make<BannerFactory>(*Stage.Host->Factory);
    StartAt(CANOPY);
    Open();
    RecordedBanner* banner = nullptr;
    for (IControl* child : View->GetChildren())
        if (auto* match = dynamic_cast<RecordedBanner*>(child)) banner = match;
    ASSERT_TRUE(banner);
    // The step that the view opens on has its banner too, with no step before it.
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(banner->Pending); }, 2s));
    banner->Finish();
    GoLive();
    banner->Asked.clear();

    Stage.TapNext();
    Give(CANOPY + 1);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(banner->Pending); }, 2s));
    ASSERT_EQ(banner->Asked.size(), 1u);
    EXPECT_EQ(banner->Asked[0].first.Get(), BuildOrder.at(CANOPY));
    EXPECT_EQ(banner->Asked[0].second.Get(), Timeline->GetCurrentStep());
    RunFor(2s);
    EXPECT_TRUE(Stage.Screen->IsTransitionPlaying()) << "the step waits for the banner";
    banner->Finish();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 5s));
    EXPECT_TRUE(ShowsCurrentStep());

    // Hurried, the sequence goes on at once, and the banner's own end later finds nobody waiting.
    RunFor(0.6s);
    Stage.TapNext();
    Give(CANOPY + 2);
    ASSERT_TRUE(RunUntil([&] { return static_cast<bool>(banner->Pending); }, 2s));
    RunFor(0.6s);
    View->Raise(NextButtonClickedEventArgument());
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 5s));
    banner->Finish();
    RunFrames(2);

    // An instant change has no banner.
    RunFor(0.6s);
    Stage.TapBack();
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 5s));
    EXPECT_EQ(banner->Asked.size(), 2u);
}

TEST_F(StepView, MovingOnToOtherBagsOnAStepThatOpensNoneDropsInTheirBanner) {
    StartAt(HORSE + 5);
    Open();
    GoLive();
    auto* banner = Stage.Host->Root->GetComponentInChildren<BagChangeNotificationPresentation>(true);
    ASSERT_TRUE(banner);

    // From a horse of bag 2 to the carousel's step of bags 3 and 4, which the server does not open.
    Stage.TapNext();
    Give(HORSE + 7, R"("BagsToOpen":[])");
    ASSERT_TRUE(RunUntil([&] { return banner->Element() != nullptr; }, 2s));
    const Text* label = banner->Element()->GetSceneObject()->GetComponentInChildren<Text>(true);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->GetText(), "3-4");
    EXPECT_TRUE(banner->IsDarkenerActive());
    RunFor(1s);
    SavePicture(Display::Capture(), "stepview-bag-banner");
    RunFor(1s);
    EXPECT_TRUE(Stage.Screen->IsTransitionPlaying()) << "the step waits for the banner";
    ASSERT_TRUE(RunUntil([&] { return Settled(); }, 3s));
    // Its new bricks fly in after the transition, one after another.
    EXPECT_TRUE(RunUntil([&] { return ShowsCurrentStep(); }, 10s));
}

TEST_F(StepView, ARefusedReportEndsTheWaitAndOtherErrorsLeaveIt) {
    StartAt(CANOPY);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));

    const auto refusal = [&](int status) {
        Server.Send(
            Server.Last(),
            Format(R"({{"MessageType":"responsemessage","Message":{{"IsSuccess":false,"StatusCode":{0}}}}})", status));
        RunFor(0.3s);
    };
    refusal(500);
    EXPECT_TRUE(View->Abstraction->IsWaitingForStepRequest()) << "a server fault is not a refusal";
    refusal(404);
    EXPECT_TRUE(Server.WaitFor([&] { return !View->Abstraction->IsWaitingForStepRequest(); }));
    EXPECT_FALSE(NextButton().IsWaiting());

    RunFor(0.6s);
    Stage.TapNext();
    EXPECT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 2; }));
}

TEST_F(StepView, AStepThatComesUnaskedWaitsForTheNextTapWhichSendsNothing) {
    StartAt(CANOPY);
    Open();
    GoLive();
    const int cursor = Timeline->Cursor();
    Give(CANOPY + 1);
    RunFor(1s);
    EXPECT_EQ(Timeline->Cursor(), cursor);

    Stage.TapNext();
    ASSERT_TRUE(RunUntil([&] { return Timeline->Cursor() == cursor + 1 && Settled(); }));
    RunFor(0.5s);
    EXPECT_EQ(Sent("completestep"), 0);
}

TEST_F(StepView, AReconnectionThatHasCompletedEndsTheWait) {
    StartAt(CANOPY);
    Open();
    GoLive();
    Stage.TapNext();
    ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
    Device->Manager->OnReconnectEvent(ReconnectionState::BeforeReconnect);
    EXPECT_TRUE(View->Abstraction->IsWaitingForStepRequest());
    Device->Manager->OnReconnectEvent(ReconnectionState::Default);
    EXPECT_FALSE(View->Abstraction->IsWaitingForStepRequest());
}

struct StepViewPictures : StepView, testing::WithParamInterface<bool> {};

TEST_P(StepViewPictures, ShowTheStepWithTheTopPanelAndTheNavigation) {
    if (GetParam()) {
        Device::Describe(Device::SimulatedTablet());
        Engine::Screen::SetOrientation(ScreenOrientation::LandscapeLeft);
    } else {
        Engine::Screen::SetOrientation(ScreenOrientation::Portrait);
    }
    // The product was framed for the screen as it was when it loaded.
    Stage.Sample.Context->RecalculateCameraData(Engine::Screen::Width(), Engine::Screen::Height());
    StartAt(CANOPY);
    Open();
    GoLive();
    Stage.TapNext();
    Give(CANOPY + 1);
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    RunFor(1s);
    const Bitmap picture = Display::Capture();
    SavePicture(picture, GetParam() ? "stepview-tablet" : "stepview-phone");

    auto* avatar = Stage.Host->Root->GetComponentInChildren<TopPanelAvatar>(true);
    ASSERT_TRUE(avatar && avatar->GetSceneObject()->ActiveInHierarchy());
    const auto corners = avatar->GetRectTransform()->WorldCorners();
    EXPECT_GT(corners[2].x - corners[0].x, 0);
    EXPECT_TRUE(IsTappable(Stage.Navigation().GetNextButtonRectTransform()));
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, StepViewPictures, testing::Bool());

/// The same on the quay, whose bollards and barrels are two multi-builds side by side.
struct QuayStepView : StepView {
    QuayStepView() : StepView(Samples::Sku::CO_BUILDING) {}

    /// The place of the first step of the copy, in the quay's building order.
    int FirstStepOf(const ISubBuildInfo& multiBuild, int copy) const {
        for (int place = 0; place < Count(BuildOrder); ++place) {
            const std::optional<MultiBuildStepData> data = BuildOrder.at(place)->GetMultiBuildData();
            if (data && data->MultiBuildIndex == copy && data->MultiBuildParent &&
                IsSameMultiBuild(*data->MultiBuildParent, multiBuild))
                return place;
        }
        return -1;
    }
    static std::string Copies(const ISubBuildInfo& multiBuild, int current) {
        return Format(R"("MultiBuildProgress":{{"Current":{0},"Total":{1},"SubBuildIdForMultiBuildWidget":"{2}"}})",
                      current, multiBuild.Multiplier(), multiBuild.Id());
    }
    static bool ShowsBar() {
        const SceneObject* bar = SceneObject::Find("Bar/Badge");
        return bar && bar->ActiveInHierarchy();
    }

    /// The quay's multi-builds, in building order.
    std::vector<Handle<ISubBuildInfo>> MultiBuilds() const {
        std::vector<Handle<ISubBuildInfo>> multiBuilds;
        for (const auto& step : BuildOrder) {
            const std::optional<MultiBuildStepData> data = step->GetMultiBuildData();
            if (data && data->MultiBuildParent && std::ranges::none_of(multiBuilds, [&](const auto& known) {
                    return IsSameMultiBuild(*known, *data->MultiBuildParent);
                }))
                multiBuilds.push_back(data->MultiBuildParent);
        }
        return multiBuilds;
    }

    /// Opens on the last copy of the first multi-build, finishes it, and is given the first copy of the second: the
    /// step change is under way when this returns.
    void EnterTheSecondMultiBuild() {
        const std::vector<Handle<ISubBuildInfo>> multiBuilds = MultiBuilds();
        ASSERT_GE(multiBuilds.size(), 2);
        const ISubBuildInfo& finished = *multiBuilds[0];
        const ISubBuildInfo& next = *multiBuilds[1];
        const int last = FirstStepOf(finished, finished.Multiplier() - 1);
        const int first = FirstStepOf(next, 0);
        ASSERT_GE(last, 0);
        ASSERT_GE(first, 0);
        StartAt(last, std::make_shared<MultiBuildProgress>(
                          MultiBuildProgress{.Current = finished.Multiplier() - 1,
                                             .Total = finished.Multiplier(),
                                             .SubBuildIdForMultiBuildWidget = finished.Id()}));
        Open();
        // As GoLive, through a parts list that may open full screen at each step.
        for (Stage.Settle(); !Timeline->IsCursorAtEnd(); Stage.Settle()) Stage.TapNext();
        ASSERT_TRUE(ShowsBar());

        Stage.TapNext();
        ASSERT_TRUE(Server.WaitFor([&] { return Sent("completestep") == 1; }));
        Server.Send(Server.Last(), Frames::Message("buildstep", Format(R"({{"StepId":"{0}","StepName":"{0}",)"
                                                                       R"("MultiBuildIndex":0,{1}}})",
                                                                       BuildOrder.at(first)->Id(), Copies(next, 0))));
        ASSERT_TRUE(RunUntil([&] { return Stage.Screen->IsTransitionPlaying(); }));
    }
};

// A builder who finishes the last copy of one multi-build and is given the first of another sees the new bar open
// from nothing: the finished one's bar does not stand alone on the screen while the bags open and the last step's
// bricks fade.
TEST_F(QuayStepView, TheFirstCopyOfAnotherMultiBuildDoesNotKeepTheFinishedOnesBar) {
    Stage.SkipBags();
    EnterTheSecondMultiBuild();
    EXPECT_FALSE(ShowsBar()) << "the finished multi-build's bar stayed as the next one began";
    ASSERT_TRUE(RunUntil([&] { return Settled(); }));
    EXPECT_TRUE(ShowsBar());
}

/// A Next tap in the change onto the first copy of a multi-build, while the last step's bricks fade or while the bar
/// announces the copies; on a phone or a tablet.
struct QuayStepViewHurried : QuayStepView, testing::WithParamInterface<std::tuple<bool, bool>> {};

// The tap ends the change, as any tap during a transition that cannot be hurried does, but the parts list that the
// change never came to does not open over the whole screen: it would cover the new multi-build's bar, and the child
// would never see which copy of how many is begun.
TEST_P(QuayStepViewHurried, ANextTapEnteringAMultiBuildLeavesItsBarInSight) {
    const auto [duringTheAnnouncement, tablet] = GetParam();
    if (tablet) {
        Device::Describe(Device::SimulatedTablet());
        Stage.Sample.Context->RecalculateCameraData(Engine::Screen::Width(), Engine::Screen::Height());
    }
    Stage.SkipBags();
    Stage.Prefer(ElementOverviewState::Fullscreen);
    EnterTheSecondMultiBuild();
    if (duringTheAnnouncement)
        ASSERT_TRUE(RunUntil([&] { return ShowsBar(); }));
    else
        ASSERT_TRUE(RunUntil([&] { return Stage.Panel().State() == ElementOverviewState::Hidden; }));
    RunFrames(3);
    ASSERT_TRUE(Stage.Screen->IsTransitionPlaying());

    NextButtonClickedEventArgument next;
    View->Notify(next);
    ASSERT_TRUE(Stage.Log.Has("Killing transition of type MultiBuildTransitionSequence"));
    RunFor(1s);
    EXPECT_TRUE(Settled());
    EXPECT_TRUE(ShowsBar());
    EXPECT_EQ(Stage.Panel().State(), ElementOverviewState::Open) << "the parts list covers the multi-build's bar";
    EXPECT_TRUE(ShowsCurrentStep());
    SavePicture(Display::Capture(), Format("stepview-hurried-multibuild-{0}-{1}",
                                           duringTheAnnouncement ? "bar" : "fade", tablet ? "tablet" : "phone"));
}

INSTANTIATE_TEST_SUITE_P(FadeOrBarOnPhoneOrTablet, QuayStepViewHurried,
                         testing::Combine(testing::Bool(), testing::Bool()));

/// The change onto the first copy of a multi-build, with the parts panel preferred open or in full screen, on a phone
/// or a tablet.
struct QuayStepViewPanel : QuayStepView, testing::WithParamInterface<std::tuple<ElementOverviewState, bool>> {
    /// How many of the parts that the panel lists are none of the step's.
    static int ListedPartsNotOf(const BiStep& step) {
        int strangers = 0;
        for (SceneObject* root : Scene::AllRoots())
            for (const EopElement* element : root->GetComponentsInChildren<EopElement>())
                if (element->Data && std::ranges::any_of(element->Data->Bricks, [&](const SceneBrick* brick) {
                        return !Contains(step.Bricks, brick);
                    }))
                    ++strangers;
        return strangers;
    }
};

// The change hides the panel while the last step's bricks fade and the bar announces the copies; when the panel comes
// back it lists the new step's parts from its first frame, which on a slow device lasts long enough to be read.
TEST_P(QuayStepViewPanel, ThePanelComesBackWithTheNewStepsParts) {
    const auto [preferred, tablet] = GetParam();
    if (tablet) {
        Device::Describe(Device::SimulatedTablet());
        Stage.Sample.Context->RecalculateCameraData(Engine::Screen::Width(), Engine::Screen::Height());
    }
    Stage.SkipBags();
    Stage.Prefer(preferred);
    EnterTheSecondMultiBuild();
    const auto* step = dynamic_cast<BiStep*>(Timeline->GetLastStep());
    ASSERT_TRUE(step);
    bool hidden = false;
    int framesBack = 0;
    for (int frame = 0; frame < 600 && framesBack < 60; ++frame) {
        RunFrames(1);
        if (Stage.Panel().State() == ElementOverviewState::Hidden) {
            hidden = true;
            continue;
        }
        if (!hidden) continue;
        if (++framesBack == 4) StepScreenStage::Photograph("stepview-panel-back-" + std::to_string(int(preferred)));
        ASSERT_EQ(ListedPartsNotOf(*step), 0)
            << "the panel lists the last step's parts, " << framesBack << " frames after it came back";
    }
    EXPECT_TRUE(hidden);
    EXPECT_EQ(framesBack, 60) << "the panel did not come back";
    EXPECT_EQ(Stage.Panel().State(), preferred);
    Stage.Settle();
    EXPECT_TRUE(ShowsBar());
    EXPECT_TRUE(ShowsCurrentStep());
}

INSTANTIATE_TEST_SUITE_P(OpenOrFullscreen, QuayStepViewPanel,
                         testing::Combine(testing::Values(ElementOverviewState::Open, ElementOverviewState::Fullscreen),
                                          testing::Bool()));

// Once the change has put the new copy's bricks in place, under the bar that announces it, no brick of the last
// step comes back to fade out again in the new step's camera.
TEST_F(QuayStepView, NoBrickOfTheLastStepComesBackAfterTheMultiBuildOpened) {
    Stage.SkipBags();
    EnterTheSecondMultiBuild();
    const auto* step = dynamic_cast<BiStep*>(Timeline->GetLastStep());
    ASSERT_TRUE(step);
    const auto strangers = [&] {
        std::vector<std::string> shown;
        for (const Handle<SceneBrick>& brick : Stage.Sample.Data->SceneBricksList)
            if (!brick->IsHidden() && !Contains(step->CurrentView->ActiveBricks, brick) &&
                !Contains(step->CurrentView->GhostableBricks, brick))
                shown.push_back(brick->GetSceneObject()->Name);
        return shown;
    };
    ASSERT_TRUE(RunUntil([&] { return ShowsBar(); }));
    for (int frame = 0; !Settled(); ++frame) {
        ASSERT_LT(frame, 600);
        ASSERT_THAT(strangers(), testing::IsEmpty()) << frame << " frames after the bar opened";
        if (frame == 20) StepScreenStage::Photograph("stepview-multibuild-after-bar");
        RunFrames(1);
    }
    EXPECT_TRUE(ShowsCurrentStep());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
