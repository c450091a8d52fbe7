/*
 * Plays whole building sessions through the host, from the start of a product to its exit, and
 * judges them by the messages sent to the host, the tracked events, the requests to the service
 * and the screen itself. A journey first sets its options and injected faults, then starts the
 * product through Open, or through the host directly when loading is meant to fail or be
 * cancelled. A Tour then opens cards and builds steps, while Play runs short scripts of taps,
 * waits and messages. Counts cover the session so far, so several checks depend on when they are
 * made.
 */
#include "support/host/Journey.h"

#include "agents/choice-moment/ChoiceMomentPresentation.h"
#include "engine/async/Time.h"
#include "engine/core/Collections.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "host/driver/Tour.h"
#include "support/engine/Frames.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"

namespace Testing {
namespace {

using namespace Engine;
using QudaHostApp::PathState;
using QudaHostApp::Tour;
using testing::SizeIs;

// Both tapped by name in a script and looked up on the screen to measure its place.
const std::string CLOSE_STEP_VIEW = "TimelineView_CloseButtonId";

struct Building : Journey {
    /// Returns once the loading screen has gone.
    Tour Open(const QudaHostApp::Launch& launch) {
        Start(launch);
        // A load that fails does not send this message, so journeys that expect a popup start the
        // host themselves.
        Host().WaitFor("OnHideLoadingScreen");
        return {Host(), launch.Product};
    }

