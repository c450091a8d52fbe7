/*
 * Takes a co-building session from the launcher into the building phase and out again, and checks
 * what the popups, the log and the manager's events show when the start succeeds, is cancelled or
 * fails. The fixture starts the manager in its constructor and waits there for the first loading.
 * A test then calls HostAndStartTheBuild, which brings the server to a started build, and after it
 * StartSession, which makes the experience load that session. Both only set asynchronous work
 * going or wait for its messages, so the tests poll for a state with RunUntil before they look at
 * results. Faults injected into the content service or the server hold the start at a chosen
 * point, where the test then goes back, exits or waits for the failure.
 */
#include "agents/popups/IPopupManagerControl.h"
#include "agents/step-screen/IBaseTimelineViewControl.h"
#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/experience/VarnelExperience.h"
#include "co-building/hub/IDuzeControl.h"
#include "co-building/launcher/ILauncherControl.h"
#include "co-building/loading/VarnelSkuDataLoader.h"
#include "co-building/manager/VarnelManager.h"
#include "co-building/session/ISessionManagerControl.h"
#include "co-building/step-views/StepViewEvents.h"
#include "co-building/vocabulary/VarnelDebugRequests.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"
#include "content/launch/QudaAppSettings.h"
#include "content/product/SubModelInfo.h"
#include "engine/async/Time.h"
#include "engine/storage/Settings.h"
#include "samples/co-building/CoBuildingServer.h"
#include "services/events/PlatformDebugRequests.h"
#include "services/events/PlatformEvents.h"
#include "support/co-building/ExperienceKeeper.h"
#include "support/engine/Frames.h"
#include "support/samples/SampleService.h"
#include "visualizer/step-view/IStepVisualizerControl.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using Samples::CoBuildingServer;
using testing::ElementsAre;

/// The co-building sample started as the host starts it, against the sample co-building server: the test hosts a
/// session, has the server start the build and tells the experience so, as the lobby does.
struct SessionStartTest : testing::Test {
    // The addresses must be in the settings and the handlers on the manager before
    // StartExperienceAsync runs, since the start uses both.
    SessionStartTest() {
        // The sample content service passes these paths on to the co-building server. Its own
        // origin is therefore set as the REST address below, and a fault injected into Content can
        // hold a REST call such as the configuration probe.
        Content.AddRoutes([server = Server.Get()](std::string_view path) { return server->AnswerRest(path); });
        // A request for this route is answered with status 500, so the start has to manage without
        // that configuration.
        Content.Inject({.Route = "varnel_config", .Status = 500});
        Settings::Set("coBuilding.services.PRODUCTION.rest", Content.Origin());
        Settings::Set("coBuilding.services.PRODUCTION.webSocket", Server->WebSocketUrl());
        const auto settings = std::make_shared<QudaAppSettings>();
        settings->SetDefaultRenderPipelineAsset = false;
        VarnelExperienceLoadArgs args;
        args.SkuId = Sku::CO_BUILDING;
        Manager = Make<VarnelManager>(args, settings, nullptr);
        Manager->ExperienceFirstLoadingDoneEvent += [this] { ++FirstLoadingsDone; };
        Manager->ExperienceSessionJoinedEvent += [this](const std::string& product, const std::string& session) {
            Joined.push_back(product + " " + session);
        };
        Manager->LoadingProgressEvent += [this](float) { ++ProgressReports; };
        Manager->RaiseLoadingErrorEvent +=
            [this](const std::string&, const std::string&, const std::string& popup) { Reported.push_back(popup); };
        Manager->StartExperienceAsync().Forget();
        // A fatal assertion cannot be used in a constructor, so this is an EXPECT: if the first
        // loading does not finish, the failure is recorded and the test body still runs.
        EXPECT_TRUE(RunUntil([&] { return FirstLoadingsDone > 0; }));
    }
    // The manager is destroyed in the destructor's body, before the members go, so the servers,
    // the log and the counters that its handlers write to through the captured this still exist
    // during the teardown.
    ~SessionStartTest() override { Manager->DestroyImmediate(); }

    // Dereferences the experience and its connection without a check, so it may be called only
    // while both exist.
    ConnectionManager& Connection() const { return *Experience->Connection(); }

