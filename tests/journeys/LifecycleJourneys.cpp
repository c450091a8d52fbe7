/*
 * Runs the host through whole launches and checks the events it reports, the screen settings and
 * objects it leaves behind, and the popups that hold an exit back. A test sets Options or service
 * faults first, then starts a product, steers it with script lines through Play, and reads the
 * outcome from the host's event list. That list grows over the launches of one host and begins
 * anew after Unload, so exact sequences and counts of zero depend on which launches share a host.
 * Changes to Options come before the host is first used or after an Unload, so that the next host
 * starts with them.
 */
#include "support/host/Journey.h"

#include "content/launch/LoadArgs.h"
#include "engine/async/FrameLoop.h"
#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/pipeline/RenderPipeline.h"
#include "engine/storage/Files.h"
#include "engine/storage/Settings.h"
#include "host/driver/TogetherTour.h"
#include "host/driver/Tour.h"
#include "rendering/VisibilityManager.h"
#include "single-user/progress/SkuProgressController.h"

namespace Testing {
namespace {

using namespace Engine;
using testing::ElementsAre;

struct Lifecycle : Journey {
    /// The events that mark the stages of a run.
    std::vector<std::string> Milestones() {
        // The filter keeps the order and the repeats of the host's list: a second exit would show
        // as one more entry, and two whole runs without an Unload between them would give six.
        const std::vector<std::string> wanted{"OnExperienceStart", "OnExitQuda", "OnExperienceExitEnd"};
        return Filter(Map(Host().Events(), &BridgeEvent::Name),
                      [&](const auto& name) { return Contains(wanted, name); });
    }
};

TEST_F(Lifecycle, TwoExitRequestsGiveOneExitAfterTheDelayAndRestoreTheScreen) {
    Start({.Product = Sku::CAR, .ExitDelayMilliseconds = 2000});
    for (const char* name : {"EventSystem", "Platform Audio Listener", "BaseCanvas", "NaturalScalingCanvas"})
        EXPECT_TRUE(Host().Has(name)) << name;
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::NeverSleep);
    EXPECT_FALSE(Screen::AutoRotation().Portrait);
    EXPECT_TRUE(RenderPipeline::Asset());

    // Both requests go out in one script, so the second comes while the first exit is still
    // waiting out its delay.
    Play("send OnRequestExperienceExit\nsend OnRequestExperienceExit");
    // The whole text is compared, so the order of the fields and a form such as 0.0 count too. An
    // exit from a running product leaves skuId empty, unlike the refusal for want of memory, which
    // names the product.
    EXPECT_EQ(Host().WaitFor("OnExitQuda").Text, R"({"experienceType":"QUDA","npsUrl":"","vnProgress":0.0,"skuId":"",)"
                                                 R"("sessionId":"","isQudaSupported":true})");
    EXPECT_EQ(Host().WaitFor("OnShowLoadingScreen").Text, R"({"immediate":false,"indicator":1})");
    // The clock starts once the exit's loading screen has come, and it counts in seconds: a delay
    // of 2000 ms must leave at least 2 between here and OnExperienceExitEnd.
    const double begin = Time::Now();
    Play("wait-for OnExperienceExitEnd");
    EXPECT_GE(Time::Now() - begin, 2);
    // Five seconds more give a second exit, had the second request begun one, time to appear in
    // the list.
    Settle(5);