    // Takes over after a start that is bound to fail: checks the popup while it is up, then leaves
    // through its button. The id is that of the popup expected.
    void ExpectPopupThenExit(const std::string& id) {
        Host().WaitFor("OnLoadingError");
        // What might still come after the popup has had two seconds of the library's clock, and the downloads under
        // way have ended.
        Settle(2);
        EXPECT_EQ(Last("OnLoadingError")["id"], id);
        // Over the loading screen, never over a black one.
        EXPECT_EQ(CountOf("OnHideLoadingScreen"), 0);
        EXPECT_TRUE(Host().Has("LoadingScreen(Clone)"));
        // The popup has to wait for its button; leaving by itself would already have sent this.
        EXPECT_EQ(CountOf("OnExitQuda"), 0);
        // The host may still cancel, although nothing loads any more.
        Play("send OnCancelLoading\nwait 1\ntap PrimaryButton\nwait-for OnExperienceExitEnd");
        // Counted again after the exit, so that a second error set off by the late cancel would
        // show.
        EXPECT_EQ(CountOf("OnLoadingError"), 1);
    }
};

struct WholeProduct : Building, testing::WithParamInterface<std::tuple<std::string, std::string>> {};

TEST_P(WholeProduct, IsBuiltToItsLastStepAndLeft) {
    const auto& [product, device] = GetParam();
    // Has to come before Open, which starts the host.
    if (device == "tablet") Options.Device = quda_simulated_tablet();
    Tour tour = Open({product});
    EXPECT_EQ(CountOf("OnSkuLoaded"), 1);
    Play("wait 2");
    Picture(product + "-" + device + "-cards");
    // Set before building begins, as the tour calls it along the way. It keeps the pictures to
    // step 3 and the finished state of a path.
    tour.OnStep = [&](const PathState& path) {
        if (path.Step == 3 || path.IsComplete())
            Picture(fmt::format("{}-{}-{}-{}", product, device, path.Name, path.Step));
    };

    tour.BuildAll();
    Play("wait 4");
    Picture(product + "-" + device + "-done");
    for (const PathState& path : tour.Paths()) EXPECT_TRUE(path.IsComplete()) << path.Name;
    // One event for each path: a path reported twice, or left out, changes the count.
    EXPECT_THAT(Tracked("quda-buildcompletepath"), SizeIs(tour.Paths().size()));

    Play("tap BackButton\nwait-for OnExperienceExitEnd");
    EXPECT_THAT(Tracked("custom-experience_exit"), SizeIs(1));
}

// Three products on two devices make six runs, named like "900101phone". The names are joined
// without a hyphen because GoogleTest does not accept one there.
INSTANTIATE_TEST_SUITE_P(Products, WholeProduct,
                         testing::Combine(testing::Values("900101", "900102", "900104"),
                                          testing::Values("phone", "tablet")),
                         [](const auto& test) { return std::get<0>(test.param) + std::get<1>(test.param); });

TEST_F(Building, AfterAKillTheSameStepOpensWithTheSameBags) {
    PathState left;
    JsonValue bags;
    {
        // A driver of its own rather than Host(), so that the end of the block destroys it in
        // mid-session without an Exit. What is compared later is therefore copied out before the
        // block ends.
        QudaHostApp::Driver killed(Options);
        killed.Start({Sku::LIGHTHOUSE});
        killed.WaitFor("OnHideLoadingScreen");
        Tour tour(killed, Sku::LIGHTHOUSE);
        ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
        tour.BuildToStep(4);
        left = tour.CurrentPath();
        bags = JsonValue::Parse(*killed.StoredProgress(Sku::LIGHTHOUSE))["openedBagsList"];
    }
    // With no bag opened, the comparison of the bags after the restart would prove nothing.
    ASSERT_FALSE(bags.Items().empty());

    // Continuing leads straight into the step view, without a card being opened first.
    Tour tour = Open({.Product = Sku::LIGHTHOUSE, .Continue = true});
    EXPECT_TRUE(tour.IsInStepView());
    Play("wait 3");
    Picture("continued");
    // The event carries the step as text, hence the conversion.
    EXPECT_EQ(Tracked("quda-stepviewresume").at(0)["step_number"], std::to_string(left.Step));
    EXPECT_EQ(tour.CurrentPath(), left);
    EXPECT_EQ(Last("OnSkuProgressUpdated")["openedBagsList"], bags);
    tour.BuildToStep(left.Step + 1);
    Host().Exit();

    // The host has lost its record.
    Play(R"(send OnStartVanillaExperience {"productNumber": "900102", "continue": true})");
    // Asked to continue without a record, the product falls back to its cards, with the first path
    // at step 0.
    Play("wait-for OnHideLoadingScreen");
    EXPECT_FALSE(tour.IsInStepView());
    EXPECT_EQ(tour.Paths().at(0).Step, 0);
}

struct OnEachDevice : Building, testing::WithParamInterface<std::string> {
    void SetUp() override {
        if (GetParam() == "tablet") Options.Device = quda_simulated_tablet();
    }
};

// The empty prefix is allowed and leaves the test names with just the device at their end.
INSTANTIATE_TEST_SUITE_P(, OnEachDevice, testing::Values("phone", "tablet"),
                         [](const auto& test) { return test.param; });

TEST_P(OnEachDevice, TheLighthouseHandsOutItsBadgeOnceWhenTheLampIsLit) {
    Tour tour = Open({Sku::LIGHTHOUSE});
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(2)));
    // Stops at the step that brings up the badge, wherever it lies in the path, so no step number
    // is fixed here.
    tour.BuildUntil([&] { return Host().Has("Collect"); });
    const PathState decked = tour.CurrentPath();
    Play("wait 2");
    Picture("badge-" + GetParam());
    EXPECT_EQ(tour.CurrentPath(), decked) << "the next step waits for the badge";
    // Its buttons stand clear of the step's slider beneath the dimmer.
    for (const char* button : {"Skip", "Collect"}) {
        const Engine::Rect place = ScreenRectOf(Engine::ScreenSearch::FindActive(button).at(0));
        for (const Engine::SceneObject* track : Engine::ScreenSearch::FindActive("Track"))
            EXPECT_FALSE(place.Overlaps(ScreenRectOf(track))) << button << " at " << place;
    }

    Host().Tap("Collect");
    tour.BuildToStep(decked.Step + 1);
    EXPECT_FALSE(Host().Has("Collect"));
    // Reads the tracked events afresh at each call, so the same count can be taken right after the
    // tap and again at the end of the path.
    const auto collected = [&] {
        return Filter(Tracked("button_click"),
                      [](const JsonValue& click) { return click["label"] == "RewardsCollectButton"; });
    };
    EXPECT_THAT(collected(), SizeIs(1));

    tour.BuildToEnd();
    EXPECT_THAT(collected(), SizeIs(1)) << "a badge is handed out once";
}