    /// Hosts a session and has the server start its build.
    void HostAndStartTheBuild() {
        // The connection outlives this call, so what it hears goes to the fixture, listened to once.
        if (!ListensToSessionMessages)
            Connection().OnSessionMessage +=
                [this](const std::string& type, const auto&, const auto&) { SessionMessages.push_back(type); };
        ListensToSessionMessages = true;
        // A test may host more than once. Without the clearing, the "sessionjoined" left from the
        // first hosting would satisfy the wait below at once, and the build would be started
        // before the new session is joined.
        SessionMessages.clear();
        Connection().HostSession(Sku::CO_BUILDING);
        // A fatal failure here leaves only this method, not the test that called it; the test goes
        // on and fails at its own next wait.
        ASSERT_TRUE(RunUntil([&] { return std::ranges::count(SessionMessages, "sessionjoined") > 0; }));
        // Sent only after "sessionjoined" was heard, because the request is about the session that
        // the connection has joined by then.
        Connection().ActionsHandler().SendStartBuilding().Forget();
        ASSERT_TRUE(RunUntil([&] { return std::ranges::count(SessionMessages, "buildstarted") > 0; }));
    }
    // Types of the messages heard since the latest call of HostAndStartTheBuild, in the order of
    // their arrival.
    std::vector<std::string> SessionMessages;
    // Guards the one subscription: a second handler would record every message twice.
    bool ListensToSessionMessages = false;

    // Only gives the notice; the load goes on in later frames. The caller has to wait for the
    // state it needs, and a second call made while the load runs is turned down with a log line.
    void StartSession() const {
        StartSessionEventArgument start;
        Experience->Notify(start);
    }

    // The server's link faults are set and released by this id. It comes from the connection's own
    // builder, which is dereferenced unchecked, so call it after the session has been joined.
    std::string InstallId() const { return Connection().GetMyBuilder()->InstallId; }

    // Asks through the experience's debug requests, as a remote test client would, rather than
    // reaching into the popup manager.
    bool HasPopup() const {
        return DebugRequestResult<bool>::In(Experience->HandleDebugRequest(DebugRequestHasActivePopup()));
    }

    // Held as long as the fixture lives. It is what fills Experience when the manager makes its
    // experience; no test assigns that handle itself.
    const VarnelExperienceFactory::Registration Keeper = KeepExperienceIn(Experience);
    LogCapture Log;
    SampleService Content;
    Ref<CoBuildingServer> Server = Make<CoBuildingServer>(std::make_shared<Samples::ProductPlans>(Samples::Catalogue()),
                                                          Samples::CoBuildingServerOptions{});
    Ref<VarnelManager> Manager;
    Handle<VarnelExperience> Experience;
    int FirstLoadingsDone = 0;
    int ProgressReports = 0;
    // One entry for each joined event, the product and the session id with a space between them.
    std::vector<std::string> Joined;
    // The popup names, the third argument of each loading error. It stays empty when a start is
    // merely cancelled.
    std::vector<std::string> Reported;
};