    EXPECT_THAT(Milestones(), ElementsAre("OnExperienceStart", "OnExitQuda", "OnExperienceExitEnd"));
    EXPECT_FALSE(Host().Has("BaseCanvas"));
    // The run kept the screen awake and shut portrait out of the rotation, as checked above. Both
    // are settings of the whole screen and would outlast the experience if the exit did not put
    // them back.
    EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
    EXPECT_EQ(Screen::RequestedOrientation(), ScreenOrientation::AutoRotation);
    EXPECT_EQ(Screen::AutoRotation(), AutoRotationModes{});
    EXPECT_FALSE(RenderPipeline::Asset());
}

TEST_F(Lifecycle, RunsAgainAndAgainAndAfterAReload) {
    for (int run = 0; run < 3; ++run) {
        Start(Sku::CAR);
        Host().Exit();
        // The first two runs share a host, and the third comes after the unload, which empties the
        // event list. Hence the single sequence of three milestones below, not three sequences.
        if (run == 1) Unload();
    }
    EXPECT_THAT(Milestones(), ElementsAre("OnExperienceStart", "OnExitQuda", "OnExperienceExitEnd"));
}

TEST_F(Lifecycle, AnExitAtAnyMomentOfTheStartIsTheLastWord) {
    // With 0 the exit is asked for before a single frame has run; the larger counts let the load
    // get further first.
    for (const int frames : {0, 1, 2, 3, 4, 6, 10}) {
        SCOPED_TRACE(frames);
        Host().Start({Sku::CAR});
        for (int frame = 0; frame < frames; ++frame) Host().RunFrame();
        Host().Exit();
        Settle(2);
        // Only the last entry is compared, since the list also holds the earlier launches, and how
        // far this one came depends on the frames it was given.
        EXPECT_EQ(Milestones().back(), "OnExperienceExitEnd");
        EXPECT_FALSE(Host().Has("BaseCanvas"));
        EXPECT_EQ(Screen::GetSleepTimeout(), SleepTimeout::SystemSetting);
    }
    // One exit for each of the seven frame counts. The last entry would look right even if a
    // launch reported nothing, being left over from the launch before; this count would then fall
    // short.
    EXPECT_EQ(CountOf("OnExitQuda"), 7);
}

TEST_F(Lifecycle, AProductThatNeedsMoreMemoryIsOnlyReported) {
    Host().Start({Sku::NEEDS_TOO_MUCH_MEMORY});
    Host().WaitFor("OnExitQuda");
    Settle(5);
    // Such a launch brings neither OnExperienceStart nor OnExperienceExitEnd; the five seconds
    // before this give either of them time to show up.
    EXPECT_THAT(Milestones(), ElementsAre("OnExitQuda"));
    EXPECT_EQ(Last("OnExitQuda")["isQudaSupported"], false);
    EXPECT_EQ(Last("OnExitQuda")["skuId"], Sku::NEEDS_TOO_MUCH_MEMORY);
}

TEST_F(Lifecycle, AFailingServiceSaysSoAndThenEndsInTheExitEvents) {
    Service.Inject({.Route = "/", .Harm = Fault::Damage::Disconnect});
    ExpectError("");
    Host().Start({Sku::CAR});
    Host().WaitFor("OnLoadingError");
    Settle(1);
    EXPECT_EQ(Last("OnLoadingError")["id"], "SkuFailedPopup");
    // The failure alone ends nothing: the exit events follow only once the popup's button is
    // tapped.
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
    EXPECT_THAT(Milestones(), ElementsAre("OnExperienceStart", "OnExitQuda", "OnExperienceExitEnd"));
    EXPECT_EQ(Last("OnExitQuda")["isQudaSupported"], true);
}

TEST_F(Lifecycle, WithoutANetworkAStartSaysSoOverTheLoadingScreenAndLeavesWhenTold) {
    // Also when the data folder already holds the product.
    Start(Sku::CAR);
    // The first start fills the data folder. The unload then drops the host and its events, so
    // that the next host takes the new settings and the counts of zero below speak of the offline
    // launch alone.
    Unload();
    JsonValue nowhere = JsonValue::Object();
    const JsonValue origins = Settings::Get("origins");
    // Every origin keeps its key and gets the same local address as its value, so no origin in the
    // settings still leads to its service.
    for (const JsonMember& origin : origins.Members()) nowhere.Set(origin.Key, "http://127.0.0.1:9");
    Options.SettingsJson = JsonValue::Object({{"origins", nowhere}}).ToString();
    for (const char* error : {"No internet connection", "RequestOperatorException"}) ExpectError(error);
    Host().Start({Sku::CAR});
    Host().WaitFor("OnLoadingError");
    Settle(1);
    Picture("offline");
    EXPECT_EQ(Last("OnLoadingError")["id"], "SkuFailedNoInternetPopup");
    EXPECT_EQ(CountOf("OnHideLoadingScreen"), 0);
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["isQudaSupported"], true);
}