// The story's cards stand in the room that the step's buttons leave: the back button, which hides the choice, took the
// bottom left corner of the first card and of its highlight on a phone.
TEST_P(OnEachDevice, TheStoryChoicesCardsStandClearOfTheStepsBackButton) {
    Tour tour = Open({Sku::ANIMALS});
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    // The path has to be complete first; the tap on Next after its last step is what brings up the
    // choice.
    tour.BuildUntil([&] { return tour.IsInStepView() && tour.CurrentPath().IsComplete(); });
    Play("wait 2\ntap NextButton");
    // Cards without a button are left out, since the wait below looks at the first card's button.
    const auto cards = [] {
        return Filter(FindComponents<QudaPlatform::ChoiceCardItem>(),
                      [](const QudaPlatform::ChoiceCardItem* card) { return card->Button; });
    };
    // The cards can be present before they take taps, so being there is not enough.
    Host().WaitUntil([&] { return !cards().empty() && cards().front()->Button->IsInteractable(); }, "the choice");
    Play("wait 1");
    Picture("story-choice-" + GetParam());
    ASSERT_THAT(cards(), SizeIs(2));
    // The highlight goes round the card a little outside it; the cards keep clear of the close button above them too.
    for (const std::string& name : {std::string("BackButton"), CLOSE_STEP_VIEW}) {
        const std::vector<SceneObject*> found = ScreenSearch::FindActive(name);
        ASSERT_THAT(found, SizeIs(1)) << name;
        const Engine::Rect button = ScreenRectOf(found[0]);
        for (const QudaPlatform::ChoiceCardItem* card : cards())
            EXPECT_FALSE(ScreenRectOf(card->Outline).Overlaps(button))
                << "a card's highlight at " << ScreenRectOf(card->Outline) << " meets " << name << " at " << button;
    }
}

// The harbour's bollard is built three times. From the second copy on, the step offers to skip the copies, and its
// popup asks whether all of them are built with a picture of each: a child who does not read yet answers by the
// pictures, which a sideways phone drew a fingertip wide in a narrow column beside the buttons.
TEST_P(OnEachDevice, TheQuestionWhetherEveryCopyIsBuiltShowsTheCopiesLargeEnoughToMakeOut) {
    Tour tour = Open({Sku::LIGHTHOUSE});
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    // Waits for the button to be tappable, not merely present, because the script taps it next.
    tour.BuildUntil([&] { return ScreenSearch::FindTappable("SkipMultiBuild"); });
    // The step's bricks come in first.
    Play("wait 2\ntap SkipMultiBuild");
    Host().WaitForObject("PrimaryButton");
    Play("wait 1");
    Picture("skip-copies-" + GetParam());

    const std::vector<SceneObject*> grids = ScreenSearch::FindActive("MultiBuildPreviewPopUpPreview(Clone)/Grid");
    ASSERT_THAT(grids, SizeIs(1));
    const std::vector<Transform*> copies = grids[0]->GetTransform()->Children();
    ASSERT_THAT(copies, SizeIs(3));
    const Bitmap screen = Screen();
    const Rect card = ScreenRectOf(ScreenSearch::FindActive("Card").at(0));
    for (const Transform* copy : copies) {
        const Rect place = ScreenRectOf(copy);
        // The intersection equals the copy's own rectangle just when no part of the copy sticks
        // out of the card.
        EXPECT_EQ(Rect::Intersection(place, card), place) << "a copy at " << place << " beyond the card at " << card;
        // The copy's own pixels: what differs from the white card around them.
        int inked = 0;
        // Goes column by column and leaves a column at its first pixel that is not close to white.
        // The count is thus a width in pixels, not an area: a thin line across 100 columns counts
        // 100, and so does a solid block of that width.
        for (int x = int(place.XMin()); x < int(place.XMax()); ++x)
            for (int y = int(place.YMin()); y < int(place.YMax()); ++y)
                if (!AreClose(screen.At(x, y), Color32{255, 255, 255, 255}, 24)) {
                    ++inked;
                    break;
                }
        // The bound grows with the screen: at a height of 1200 pixels a copy must cover at least
        // 100 columns.
        EXPECT_GE(inked, screen.Height / 12) << "a copy at " << place << " is drawn " << inked << " pixels wide";
    }
}