// Follows one whole start and tries to start again at two moments: while the load runs and after
// it is done. Each attempt is refused with a log line of its own, and the single entry in Joined
// shows that the refused one started no second load.
TEST_F(SessionStartTest, TheStartedBuildLoadsTheSessionWaitsForItsHistoryAndHandsTheFirstStepToTheSessionManager) {
    EXPECT_EQ(FirstLoadingsDone, 1);
    ASSERT_NE(Experience->Launcher(), nullptr);
    // Nothing of a sub-model has loaded yet: the path is an empty text, not no answer.
    const DebugAnswer path = Experience->HandleDebugRequest(DebugRequestCurrentPath());
    // The cast gives null for a missing answer as well as for one of another type, so either stops
    // the test here, before the text is unpacked.
    ASSERT_NE(dynamic_cast<const DebugRequestResult<std::string>*>(path.get()), nullptr);
    EXPECT_EQ(DebugRequestResult<std::string>::In(path), "");
    HostAndStartTheBuild();

    // What the server sends in reply, in order: the history that the device asked for, then its step.
    std::vector<std::string> replies;
    // Both handlers write into one list, so the list shows the order between two different kinds
    // of message.
    Connection().OnBuildHistoryReceived += [&replies](const auto&) { replies.push_back("history"); };
    Connection().OnBuildMessage += [&replies](const std::string&, const auto&) { replies.push_back("step"); };
    // The first loading in the constructor may have reported progress already; from zero, the
    // later check counts only what the session's load reports.
    ProgressReports = 0;
    StartSession();
    // This call comes before any frame has run since the first one, so it meets the load while it
    // is under way.
    StartSession();
    EXPECT_TRUE(Log.Has("Session Is Loading! Cant Start session again"));
    ASSERT_TRUE(RunUntil([&] { return Experience->IsInBuildingExperience(); }));

    EXPECT_EQ(Experience->Launcher(), nullptr);
    ASSERT_NE(Experience->SessionManager(), nullptr);
    ASSERT_EQ(Joined.size(), 1u);
    EXPECT_EQ(Joined[0], Sku::CO_BUILDING + " " + Connection().Session()->Id);
    EXPECT_GT(ProgressReports, 0);
    // At least two, not exactly two: further build messages may follow the first step before the
    // wait ends. Only the order of the first two is fixed.
    ASSERT_GE(replies.size(), 2u);
    EXPECT_EQ(replies[0], "history");
    EXPECT_EQ(replies[1], "step");
    // The building phase runs over the sub-model's timeline, in the one 3D view that the session manager made.
    ASSERT_NE(Experience->SkuDataLoader()->GetCurrentSubModelData()->TimelineContext, nullptr);
    // Compares addresses: the session manager has to work on the very timeline that the loader
    // holds, not on an equal one.
    EXPECT_EQ(Experience->SessionManager()->GetTimelineContext(),
              Experience->SkuDataLoader()->GetCurrentSubModelData()->TimelineContext.Get());
    EXPECT_NE(Experience->SessionManager()->GetStepVisualizerControl(), nullptr);
    const auto subModel =
        DebugRequestResult<Ref<SubModelInfo>>::In(Experience->HandleDebugRequest(DebugRequestCurrentSubModel()));
    ASSERT_NE(subModel, nullptr);
    // The sub-model that was loaded has to be the one that the session names.
    EXPECT_EQ(subModel->VxId, Connection().Session()->SubModelId);

    // Now the load is over, so the refusal gives the other reason.
    StartSession();
    EXPECT_TRUE(Log.Has("Session Already Loaded! Cant Start session again"));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// Checks that a view change counts as ended even if its animation is interrupted. The sequence is
// hub, timeline, hub; the log line of the restore callback is the sign that a change has ended,
// and the last change can come only if the interrupted one before it did end.
TEST_F(SessionStartTest, AViewChangeWhoseFadeIsCutShortStillEndsAndTheNextChangeComes) {
    HostAndStartTheBuild();
    StartSession();
    ASSERT_TRUE(RunUntil([&] { return Experience->IsInBuildingExperience(); }));
    ISessionManagerControl& session = *Experience->SessionManager();
    // Counts how often the change to the given view has ended since the log capture began.
    const auto restored = [&](const std::string& view) { return Log.CountOf("RestoreView callback - View: " + view); };
    // Entering the building phase shows the hub once. The count of 2 at the end of the test
    // therefore stands for this first showing plus the return to it.
    ASSERT_TRUE(RunUntil([&] { return restored("DuzeControl") == 1; }));

    // The hub's model is fading from the shared view when something settles the view at once.
    DuzeContinueButtonClickedEventArgument resume;
    session.Notify(resume);
    // A few frames let the fade begin; without them there would be no fade for the next call to
    // cut short.
    RunFrames(3);
    // A duration of 0 applies the change at once, and this is what interrupts the fade that is
    // running on the shared visualizer.
    session.GetStepVisualizerControl()->GhostBricks({}, 0);
    EXPECT_TRUE(RunUntil([&] { return restored("TimelineViewControl") == 1; }, 10s));

    // Every later change waited for the one that never ended.
    DuzeShowEventArgument back;
    session.Notify(back);
    EXPECT_TRUE(RunUntil([&] { return restored("DuzeControl") == 2; }, 10s));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(SessionStartTest, BackDuringTheLoadEndsInAFreshLauncherWithoutAPopup) {
    HostAndStartTheBuild();
    StartSession();
    // Waits until the loader is at work, so that the back button cancels a load instead of
    // arriving before there is one.
    ASSERT_TRUE(RunUntil([&] { return Experience->SkuDataLoader()->IsLoading(); }));
    LoadingScreenBackButtonClickedEventArgument back;
    Experience->Notify(back);
    ASSERT_TRUE(RunUntil([&] { return Experience->Launcher() != nullptr; }));
    EXPECT_TRUE(Log.Has("Start experience was cancelled!"));
    EXPECT_EQ(Experience->SessionManager(), nullptr);
    EXPECT_FALSE(Experience->IsInBuildingExperience());
    // A cancel that the user asked for is not a failure: no popup is shown and no loading error is
    // raised.
    EXPECT_FALSE(HasPopup());
    EXPECT_TRUE(Reported.empty());
}

TEST_F(SessionStartTest, BackWhileTheHistoryIsAwaitedLetsTheNextStartLoadTheSession) {
    HostAndStartTheBuild();
    // Stalls this builder's link at its question for the history. The load is then done as far as
    // the history, and the start hangs there until it is cancelled.
    Server->Inject({.InstallId = InstallId(), .At = "requesthistory", .What = Samples::LinkFault::Kind::Stall});
    StartSession();
    // The question's name in the log tells that the start has come as far as asking.
    ASSERT_TRUE(RunUntil([&] { return Log.Has("requesthistory"); }, 60s));
    LoadingScreenBackButtonClickedEventArgument back;
    Experience->Notify(back);
    ASSERT_TRUE(RunUntil([&] { return Experience->Launcher() != nullptr; }));
    EXPECT_TRUE(Log.Has("Start experience was cancelled!"));
    // The link stays stalled until it is released, so this has to come before the next hosting,
    // whose messages go over it.
    Server->Release(InstallId());

    HostAndStartTheBuild();
    StartSession();
    // A popup ends the wait too, so a start that fails is seen at once instead of after the full
    // minute. The next line then decides which of the two it was.
    ASSERT_TRUE(RunUntil([&] { return Experience->IsInBuildingExperience() || HasPopup(); }, 60s));
    EXPECT_TRUE(Experience->IsInBuildingExperience());
    EXPECT_TRUE(Reported.empty());
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

TEST_F(SessionStartTest, BackWhileTheServerIsProbedIsNoLostNetwork) {
    HostAndStartTheBuild();
    Content.Inject({.Route = "/api/v1/Configuration", .Hold = true});
    // The first loading may have asked for the configuration already. If it did so twice, say, the
    // wait below ends at the third request, which is the one that StartSession causes and the
    // fault holds.
    const int probes = Content.CountOf("/api/v1/Configuration");
    StartSession();
    ASSERT_TRUE(RunUntil([&] { return Content.CountOf("/api/v1/Configuration") > probes; }, 60s));
    LoadingScreenBackButtonClickedEventArgument back;
    Experience->Notify(back);
    ASSERT_TRUE(RunUntil([&] { return Experience->Launcher() != nullptr; }));
    EXPECT_TRUE(Log.Has("Start experience was cancelled!"));
    // The held probe is broken off by the cancel. Were that taken for a failed request, the start
    // would report SkuFailedNoInternetPopup here.
    EXPECT_TRUE(Reported.empty());
    EXPECT_FALSE(HasPopup());
    // Lifts the hold before the fixture is torn down.
    Content.ClearFaults();
}

// Stops the start at its last stage, when the session manager exists but no step has come, and
// leaves the whole experience instead of going back to the launcher.
TEST_F(SessionStartTest, AnExitWhileTheFirstStepIsAwaitedEndsTheStartQuietly) {
    int exits = 0;
    // The event's handlers return a task; an empty one means that this handler has nothing to be
    // waited for.
    Manager->ExperienceExitEndEvent += [&exits](const ExitExperienceArguments&) -> Task<> {
        ++exits;
        return {};
    };
    HostAndStartTheBuild();
    // The server hears that the builder is ready, and says nothing back.
    const std::string installId = InstallId();
    Server->Inject({.InstallId = installId, .At = "idlebuilder", .What = Samples::LinkFault::Kind::Stall});
    StartSession();
    // The session manager is made before the first step arrives, so its presence while
    // IsInBuildingExperience is still false marks the stage that this test is after.
    ASSERT_TRUE(RunUntil([&] { return Experience->SessionManager() != nullptr; }, 60s));
    EXPECT_FALSE(Experience->IsInBuildingExperience());
    Manager->RequestExperienceExit();
    ASSERT_TRUE(RunUntil([&] { return exits > 0; }));
    EXPECT_TRUE(Log.Has("Start experience was cancelled!"));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
    Server->Release(installId);
}

// Each way that a start fails has its own words. A step history that does not come, whether its question or the
// start's own wait runs out first, is told as a server that did not answer in time; one that the server sends in a form
// that the device cannot take is refused, and the start fails at once with the words that the server could not be
// understood, not after the question's time-out.
TEST_F(SessionStartTest, AnUnreachableServerASilentOrARefusedHistoryShowsItsPopupThenAFreshLauncherAndASecondTryWorks) {
    // The four cases run one after another in the same experience, so each has to leave a fresh
    // launcher and a working link for the next. Popup is compared as a whole, Words and Why only
    // as parts of the shown text and of the log.
    struct Case {
        std::string Name;
        std::string Popup;
        /// What the popup says.
        std::string Words;
        /// What the log says of why the start failed.
        std::string Why;
    };
    constexpr std::string_view FAILED = "Start experience failed!";
    const std::string noAnswer = "Your party's server did not answer in time, so building could not start.";
    for (const auto& [name, popup, words, why] :
         {Case{"unreachable", "SkuFailedNoInternetPopup", "Popups/SkuFailedNoInternetPopup/Description",
               "Start experience failed: SkuFailedNoInternetPopup"},
          Case{"silent", "SkuFailedPopup", noAnswer, "The step history did not come: timeout"},
          Case{"slow", "SkuFailedPopup", noAnswer, "The step history did not come: timeout"},
          Case{"refused", "UnreadableAnswerPopup", "Popups/UnreadableAnswerPopup/Description",
               "The step history did not come: unreadable answer"}}) {
        Reported.clear();
        // The log is not emptied between the cases. In the second case one such line is there
        // already and two afterwards, and the difference of 1 shows that a start reports its
        // failure once.
        const int toldBefore = Log.CountOf(FAILED);
        HostAndStartTheBuild();
        // The fault is set only after the build has started: hosting itself must succeed, and
        // InstallId() needs the joined session. Two cases stall the question on its way to the
        // server, one spoils the answer on its way back.
        if (name == "unreachable")
            Content.Inject({.Route = "/api/v1/Configuration", .Hold = true});
        else if (name == "silent" || name == "slow")
            Server->Inject({.InstallId = InstallId(), .At = "requesthistory", .What = Samples::LinkFault::Kind::Stall});
        else
            Server->Inject({.InstallId = InstallId(),
                            .At = "stephistory",
                            .What = Samples::LinkFault::Kind::Replace,
                            .Harm = Samples::FrameHarm::Mistype});
        // The question outwaits the start's own wait for the history.
        if (name == "slow") Connection().BuildHistoryRequestHandler().DefaultTimeoutMs = 60'000;
        // The moment at which the server had no fault left to apply, which in the refused case is
        // when the spoilt history went out. It is measured from there because the load before it
        // takes a time of its own.
        std::optional<double> struck;
        StartSession();
        ASSERT_TRUE(RunUntil(
            [&] {
                // Taken once, at the first poll that finds no waiting fault. The unreachable case
                // sets no fault on the server, so it gets a value at once, which nothing reads.
                if (!struck && Server->WaitingFaults() == 0) struck = Engine::Time::UnscaledNow();
                return !Reported.empty();
            },
            60s))
            << name;
        // The history's question would time out ten seconds after it was sent.
        if (name == "refused")
            EXPECT_LT(Engine::Time::UnscaledNow() - struck.value_or(0), 2) << "waited out the time-out";
        // Exactly one report, with this popup: a second report in the same start would fail the
        // match as well.
        EXPECT_THAT(Reported, ElementsAre(popup)) << name;
        EXPECT_TRUE(HasPopup()) << name;
        const auto shown = Experience->HandleDebugRequest(DebugRequestActivePopupDescription());
        EXPECT_THAT(DebugRequestResult<std::string>::In(shown), testing::HasSubstr(words)) << name;
        EXPECT_EQ(Experience->SessionManager(), nullptr) << name;
        EXPECT_TRUE(Log.Has(why)) << name;
        EXPECT_EQ(Log.CountOf(FAILED) - toldBefore, 1) << name;

        // The faults and the lengthened time-out are undone before the popup is answered, so that
        // the fresh launcher and the next case start under ordinary conditions.
        Content.ClearFaults();
        Connection().BuildHistoryRequestHandler().DefaultTimeoutMs = 10'000;
        if (name == "silent" || name == "slow") Server->Release(InstallId());
        // Presses the popup's primary button, which is what leads from the failure back to a
        // launcher.
        Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
        ASSERT_TRUE(RunUntil([&] { return Experience->Launcher() != nullptr; })) << name;
        EXPECT_FALSE(Experience->IsInBuildingExperience()) << name;
    }

    // With no fault left, the same experience has to reach the building phase after four failed
    // starts.
    HostAndStartTheBuild();
    StartSession();
    ASSERT_TRUE(RunUntil([&] { return Experience->IsInBuildingExperience(); }));
    EXPECT_NE(Experience->SessionManager(), nullptr);
}

TEST_F(SessionStartTest, TheDevelopersPopupShowsItsTextsAndSaysWhenItCloses) {
    bool closed = false;
    // The third argument is called when the popup has closed. It sets a local flag, so the test
    // must not end before that has happened.
    Experience->ShowDebugPopUp("Step 12", "The server skipped it", [&closed] { closed = true; });
    ASSERT_TRUE(RunUntil([&] { return HasPopup(); }));
    const auto description = Experience->HandleDebugRequest(DebugRequestActivePopupDescription());
    EXPECT_THAT(DebugRequestResult<std::string>::In(description), testing::HasSubstr("The server skipped it"));
    // The closing may take some frames after the button is pressed, hence the wait for the flag.
    Experience->HandleDebugRequest(DebugRequestPrimaryPopupAction());
    EXPECT_TRUE(RunUntil([&] { return closed; }));
}

/// Leaves the building phase as its screen does, and tells whether the full frame rate came back.
struct LeavingTheBuildingPhase : SessionStartTest {
    // Returns what it saw, not a verdict: the hub's test expects true, the step view's false. The
    // argument comes in by reference to its base, so the event keeps its own type on the way to
    // Notify.
    bool LeaveWith(EventArgument&& leave) {
        const auto hasLauncher = [this] {
            return DebugRequestResult<bool>::In(Experience->HandleDebugRequest(LauncherStateRequest()));
        };
        EXPECT_TRUE(hasLauncher());
        int exits = 0;
        Manager->ExperienceExitBeginEvent += [&exits](const ExitExperienceArguments&) -> Task<> {
            ++exits;
            return {};
        };
        HostAndStartTheBuild();
        StartSession();
        EXPECT_TRUE(RunUntil([&] { return Experience->IsInBuildingExperience(); }));
        EXPECT_FALSE(hasLauncher());
        // Lowered by hand first; if the rate were still Full, a restored rate could not be told
        // from one left alone.
        Experience->SetRefreshRate(ScreenRefreshRate::Third);
        Experience->Notify(leave);
        // Checked without running a frame, so the phase has to end within the Notify call itself.
        EXPECT_FALSE(Experience->IsInBuildingExperience());
        // Read before the wait for the exit, so that only what the leaving event did to the rate
        // is counted, not what the exit does later.
        const bool restored = Experience->RefreshRate() == ScreenRefreshRate::Full;
        EXPECT_TRUE(RunUntil([&] { return exits > 0; })) << "the experience ends";
        return restored;
    }
};

TEST_F(LeavingTheBuildingPhase, FromTheHubRestoresTheFullFrameRate) { EXPECT_TRUE(LeaveWith(DuzeExitEventArgument{})); }

// The rate set by LeaveWith must still be there, so the false returned here is the wanted result.
TEST_F(LeavingTheBuildingPhase, FromTheStepViewLeavesTheFrameRateAlone) {
    EXPECT_FALSE(LeaveWith(ExitTimelineEventArgument{}));
}

} // namespace
} // namespace QudaPlatform::CoBuilding