TEST_F(Lifecycle, AFailureOnTheWaySaysSoOverTheLoadingScreen) {
    struct Case {
        std::string Product;
        std::optional<Fault> Harm;
        const char* Popup;
    };
    const Case cases[] = {
        {"123", {}, "SkuDoesNotExistPopup"},
        // The service fails once the product's recipe has come, in the middle of its downloads.
        {Sku::CAR, Fault{.Route = "/bricks/", .Status = 503}, "SkuFailedPopup"},
    };
    for (const Case& failure : cases) {
        SCOPED_TRACE(failure.Popup);
        // Each case needs a new host with an empty event list, and a service freed of the last
        // case's fault. The unknown product sets no fault, as it fails by itself.
        Unload();
        Service.ClearFaults();
        if (failure.Harm) Service.Inject(*failure.Harm);
        Host().Start({failure.Product});
        Host().WaitFor("OnLoadingError");
        Settle(1);
        Picture(std::string("failure-over-loading-screen-") + failure.Popup);
        EXPECT_EQ(Last("OnLoadingError")["id"], failure.Popup);
        EXPECT_EQ(CountOf("OnHideLoadingScreen"), 0);
        EXPECT_TRUE(Host().Has("LoadingScreen(Clone)"));
        Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
    }
}

TEST_F(Lifecycle, AProductThatTheServiceDoesNotKnowIsCalledUnknownNotOffline) {
    Host().Start({"123"});
    Play("wait-for OnLoadingError");
    EXPECT_EQ(Last("OnLoadingError")["id"], "SkuDoesNotExistPopup");
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
}

TEST_F(Lifecycle, AScriptsTapOnANameThatIsNotThereSoonFailsWithTheNamesThatAre) {
    Start(Sku::CAR);
    Play("wait-for OnHideLoadingScreen");
    try {
        Play("tap Unicorn");
        // Reached only if the tap did not throw. The macro records a failure and goes on, so the
        // catch below does not swallow it.
        ADD_FAILURE() << "there is no unicorn";
    } catch (const QudaHostApp::HostError& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("timed out waiting for an object 'Unicorn' to tap"));
        EXPECT_THAT(error.what(), testing::HasSubstr("what can be tapped now: "));
        EXPECT_THAT(error.what(), testing::HasSubstr("PathCard Car"));
        EXPECT_THAT(error.what(), testing::HasSubstr("CloseWarning"));
    }
    // A failed script leaves the host usable: one of the names that the error listed can be tapped
    // straight afterwards.
    Play("tap PathCard Car");
}

// A script's wait for the screen to stand still goes on only once what a tap set moving has come to rest: the frames
// after it show the same picture.
TEST_F(Lifecycle, AScriptsWaitForAStillScreenEndsOnceNothingMoves) {
    Start(Sku::CAR);
    Play("tap CloseWarning");
    // Taken right after the tap, before its movement has ended. The last check needs it, since a
    // wait on a screen where nothing had moved would pass the thirty frames as well.
    const Engine::Bitmap tapped = Screen();
    Play("await-still");
    const Engine::Bitmap still = Screen();
    Picture("still-screen");
    for (int frame = 1; frame <= 30; ++frame) {
        Host().RunFrame();
        EXPECT_TRUE(Screen() == still) << "frame " << frame << " after the wait moved";
    }
    EXPECT_FALSE(still == tapped) << "nothing moved after the tap: the wait was not put to the test";
}