TEST_F(Building, InGermanTheLighthouseTellsItsStoryAndAsksForAnOpinionInGerman) {
    Options.Locale = "de-de";
    Tour tour = Open({Sku::LIGHTHOUSE});
    Play("wait 2");
    Picture("german-cards");
    const auto stories = Service.Requests("/buildinginstructions/enrichment");
    ASSERT_THAT(stories, SizeIs(1));
    EXPECT_THAT(stories[0].Target, testing::HasSubstr("Language=de-de"));
    // The German picture is fetched once, and the one without a language is not asked for as a
    // fallback.
    EXPECT_EQ(Service.CountOf("SurveyAvailable.de.png"), 1);
    EXPECT_EQ(Service.CountOf("SurveyAvailable.png"), 0);
}

TEST_F(Building, TimeCountsOnceAndCompletionIsReportedOnce) {
    Tour tour = Open({Sku::CAR});
    Play("wait 3\ntap PathCard Car");
    // Taken right after the tap that opens the card, so that the measured span matches the time
    // the path records. The half second allowed below covers the difference between the two.
    const double entered = Time::Real();
    tour.BuildToStep(2);
    Play("wait 20\ntap " + CLOSE_STEP_VIEW);
    const double spent = Time::Real() - entered;
    ASSERT_FALSE(tour.IsInStepView());
    const JsonValue record = Last("OnSkuProgressUpdated")["submodelsProgressList"][0]["pathsProgressList"][0];
    EXPECT_NEAR(record["timeSpentInPath"].AsFloat(), spent, 0.5);

    // The first of these visits completes the path and the second reopens it when it is already
    // complete, which must not report completion again.
    for (int visit = 0; visit < 2; ++visit) {
        ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
        tour.BuildToEnd();
    }
    EXPECT_THAT(Tracked("quda-buildcompletepath"), SizeIs(1));
    EXPECT_THAT(Tracked("quda-buildcompletemodel"), SizeIs(1));
    // Three visits in all, counting the one closed after step 2, and therefore two gaps between
    // them.
    EXPECT_THAT(Tracked("quda-timespentpermission"), SizeIs(3));
    EXPECT_THAT(Tracked("quda-timebetweenmissions"), SizeIs(2));
}

TEST_F(Building, AProductWithoutModelsShowsItsPopupAndNeverFinishesItsStart) {
    // Capturing begins before the start, so that the line could not slip by unseen.
    const LogCapture log;
    Host().Start({Sku::NO_SUB_MODELS});
    ExpectPopupThenExit("SkuFailedPopup");
    EXPECT_FALSE(log.Has("Start experience load completed!"));
}

TEST_F(Building, BricksThatCannotBeFetchedShowTheirPopup) {
    Service.Inject({.Route = "/bricks/", .Harm = Fault::Damage::Corrupt});
    Host().Start({Sku::CAR});
    ExpectPopupThenExit("SkuFailedPopup");
}