TEST_F(Lifecycle, AnUnreadableLaunchIsAnErrorLineAndTheNextStartWorks) {
    ExpectError("JsonException");
    // The texts run from nothing at all to values of the wrong kind. The last is itself sound
    // JSON, and only the text inside its qudaProgress is broken, so it fails one level deeper.
    for (const char* launch : {"", "{", "null", "[1]", R"({"productNumber":{}})", R"({"exitDelay":"soon"})",
                               R"({"productNumber":"900101","qudaProgress":"{oops"})"}) {
        Host().Send("OnStartVanillaExperience", launch);
        Play("wait 0.1");
        EXPECT_EQ(Host().Events().back().Number, 3) << launch;
    }
    // With no arguments the matcher asks for an empty list: none of the seven launches got as far
    // as a milestone.
    EXPECT_THAT(Milestones(), ElementsAre());
    Start(Sku::CAR);
}

TEST_F(Lifecycle, ASecondStartLeavesTheRunningExperienceAlone) {
    Start(Sku::CAR);
    ExpectError("before the previous one has ended");
    Host().Start({Sku::LIGHTHOUSE});
    Settle(2);
    // A single start and no exit, two seconds on, show that the second launch neither began nor
    // ended the first.
    EXPECT_THAT(Milestones(), ElementsAre("OnExperienceStart"));
}

TEST_F(Lifecycle, UnloadingAtAnyMomentEndsTheExperienceWithoutAWord) {
    // The last moment is within the exit's delay, once its loading screen has come: however long the load took.
    for (const char* moment :
         {"wait 0.02", "wait-for OnLoadingProgress", "wait-for OnExperienceStart",
          "wait-for OnExperienceStart\nsend OnRequestExperienceExit\nwait-for OnShowLoadingScreen"}) {
        SCOPED_TRACE(moment);
        // Set before the driver is made, since the driver is built from Options. The listener also
        // hears events sent while the driver is torn down, when its list can no longer be asked.
        Options.OnEvent = [](const BridgeEvent& event) {
            EXPECT_NE(event.Name, "OnExperienceExitEnd");
            EXPECT_FALSE(event.Name == "OnVexelLog" && event.Number == 3) << event.Text;
        };
        {
            // A driver of the test's own instead of Host(): the closing brace destroys it, and
            // that is the unload under test. The checks after it go through free functions, which
            // need no driver.
            QudaHostApp::Driver host(Options);
            host.Start({.Product = Sku::CAR, .ExitDelayMilliseconds = 5000});
            QudaHostApp::Script(moment).Run(host);
        }
        EXPECT_FALSE(quda_has_object("BaseCanvas"));
        EXPECT_FALSE(RenderPipeline::Asset());
        // Only the beginning of the text is compared: these three counts must be zero, whatever
        // lines follow them.
        EXPECT_THAT(quda_live_counts(), testing::StartsWith("tasks: 0\ntweens: 0\nGL resources: 0\n"));
    }
}

TEST_F(Lifecycle, AScriptStartsTheNextProductOnceTheLastHasEnded) {
    // These lines are refused as the script is built, before it runs on a host: one lacks a
    // product, the others have a word too many or one that is not known there.
    for (const char* line : {"start", "start 900101 alone", "start 900107 together now"})
        EXPECT_THROW(QudaHostApp::Script{line}, QudaHostApp::HostError) << line;
    Start(Sku::CAR);
    EXPECT_THAT([&] { Play("wait 1\nstart 900107"); },
                testing::ThrowsMessage<QudaHostApp::HostError>(
                    testing::StartsWith("script line 2: cannot start 900107 before the last experience has ended")));

    Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd\nstart 900107 together\nwait-for "
         "OnExperienceStart");
    Play("send OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
    EXPECT_EQ(Last("OnExitQuda")["skuId"], Sku::CO_BUILDING);
    Play("start 900102\nwait-for OnSkuLoaded");
    EXPECT_EQ(Host().Events("OnSkuLoaded").back().Text, Sku::LIGHTHOUSE);
}

TEST_F(Lifecycle, OneProductAfterAnotherInOneProcessEachStartsWholeWhereverTheLastWasLeft) {
    // No small-parts warning is shown in this language, which would come only at a product's first start.
    Options.Locale = "de-de";
    const QudaHostApp::CoBuildingLaunch simulatedServer{.UseLocalServer = true};
    // Each exit leaves the process as the load left it, its sounds ended.
    const auto leave = [&](const std::string& moment) {
        Host().Exit();
        EXPECT_EQ(LeftBehind(), "") << moment;
    };
    // A product built alone opens on its own first screen, and no brick of the last one is drawn as a ghost or a
    // silhouette.
    const auto open = [&](const std::string& product, const std::string& firstButton) {
        Start(product);
        Host().WaitForObject(firstButton);
        // Once its pictures have come and been drawn, and its screen has come to rest: the animals' is compared to
        // the pixel.
        Host().WaitUntil([] { return !FrameLoop::HasBackgroundWork(); }, "the first screen's downloads to end");
        Host().WaitForStillScreen();
        Picture("reopen-" + product);
        EXPECT_EQ(QudaPlatform::VisibilityManager::GhostedBrickCount(), 0) << product;
        EXPECT_EQ(QudaPlatform::VisibilityManager::SilhouetteBrickCount(), 0) << product;
    };

    // The animals are only looked at, so that their first screen must come back as it was, to the pixel.
    const std::filesystem::path firstScreen = Options.DataFolder / "animals-first.png";
    open(Sku::ANIMALS, "SubModelCard sm01");
    Host().Screenshot(firstScreen);
    leave("on the card stack");

    open(Sku::CAR, "PathCard Car");
    QudaHostApp::Tour car(Host(), Sku::CAR);
    // Built to the end here, because a later launch in this test expects to find the car still
    // complete.
    car.BuildAll();
    leave("in the celebration of the finished car");

    open(Sku::LIGHTHOUSE, "PathCard Harbour");
    QudaHostApp::Tour lighthouse(Host(), Sku::LIGHTHOUSE);
    ASSERT_TRUE(lighthouse.OpenCard(lighthouse.Paths().front()));
    lighthouse.BuildToStep(3);
    // The short wait stops in the midst of the transition that Next sets off. With a longer one
    // the exit could come from a step already at rest, which is another case.
    Play("tap NextButton\nwait 0.2");
    leave("in a transition inside the pier's multi-build");

    Host().Start({.Product = Sku::CO_BUILDING, .Together = simulatedServer});
    QudaHostApp::TogetherTour quay(Host());
    quay.HostParty(1);
    Play("wait 0.3");
    leave("while the quay's sub-builds load");

    // The party of the last start is offered again, and built to its celebration.
    Host().Start({.Product = Sku::CO_BUILDING, .Together = simulatedServer});
    Play("tap ContinueCardButton\ntap StartButton");
    QudaHostApp::TogetherTour(Host()).BuildToCelebration();
    Picture("reopen-quay-celebration");
    leave("in the celebration of the quay");

    open(Sku::WORKSHOP, "ElementsListButton");
    Play("tap ElementsListButton\nwait 1");
    leave("in the hub's parts list");

    // A product that was never built together offers to host or join, whatever party the last one had.
    Host().Start({.Product = Sku::FUNFAIR, .Together = simulatedServer});
    Host().WaitForObject("HostCardButton");
    Picture("reopen-together-" + Sku::FUNFAIR);
    leave("in the launcher");

    open(Sku::CAR, "PathCard Car");
    // Several other products have run since the car was finished, so this holds only if its
    // progress outlasted their launches and exits.
    EXPECT_TRUE(QudaHostApp::Tour(Host(), Sku::CAR).CurrentPath().IsComplete());
    leave("on the card stack of the finished car");

    // A file of its own, so that the first picture is still there to compare with.
    const std::filesystem::path againScreen = Options.DataFolder / "animals-again.png";
    open(Sku::ANIMALS, "SubModelCard sm01");
    Host().Screenshot(againScreen);
    // The files are compared byte by byte, so a single differing pixel is enough to fail.
    EXPECT_TRUE(Files::ReadBytes(againScreen) == Files::ReadBytes(firstScreen))
        << "the animals' card stack looks other than before the other products";
}

TEST_F(Lifecycle, TheHostIsTheAuthorityOnProgress) {
    // Makes a new helper at each call, so that each check looks at the progress after the launch
    // just made.
    const auto stored = [] { return QudaPlatform::SkuProgressHelper(QudaPlatform::NIL_USER_ID); };
    // The progress is JSON written as a string within the launch's JSON, hence the escaped quotes.
    // No exit is requested: this launch comes to OnExitQuda by itself, and its progress must be
    // stored all the same.
    Play(R"(send OnStartVanillaExperience {"productNumber": "900903", "qudaProgress": "{\"npsCompleted\": true}"})");
    Play("wait-for OnExitQuda");
    EXPECT_TRUE(stored().GetProgress("900903").value().npsCompleted);
    // Leaving qudaProgress out means that there is none: what the launch before stored must be
    // gone, not kept as a fallback.
    Play(R"(send OnStartVanillaExperience {"productNumber": "900903"})");
    Play("wait-for OnExitQuda");
    EXPECT_FALSE(stored().HasProgress("900903"));
}

TEST_F(Lifecycle, ACoBuildingStartThatAsksForTheSimulatedServerIsAnsweredByItAndNeverReachesARealOne) {
    // The production address is replaced by a local one, so a start that passed over the simulated
    // server would fail here instead of reaching the real service.
    Settings::Set("coBuilding.services.PRODUCTION.rest", "http://127.0.0.1:1");
    // The simulated server answers the start-up chain, and the experience opens its launcher.
    Play(R"(send OnStartVarnelExperience {"serviceBackend": "production", "useLocalServer": true})");
    Play("wait-for OnExperienceStart\nsend OnRequestExperienceExit\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
}

TEST_F(Lifecycle, ACoBuildingStartThatFindsNoServerSaysSoAndEndsInTheExitEvents) {
    Settings::Set("coBuilding.services.QA.rest", "http://127.0.0.1:1");
    // One missing server leads to three errors, from the version request up to the initialization
    // as a whole.
    for (const char* error :
         {"Error getting Protocol Version", "Failed to get Protocol Version from server", "Initialization failed"})
        ExpectError(error);
    Play(R"(send OnStartVarnelExperience {"serviceBackend": "qa"})");
    Play("wait-for OnLoadingError");
    EXPECT_EQ(Last("OnLoadingError")["id"], "SkuFailedPopup");
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnExitQuda")["experienceType"], "Varnel");
    // This exit carries -1, where the exit of the car in the first test carries 0.0.
    EXPECT_EQ(Last("OnExitQuda")["vnProgress"].AsFloat(), -1);
}

TEST_F(Lifecycle, AProductThatIsTooNewShowsItsPopupUntilThatIsClosed) {
    Options.Locale = "de-de";
    ExpectError("Unsupported ZEMORA version");
    Host().Start({Sku::TOO_NEW});
    Host().WaitFor("OnLoadingError");
    Settle(2);
    Picture("update-app");
    EXPECT_EQ(Last("OnLoadingError")["id"], "UpdateAppPopup");
    // A title with these words would mean that the popup has no text in the language chosen above.
    EXPECT_THAT(Last("OnLoadingError")["title"].AsString(), testing::Not(testing::HasSubstr("No translation")));
    // Two seconds after the error there is still no exit, as the popup waits for its button.
    EXPECT_EQ(CountOf("OnExitQuda"), 0);
    Play("tap PrimaryButton\nwait-for OnExperienceExitEnd");
}

} // namespace
} // namespace Testing