TEST_F(Building, CancellingTheLoadExitsWithoutAPopup) {
    // Held requests keep the bricks from arriving, so the load is still under way when the cancel
    // is sent. Open would wait in vain for the loading screen to go.
    Service.Inject({.Route = "/bricks/", .Hold = true});
    Start(Sku::CAR);
    Play("wait-for OnSkuLoaded\nsend OnCancelLoading\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(CountOf("OnLoadingError"), 0);
    EXPECT_THAT(Tracked("custom-experience_exit"), SizeIs(1));
}

TEST_F(Building, WithoutTheCompatibilityListAHubProductGetsTheCardsWhereAChoiceCanBeTakenBack) {
    // Answers the request for the list with an empty object instead of letting it fail.
    Service.Inject({.Route = "hoym_compatibility", .Body = "{}"});
    Tour tour = Open({Sku::WORKSHOP});
    // Reads the latest progress message, so it follows a choice being made and taken back.
    const auto choicesMade = [&] {
        return Last("OnSkuProgressUpdated")["choiceProgressSettings"]["Choices"].Items().size();
    };
    // The null pointers leave out the position; whether the object is there is all that matters.
    const auto isAtChoice = [&] { return quda_find_object("Choice", nullptr, nullptr); };
    const std::string model = tour.Paths().at(0).SubModel;
    for (const char* path : {"Workshop", "Machine", "Inventor"}) {
        ASSERT_TRUE(tour.OpenCard({model, path}));
        tour.BuildToEnd();
    }
    ASSERT_TRUE(tour.OpenCard({model, "Moving in"}));
    // Passing from "Moving in" to "Rocket" goes through the choice, and step 1 makes sure that the
    // new path has really begun.
    tour.BuildUntil([&] { return tour.CurrentPath().Name == "Rocket" && tour.CurrentPath().Step == 1; });
    EXPECT_EQ(choicesMade(), 1u);

    // Stops as soon as a press leaves the path. The limit of five makes a back button that leads
    // nowhere fail the check below instead of looping for ever.
    for (int press = 0; press < 5 && tour.CurrentPath().Name == "Rocket"; ++press) Play("tap BackButton\nwait 3");
    EXPECT_EQ(tour.CurrentPath().Name, "Moving in");
    EXPECT_EQ(choicesMade(), 0u);
    // Building on must reach the choice again, which shows that it was taken back and not merely
    // hidden.
    tour.BuildUntil(isAtChoice);
}

TEST_F(Building, TheWordsOfTheTurtlesGreetingOnNextStayWithIt) {
    Tour tour = Open({Sku::ANIMALS});
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    // Joins the words of the active Next buttons that have a label. The result is also empty when
    // no such button is on the screen.
    const auto nextSays = [&] {
        std::string words;
        for (const Engine::SceneObject* next : Engine::ScreenSearch::FindActive("NextButton"))
            if (const auto* label = next->GetComponentInChildren<Engine::Text>()) words += label->GetText();
        return words;
    };
    tour.BuildUntil([&] { return tour.IsInStepView() && tour.CurrentPath().Name == "Turtle"; });
    Host().Wait(1);
    EXPECT_EQ(nextSays(), "Let's build");
    // On to the full-screen parts panel of the first step.
    Play("tap NextButton\nwait 2");
    Picture("after-the-greeting");
    EXPECT_EQ(nextSays(), "");
}

TEST_F(Building, TakingTheSameFriendAgainAfterTheDuckKeepsWhatWasBuiltOfIt) {
    Tour tour = Open({Sku::ANIMALS});
    // Serves both sessions: the tour asks the host for its state, so it stays usable after the
    // exit and the second Open, whose own tour is not kept.
    const auto isOnTheTurtle = [&] { return tour.IsInStepView() && tour.CurrentPath().Name == "Turtle"; };
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildUntil(isOnTheTurtle);
    tour.BuildToStep(3);
    Host().Exit();

    // Back at the duck's end the choice comes again, and the child takes the turtle once more.
    Open({Sku::ANIMALS});
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildUntil(isOnTheTurtle);
    // Step 3 is where the first session left the turtle; a path begun anew would stand at an
    // earlier step.
    EXPECT_EQ(tour.CurrentPath().Step, 3);
    EXPECT_TRUE(tour.Paths().at(0).IsComplete());
}

TEST_F(Building, AProductThatThePreviewerCannotLoadShowsItsPopup) {
    Service.Inject({.Route = "/bricks/", .Harm = Fault::Damage::Corrupt});
    Host().Start({.Product = Sku::CAR, .Previewer = true});
    Play("wait-for OnLoadingError\nwait 2\ntap PrimaryButton\nwait-for OnExperienceExitEnd");
    EXPECT_EQ(Last("OnLoadingError")["id"], "SkuFailedPopup");
}

TEST_F(Building, ThePreviewerLeadsOnToTheCards) {
    Tour tour = Open({.Product = Sku::CAR, .Previewer = true});
    // The previewer alone does not count as loading the product; the message comes once the host
    // asks to start building.
    EXPECT_EQ(CountOf("OnSkuLoaded"), 0);
    Play("send OnStartBuildingFromModelPreviewer\nwait-for OnSkuLoaded\nwait-for OnHideLoadingScreen");
    ASSERT_TRUE(tour.OpenCard(tour.Paths().at(0)));
    tour.BuildToStep(2);
    // Wider than high: the step view is shown sideways, also when it is reached through the
    // previewer.
    EXPECT_GT(Host().ScreenSize().X, Host().ScreenSize().Y);
}

} // namespace
} // namespace Testing
