#include "journeys/faults/CoBuildingParty.h"

#include "co-building/avatars/AvatarBubblePresentation.h"
#include "co-building/connection/HandoverQueueManager.h"
#include "co-building/connection/IConnectionManager.h"
#include "co-building/connection/LeavingParty.h"
#include "co-building/handover/HandoverPresentation.h"
#include "co-building/photo/snackbar/SnackbarPresentation.h"
#include "co-building/session/ISessionManagerControl.h"
#include "engine/core/Collections.h"
#include "engine/device/Screen.h"
#include "engine/graphics/Camera.h"
#include "engine/graphics/Display.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/ui/Text.h"
#include "services/events/PlatformDebugRequests.h"
#include "support/engine/Gestures.h"
#include "support/engine/Pixels.h"
#include "support/engine/Processes.h"
#include "timeline/TimelineContext.h"
#include "timeline/data/BiStep.h"
#include "timeline/data/SubBuildInfo.h"
#include "timeline/data/TimelineData.h"

#include <cmath>
#include <regex>
#include <set>

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using Engine::KeyCode;

/// What a child sees written on the object and its parts: the texts that are on the screen.
std::string ShownTextOf(const Engine::SceneObject* object) {
    std::string shown;
    if (!object) return shown;
    for (const Engine::Text* text : object->GetComponentsInChildren<Engine::Text>())
        if (text->GetSceneObject()->ActiveInHierarchy()) shown += text->GetText();
    return shown;
}

/// The builder under test plays its part by touches and keys, as a child does with a keyboard at hand.
struct CoBuildingPartyScreens : CoBuildingParty {
    explicit CoBuildingPartyScreens(PartyOptions options = {}) : CoBuildingParty(std::move(options)) {}

    /// Presses the key until the screen shows what it should, once a touch could reach the step's Next, or its tick
    /// at the end of a sub-build, again: a press that a transition takes is pressed again, a few times at most. A
    /// sub-build handed over on the way is confirmed with a tap.
    bool PressUntil(KeyCode key, const std::function<bool()>& shown) {
        constexpr int MOST_PRESSES = 8;
        const auto canGoOn = [] { return FindTappable("NextButton") || FindTappable("CompletionButton"); };
        for (int press = 0; press < MOST_PRESSES; ++press) {
            if (!PlayUntil([&] { return shown() || canGoOn() || FindTappable("ConfirmButton"); }, 60s)) return false;
            if (shown()) return true;
            if (FindTappable("ConfirmButton")) {
                Tap("ConfirmButton");
                continue;
            }
            PressKey(key);
            PlayUntil([&] { return shown() || !canGoOn(); }, 5s);
        }
        return PlayUntil(shown, 20s);
    }

    /// With $QUDA_PICTURES set: once what came has come to rest, the screen is saved there.
    void Look(const std::string& name) {
        if (!std::getenv("QUDA_PICTURES")) return;
        PlayUntil([] { return false; }, 1s);
        Picture(name);
    }

    /// Until the hub's 3D view stands still and the backdrop where the colour is sampled keeps its colour.
    testing::AssertionResult BackdropComesToRest(Engine::Color32 (*backdrop)()) {
        return ComesToRest([&] { return std::pair{CameraPoses(), backdrop()}; }, "the hub's backdrop");
    }

    std::string StepId() const {
        const std::shared_ptr<BuildStep> step = Connection().CurrentBuildStep;
        return step ? step->StepId : "";
    }

    /// The step that the 3D view is on, the troubleshooter's while it shows.
    std::string ShownStepId() const {
        const auto answer = Manager->HandleDebugRequest(DebugRequestCurrentStepInfo());
        const Handle<BiStep> step = DebugRequestResult<Handle<BiStep>>::In(answer);
        return step ? step->Id() : "";
    }

    /// Builds on with the key until the step shows the wrench, which it does once an earlier step of its sub-build
    /// mounted another.
    testing::AssertionResult BuildToTheWrench() {
        // The server answers before the step view has left the step before, whose wrench may still show.
        const auto hasTheWrench = [&] {
            const std::string shown = ShownStepId();
            return FindTappable(WRENCH) && !shown.empty() && StepId().starts_with(shown);
        };
        for (int step = 0; step < 20 && !hasTheWrench(); ++step) {
            const std::string before = StepId();
            Awaited = "the key to build on from " + before;
            if (!PressUntil(KeyCode::RightArrow, [&] { return StepId() != before; }))
                return testing::AssertionFailure() << Story();
            PlayUntil(hasTheWrench, 3s);
        }
        if (hasTheWrench()) return testing::AssertionSuccess();
        return testing::AssertionFailure() << "no step showed the wrench " << Story();
    }

    /// What the question whether to leave says under its title, as drawn.
    static std::string WordsOfTheQuestion() {
        const std::vector<Engine::SceneObject*> shown = Engine::ScreenSearch::FindActive("Content/Description");
        return shown.size() == 1 ? ShownTextOf(shown.front()) : "";
    }

    /// The back key asks whether to leave the party in these words, and a second press closes the question, back to
    /// where a touch reaches `backTo`.
    testing::AssertionResult AsksToLeaveSaying(const std::string& words, const char* backTo,
                                               const std::string& picture = "") {
        PressKey(KeyCode::Escape);
        Awaited = "the question whether to leave";
        if (!PlayUntil([&] { return Popup() == "QuitSembraPopup" && FindTappable("Close"); }, 10s))
            return testing::AssertionFailure() << Story();
        if (!picture.empty()) Look(picture);
        const std::string said = WordsOfTheQuestion();
        PressKey(KeyCode::Escape);
        Awaited = "the question to close";
        if (!PlayUntil([&] { return Popup().empty() && FindTappable(backTo); }, 10s))
            return testing::AssertionFailure() << Story();
        if (said != words) return testing::AssertionFailure() << "the question said \"" << said << "\"";
        return testing::AssertionSuccess();
    }

    static constexpr const char* WRENCH = "MediumTonalTroubleshooterButton";
    static constexpr const char* CLOSE_TROUBLESHOOTER = "MediumTonalRightArrowButton";
    /// The finished model's card that takes the group photo.
    static constexpr const char* PHOTO_CARD = "PhotoMomentCard(Clone)/Button";

    /// From the finished model's menu into the group photo's editor, until a touch reaches `shown` there.
    testing::AssertionResult OpensThePhotoEditor(const char* shown) {
        Awaited = "the photo card";
        if (!PlayUntil([&] { return FindTappable(PHOTO_CARD) && Popup().empty(); }, 90s))
            return testing::AssertionFailure() << Story();
        Tap(PHOTO_CARD);
        // A tap develops the photo, and a tap on the developed photo opens the editor.
        Awaited = "the photo editor";
        const Engine::Vector2 middle{Engine::Screen::Width() / 2.0f, Engine::Screen::Height() / 2.0f};
        for (int tap = 0; tap < 60 && !FindTappable(shown); ++tap) {
            if (!PlayUntil([&] { return FindTappable(shown) != nullptr; }, 1s)) Tap(middle);
        }
        if (!FindTappable(shown)) return testing::AssertionFailure() << Story();
        return testing::AssertionSuccess();
    }

    /// The builder under test joins the party that the other hosts, through the launcher's screens; `coded` runs once
    /// the other has been given the party's code.
    testing::AssertionResult JoinAsGuest(const std::function<void()>& coded = {}) {
        Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-host"));
        Others[0]->Manager->HostSession(Sku::CO_BUILDING);
        Awaited = "the other's party code";
        const std::regex digits(R"re("sessionpincode".*"Value":"([0-9]{6})")re");
        std::smatch found;
        std::string code;
        PlayUntil([&] {
            for (const Engine::LogEntry& entry : Log.Entries)
                if (std::regex_search(entry.Message, found, digits)) code = found[1];
            return !code.empty();
        });
        if (code.empty()) return testing::AssertionFailure() << Story();
        if (coded) coded();
        Tap("JoinCardButton");
        for (const char digit : code) Tap(std::string("Key") + digit);
        Awaited = "the avatar chooser";
        if (!PlayUntil([] { return FindTappable("AvatarEditorReadyButton") != nullptr; }))
            return testing::AssertionFailure() << Story();
        Tap("AvatarEditorReadyButton");
        Awaited = "the lobby";
        if (!PlayUntil([] {
                return !Engine::ScreenSearch::FindActive("Lobby").empty() &&
                       (FindTappable("BackButtonPhone") || FindTappable("BackButtonTablet"));
            }))
            return testing::AssertionFailure() << Story();
        return testing::AssertionSuccess();
    }

    /// The builder under test hosts a party through the launcher's screens, and waits in its lobby.
    testing::AssertionResult HostsALobby() {
        Awaited = "the launcher";
        if (!PlayUntil([] { return FindTappable("HostCardButton") != nullptr; }))
            return testing::AssertionFailure() << Story();
        Tap("HostCardButton");
        for (const char* next : {"ReadyButton", "ConfirmButton", "AvatarEditorReadyButton"}) {
            Awaited = next;
            if (!PlayUntil([&] { return FindTappable(next) != nullptr; }))
                return testing::AssertionFailure() << Story();
            Tap(next);
        }
        Awaited = "the lobby";
        if (!PlayUntil([] { return !Engine::ScreenSearch::FindActive("StartButton").empty(); }))
            return testing::AssertionFailure() << Story();
        return testing::AssertionSuccess();
    }
};

// The device's back key on a keyboard: on the hub and on a step it asks whether to leave the party, as the hub's back
// button does, and a second press closes the question; the arrow, Return, Space and D build on as Next does.
TEST_F(CoBuildingPartyScreens, TheKeysBuildOnAndTheBackKeyAsksToLeaveAndClosesTheQuestion) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    // Nothing that the other builds is handed over meanwhile.
    Others[0]->Holds = true;
    Awaited = "the hub";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    for (const char* screen : {"hub", "step"}) {
        SCOPED_TRACE(screen);
        if (std::string(screen) == "step") {
            Tap("BuildButton");
            Awaited = "the step";
            ASSERT_TRUE(PlayUntil([] { return FindTappable("NextButton") != nullptr; })) << Story();
        }
        PressKey(KeyCode::Escape);
        Awaited = "the question whether to leave";
        ASSERT_TRUE(PlayUntil([&] { return Popup() == "QuitSembraPopup"; }, 10s)) << Story();
        ASSERT_TRUE(PlayUntil([] { return FindTappable("Close") != nullptr; }, 10s)) << Story();
        Look(std::string(screen) + "-back-key");
        PressKey(KeyCode::Escape);
        Awaited = "the question to close";
        EXPECT_TRUE(PlayUntil([&] { return Popup().empty(); }, 10s)) << Story();
        EXPECT_TRUE(Experience->IsInBuildingExperience()) << "the builder left the party";
        Look(std::string(screen) + "-back-key-again");
    }
    for (const KeyCode key : {KeyCode::RightArrow, KeyCode::Return, KeyCode::Space, KeyCode::D}) {
        SCOPED_TRACE(static_cast<int>(key));
        const std::string before = StepId();
        Awaited = "the key to build on from " + before;
        EXPECT_TRUE(PressUntil(key, [&] { return StepId() != before; })) << Story();
    }
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// What a child opens over the hub or a step closes with the back key, as with its own close or back button, and the
// press goes no further: it does not also ask whether to leave the party.
TEST_F(CoBuildingPartyScreens, TheBackKeyClosesTheSettingsThePartsListAndTheTroubleshooterAndGoesNoFurther) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    // Nothing that the other builds comes over the hub meanwhile.
    Others[0]->Holds = true;
    Awaited = "the hub";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    const struct {
        const char* Opener;
        const char* Shown;
        const char* Beneath;
    } layers[] = {
        {"SettingsButton", "MusicButton", "BuildButton"},
        {"ElementListButton", "Support", "BuildButton"},
        {WRENCH, CLOSE_TROUBLESHOOTER, "NextButton"},
    };
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.Opener);
        if (std::string(layer.Beneath) == "NextButton") {
            Others[0]->Holds = false;
            Tap("BuildButton");
            ASSERT_TRUE(BuildToTheWrench());
        }
        Tap(layer.Opener);
        Awaited = std::string("what ") + layer.Opener + " opens";
        ASSERT_TRUE(PlayUntil([&] { return FindTappable(layer.Shown) != nullptr; }, 20s)) << Story();
        Look(std::string(layer.Opener) + "-open");
        PressKey(KeyCode::Escape);
        Awaited = std::string("what ") + layer.Opener + " opened to close";
        EXPECT_TRUE(PlayUntil([&] { return !FindTappable(layer.Shown) && FindTappable(layer.Beneath); }, 10s))
            << Story();
        Look(std::string(layer.Opener) + "-back-key");
        EXPECT_FALSE(Contains(Popups, std::string("QuitSembraPopup"))) << "the press also asked to leave";
    }
    EXPECT_TRUE(Experience->IsInBuildingExperience()) << "the builder left the party";
}

// The troubleshooter's strip stepped back to an earlier step, perhaps another builder's, and then closed with its
// close button or with the back key: the step view comes back on the live step, with its wrench.
TEST_F(CoBuildingPartyScreens, TheTroubleshooterClosesOnTheLiveStepAndTheWrenchComesBack) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    Awaited = "the hub";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    Tap("BuildButton");
    ASSERT_TRUE(BuildToTheWrench());
    // The live step stays in hand, and nothing is handed over meanwhile.
    Others[0]->Holds = true;
    const std::string live = StepId();
    const std::string shown = ShownStepId();
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "the back key" : "the close button");
        Awaited = "the wrench";
        ASSERT_TRUE(PlayUntil([] { return FindTappable(WRENCH) != nullptr; }, 20s)) << Story();
        Tap(WRENCH);
        Awaited = "the troubleshooter";
        ASSERT_TRUE(PlayUntil([] { return FindTappable(CLOSE_TROUBLESHOOTER) != nullptr; }, 20s)) << Story();
        for (int press = 0; press < 2; ++press) {
            const std::string before = ShownStepId();
            PressKey(KeyCode::LeftArrow);
            Awaited = "the strip to step back from " + before;
            ASSERT_TRUE(PlayUntil([&] { return ShownStepId() != before; }, 10s)) << Story();
        }
        Look("troubleshooter-stepped-back");
        if (byKey)
            PressKey(KeyCode::Escape);
        else
            Tap(CLOSE_TROUBLESHOOTER);
        Awaited = "the step view";
        ASSERT_TRUE(PlayUntil([] { return FindTappable("NextButton") != nullptr; }, 20s)) << Story();
        // The top panel comes back with the step view, the wrench in it: it slides in from beside the screen, where no
        // finger reaches it, and may stand there a while as the view changes step.
        Awaited = "the wrench back on the step";
        EXPECT_TRUE(PlayUntil([] { return FindTappable(WRENCH) != nullptr; }, 20s)) << "the wrench is gone" << Story();
        // Until the view and its cameras have stood on one step, with or without its wrench where it stays, once the
        // strip has gone.
        const auto stepView = [&] {
            const Engine::SceneObject* wrench = FindTappable(WRENCH);
            return std::tuple{ShownStepId(), wrench ? std::optional(ScreenRectOf(wrench)) : std::nullopt,
                              CameraPoses()};
        };
        ASSERT_TRUE(ComesToRest(stepView, "the step view"));
        Look(std::string("troubleshooter-closed-by-") + (byKey ? "key" : "button"));
        EXPECT_EQ(ShownStepId(), shown) << "the step view stayed on the strip's step";
        EXPECT_NE(FindTappable(WRENCH), nullptr) << "the wrench is gone";
        EXPECT_EQ(StepId(), live);
    }
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// The server asks for the builder's finished sub-build while "No steps are free right now" is up, which the child
// leaves: the hand-over takes the popup's place. Held behind it, the giver would never see it, for the taker confirms
// it soon and so takes it away.
TEST_F(CoBuildingPartyScreens, AHandOverThatComesWhileNoStepIsFreeTakesThePopupsPlace) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const auto handOverShows = [] {
        return std::ranges::any_of(Engine::FindComponents<HandoverPresentation>(),
                                   [](const HandoverPresentation* screen) { return screen->IsPictureShown(); });
    };
    struct Seen {
        bool PopupUp = false;
        bool AskedOverThePopup = false;
    };
    const auto seen = std::make_shared<Seen>();
    Connection().HandoverQueueHandler().OnHandoverAdded +=
        [seen](const auto&) { seen->AskedOverThePopup = seen->AskedOverThePopup || seen->PopupUp; };
    bool shown = false;
    EachFrame = [&] {
        seen->PopupUp = Popup() == "StartNoMoreStepsPopup";
        AnswersPopups = !seen->PopupUp;
        shown = shown || (seen->AskedOverThePopup && handOverShows());
    };
    ASSERT_TRUE(FinishModel([&] { return seen->AskedOverThePopup; })) << "no hand-over came over the popup";
    Awaited = "the hand-over";
    EXPECT_TRUE(PlayUntil([&] { return shown; }, 30s)) << Story();
    Look("handover-over-no-steps");
    // The giver's card covers what of the hub it stands over whole, or leaves it whole: the build button's words cut
    // to "or a step", and half a row of builders, read as a hub that is broken.
    const std::vector<Engine::SceneObject*> card = Engine::ScreenSearch::FindActive("ModalBackground");
    ASSERT_EQ(card.size(), 1u);
    const Engine::Rect panel = ScreenRectOf(card.front());
    for (const char* part :
         {"BackButton", "ElementListButton", "SettingsButton", "BuildButton", "Builder0", "Builder1"}) {
        const std::vector<Engine::SceneObject*> found = Engine::ScreenSearch::FindActive(part);
        ASSERT_EQ(found.size(), 1u) << part;
        const Engine::Rect place = ScreenRectOf(found.front());
        const bool under = place.XMin() >= panel.XMin() && place.XMax() <= panel.XMax() &&
                           place.YMin() >= panel.YMin() && place.YMax() <= panel.YMax();
        EXPECT_TRUE(under || !panel.Overlaps(place)) << part << " at " << place << " is cut by the card at " << panel;
    }
    EXPECT_TRUE(PlayUntil([&] { return Popup().empty(); }, 10s)) << Story();
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// How strongly the words of the object and its parts are drawn; 0 when it draws none.
float WordsOpacity(const Engine::SceneObject* object) {
    float strongest = 0;
    for (const Engine::Text* text : object->GetComponentsInChildren<Engine::Text>()) {
        const std::optional<Engine::ScreenSearch::Drawn> drawn = Engine::ScreenSearch::LookAt(text, false);
        if (drawn && text->GetSceneObject()->ActiveInHierarchy()) strongest = std::max(strongest, drawn->Opacity);
    }
    return strongest;
}

/// Where the button stands and how strongly its words are drawn, for a wait until it has come in.
std::function<std::optional<std::pair<Engine::Rect, float>>()> ButtonAsDrawn(const std::string& button) {
    return [button]() -> std::optional<std::pair<Engine::Rect, float>> {
        const std::vector<Engine::SceneObject*> found = Engine::ScreenSearch::FindActive(button);
        if (found.size() != 1) return std::nullopt;
        return std::pair{ScreenRectOf(found.front()), WordsOpacity(found.front())};
    };
}

// The link is lost while a hand-over is up, and stays away long enough for "Back to your party?": the popup has the
// screen to itself, with nothing of the hand-over's card drawn under it, and once the builder is back the card is
// there again to be confirmed. The card stood under the popup, its "Done" beside the popup's own buttons.
TEST_F(CoBuildingPartyScreens, APopupForALostLinkStandsAloneAndTheHandOverComesBackAfterIt) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    OtherBuilder& other = *Others[0];
    // The taker holds on to what it is handed, so that the hand-over stays up.
    Connection().HandoverQueueHandler().OnHandoverAdded += [&other](const auto&) { other.Holds = true; };
    const auto handOverShows = [] {
        return std::ranges::any_of(Engine::FindComponents<HandoverPresentation>(),
                                   [](const HandoverPresentation* screen) { return screen->IsPictureShown(); });
    };
    bool looked = false;
    EachFrame = [&] { AnswersPopups = looked || Popup() != "ReconnectPopup"; };
    ASSERT_TRUE(FinishModel(handOverShows)) << "no hand-over came";
    Look("handover-before-the-link-is-lost");

    // The device's own tries are turned away meanwhile.
    Server->Inject({.InstallId = InstallId(), .What = Samples::LinkFault::Kind::Cut, .After = 0s, .Lasts = 23s});
    Awaited = "the offer to rejoin";
    ASSERT_TRUE(PlayUntil([] { return IsDrawnWhole("ReconnectPopup"); }, 40s)) << Story();
    Look("handover-under-the-offer-to-rejoin");
    for (const char* part : {"ModalBackground", "LeftCircle", "RightCircle"}) {
        for (const Engine::SceneObject* shown : Engine::ScreenSearch::FindActive(part)) {
            const std::optional<Engine::ScreenSearch::Drawn> drawn = Engine::ScreenSearch::LookAt(shown, true);
            EXPECT_TRUE(!drawn || drawn->Seen == 0) << part << " of the hand-over shows under the popup";
        }
    }
    EXPECT_EQ(FindTappable("ConfirmButton"), nullptr) << "a touch reaches the hand-over under the popup";

    looked = true;
    Awaited = "the hand-over again, once back in the party";
    EXPECT_TRUE(PlayUntil(
        [&] {
            const std::vector<Engine::SceneObject*> button = Engine::ScreenSearch::FindActive("ConfirmButton");
            return Connection().IsInSession() && button.size() == 1 && FindTappable("ConfirmButton") &&
                   WordsOpacity(button.front()) >= 0.99f;
        },
        60s))
        << Story();
    Look("handover-after-the-link-came-back");
    EXPECT_TRUE(Popup().empty());
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// On the giver's card the sub-build's picture goes from the giver to the taker between the two builders, as on the
// taker's card: it rests over the arrow between them, and flies no further than the taker's edge that faces it. It
// flew across the taker's face to its far edge, half off its circle, and was seen there as the card was looked at.
TEST_F(CoBuildingPartyScreens, TheGiversPictureStaysBetweenTheBuildersAndRestsOverTheArrow) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    OtherBuilder& other = *Others[0];
    // The taker holds on to what it is handed, so that the giver's card stays up for whole rounds of its picture.
    Connection().HandoverQueueHandler().OnHandoverAdded += [&other](const auto&) { other.Holds = true; };
    const auto cardInFront = []() -> HandoverPresentation* {
        for (HandoverPresentation* screen : Engine::FindComponents<HandoverPresentation>())
            if (screen->IsShowing() && screen->IsPictureShown()) return screen;
        return nullptr;
    };
    ASSERT_TRUE(FinishModel([&] { return cardInFront() != nullptr; })) << "no hand-over came";
    HandoverPresentation* card = cardInFront();
    ASSERT_TRUE(card->IsPassHandover());

    struct Frame {
        Engine::Rect Picture, Giver, Taker, Arrow;
    };
    const auto drawn = [card] {
        const std::vector<Engine::SceneObject*> arrow = Engine::ScreenSearch::FindActive("MiddleArrow");
        return Frame{ScreenRectOf(card->PictureRect()), ScreenRectOf(card->LeftUser()), ScreenRectOf(card->RightUser()),
                     arrow.size() == 1 ? ScreenRectOf(arrow.front()) : Engine::Rect{}};
    };
    // Two rounds from one arrival over the arrow to the next: the picture goes on to the taker and comes back.
    std::vector<Frame> shown;
    std::optional<Engine::Rect> previous;
    int arrivals = 0;
    bool wasHidden = false;
    Awaited = "two rounds of the giver's picture";
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (!card->IsShowing()) return true;
            if (!card->IsPictureShown()) {
                wasHidden = true;
                previous.reset();
                return false;
            }
            const Frame frame = drawn();
            shown.push_back(frame);
            // At rest: larger than the arrow, and where it stood the frame before.
            const bool rests = previous && *previous == frame.Picture && frame.Picture.width > frame.Arrow.width;
            previous = frame.Picture;
            if (wasHidden && rests) {
                wasHidden = false;
                ++arrivals;
            }
            return arrivals >= 2;
        },
        60s))
        << Story();
    ASSERT_TRUE(card->IsShowing()) << "the card went before its picture came back";

    int restingFrames = 0;
    for (std::size_t index = 1; index < shown.size(); ++index) {
        const Frame& frame = shown[index];
        const Engine::Vector2 middle = frame.Picture.Center();
        // Never past the middle of either builder, as it flies and as it rests.
        EXPECT_GE(middle.x, frame.Giver.Center().x - 0.5f)
            << "the picture at " << frame.Picture << " is beyond the giver at " << frame.Giver;
        EXPECT_LE(middle.x, frame.Taker.Center().x + 0.5f)
            << "the picture at " << frame.Picture << " is beyond the taker at " << frame.Taker;
        if (!(shown[index - 1].Picture == frame.Picture) || frame.Picture.width <= frame.Arrow.width) continue;
        ++restingFrames;
        // At rest it stands over the arrow, in the gap between the builders.
        EXPECT_NEAR(middle.x, frame.Arrow.Center().x, 1)
            << "the picture rests at " << frame.Picture << ", the arrow is at " << frame.Arrow;
        EXPECT_NEAR(middle.y, frame.Arrow.Center().y, 1)
            << "the picture rests at " << frame.Picture << ", the arrow is at " << frame.Arrow;
        EXPECT_GT(middle.x, frame.Giver.XMax());
        EXPECT_LT(middle.x, frame.Taker.XMin());
    }
    EXPECT_GT(restingFrames, 0) << "the picture never came to rest";
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// As the contrast between words and their ground is measured: the relative luminance of an sRGB colour.
double Luminance(Engine::Color32 pixel) {
    const auto linear = [](std::uint8_t channel) {
        const double value = channel / 255.0;
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(pixel.r) + 0.7152 * linear(pixel.g) + 0.0722 * linear(pixel.b);
}

// While the server has no step for the builder, the hub's build button waits in its disabled look and says so: its
// words are there to be read by a child who taps it and sees nothing happen, and were pale on pale.
TEST_F(CoBuildingPartyScreens, TheWaitingBuildButtonsWordsCanBeRead) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const auto caption = [] {
        const auto found = Engine::ScreenSearch::FindActive("BuildButton/State/Content/Text");
        return found.empty() ? nullptr : found.front()->GetComponent<Engine::Text>();
    };
    // With no hand-over or popup over it.
    const auto waits = [&] {
        const Engine::Text* words = caption();
        return words && words->GetText() == "Wait for a step" && Popup().empty() &&
               std::ranges::none_of(Engine::FindComponents<HandoverPresentation>(),
                                    [](const HandoverPresentation* screen) { return screen->IsShowing(); });
    };
    Awaited = "the build button to wait";
    ASSERT_TRUE(FinishModel(waits)) << Story();
    // The others hold their steps, so that the hub stays as it is while it is looked at.
    for (const auto& other : Others) other->Holds = true;
    ASSERT_TRUE(ComesToRest(ButtonAsDrawn("BuildButton"), "the build button"));
    ASSERT_TRUE(waits()) << Story();
    Look("waiting-build-button");

    const Engine::Bitmap screen = Engine::Display::Capture();
    const Engine::Rect place = ScreenRectOf(caption());
    double ink = 1;
    double ground = 0;
    for (int x = int(place.XMin()); x < int(place.XMax()); ++x) {
        for (int y = int(place.YMin()); y < int(place.YMax()); ++y) {
            ink = std::min(ink, Luminance(screen.At(x, y)));
            ground = std::max(ground, Luminance(screen.At(x, y)));
        }
    }
    // What is asked of text that must be read; a child's first words need it no less.
    EXPECT_GE((ground + 0.05) / (ink + 0.05), 4.5) << "the words at " << place;
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// Two presses of the back key in a row on the hub's parts list: the first closes the list, and the second asks
// whether to leave the party, as the hub's back button does. Nothing that is closing holds on to the second.
TEST_F(CoBuildingPartyScreens, TwoBackKeysCloseThePartsListAndAskToLeave) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    Others[0]->Holds = true;
    AnswersPopups = false;
    Awaited = "the hub";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    Tap("ElementListButton");
    Awaited = "the parts list";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("Support") != nullptr; }, 20s)) << Story();
    PressKey(KeyCode::Escape);
    PressKey(KeyCode::Escape);
    Awaited = "the question whether to leave";
    EXPECT_TRUE(PlayUntil([&] { return Popup() == "QuitSembraPopup" && FindTappable("Close"); }, 10s)) << Story();
    EXPECT_TRUE(Engine::ScreenSearch::FindActive("Support").empty()) << "the parts list stayed";
    Look("parts-list-two-back-keys");
    PressKey(KeyCode::Escape);
    EXPECT_TRUE(PlayUntil([&] { return Popup().empty() && FindTappable("BuildButton"); }, 10s)) << Story();
    EXPECT_TRUE(Experience->IsInBuildingExperience()) << "the builder left the party";
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// At the end of the build, in the group photo's editor: while the photo waits to be saved the back key leads back to
// the stickers, as the back button does, and there it closes the editor, as its close button does.
TEST_F(CoBuildingPartyScreens, TheBackKeyLeadsBackFromSavingThePhotoAndThenClosesTheEditor) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishModel()) << Story();
    ASSERT_TRUE(OpensThePhotoEditor("Done"));
    Tap("Done");
    Awaited = "the photo to wait to be saved";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("Save") && FindTappable("Back"); }, 20s)) << Story();
    PressKey(KeyCode::Escape);
    Awaited = "the stickers again";
    EXPECT_TRUE(PlayUntil([] { return FindTappable("Done") && !FindTappable("Save"); }, 20s)) << Story();
    Look("photo-editor-back-key");
    ASSERT_NE(FindTappable("Close"), nullptr) << Story();
    PressKey(KeyCode::Escape);
    Awaited = "the model menu";
    EXPECT_TRUE(PlayUntil([&] { return FindTappable(PHOTO_CARD) && !FindTappable("Done"); }, 20s)) << Story();
    Look("photo-editor-closed-by-key");
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// The builder under test on a phone or, as its parameter says, on a tablet.
struct CoBuildingPartyPhoto : EnvironmentVariable, CoBuildingPartyScreens, testing::WithParamInterface<bool> {
    CoBuildingPartyPhoto() : EnvironmentVariable("QUDA_DEVICE", GetParam() ? "tablet" : "phone") {}
};

// In the group photo's editor, the notice that a quick save has kept the photo comes down clear of the sticker tray:
// it once covered the tray's top row.
TEST_P(CoBuildingPartyPhoto, TheNoticeThatThePhotoIsSavedLeavesTheStickersInSight) {
    const std::string device = GetParam() ? "tablet" : "phone";
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishModel()) << Story();
    ASSERT_TRUE(OpensThePhotoEditor("QuickSave"));
    Tap("QuickSave");
    Awaited = "the notice to come down";
    const auto* notice = Engine::FindComponents<SnackbarPresentation>().at(0);
    ASSERT_TRUE(PlayUntil(
        [&] { return notice->IsMessageShowing() && notice->Bar()->AnchoredPosition().y == notice->endY; }, 20s))
        << Story();
    Look("photo-saved-notice-" + device);
    const Engine::Rect bar = ScreenRectOf(notice->Bar());
    const std::vector<Engine::SceneObject*> stickers = Engine::ScreenSearch::FindActive("Tray/Grid/Sticker(Clone)");
    ASSERT_FALSE(stickers.empty());
    for (const Engine::SceneObject* sticker : stickers)
        EXPECT_FALSE(bar.Overlaps(ScreenRectOf(sticker)))
            << device << ": the notice " << bar << " covers a sticker at " << ScreenRectOf(sticker);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(PhoneAndTablet, CoBuildingPartyPhoto, testing::Bool());

/// The party builds the funfair, whose hub stands its model in surroundings of its own, and draws its 3D view as a
/// device does.
struct CoBuildingPartyDrawn : CoBuildingPartyScreens {
    CoBuildingPartyDrawn() : CoBuildingPartyScreens({.Product = Sku::FUNFAIR, .DrawsTheModel = true}) {}

    /// The backdrop at the middle of the top edge, clear of the buttons and the model.
    static Engine::Color32 Backdrop() { return PixelAtFraction(Engine::Display::Capture(), 0.5f, 0.02f); }
};

// The hub stands in one backdrop, whichever way the builder comes to it: on its first visit after loading, when the
// server has no step for the builder, and back from the parts list.
TEST_F(CoBuildingPartyDrawn, TheHubKeepsOneBackdropOnEveryVisit) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    Awaited = "the hub";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    ASSERT_TRUE(BackdropComesToRest(Backdrop));
    const Engine::Color32 first = Backdrop();
    Look("hub-first-visit");
    const auto waits = [&] {
        const std::vector<Engine::SceneObject*> words =
            Engine::ScreenSearch::FindActive("BuildButton/State/Content/Text");
        return words.size() == 1 && words[0]->GetComponent<Engine::Text>()->GetText() == "Wait for a step" &&
               Popup().empty() &&
               std::ranges::none_of(Engine::FindComponents<HandoverPresentation>(),
                                    [](const HandoverPresentation* screen) { return screen->IsShowing(); });
    };
    Tap("BuildButton");
    Awaited = "the step";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("NextButton") != nullptr; })) << Story();
    Awaited = "the hub, without a step";
    ASSERT_TRUE(FinishModel(waits)) << Story();
    for (const auto& other : Others) other->Holds = true;
    AnswersPopups = false;
    ASSERT_TRUE(BackdropComesToRest(Backdrop));
    Look("hub-without-a-step");
    EXPECT_TRUE(AreClose(Backdrop(), first, 12)) << "the hub without a step stands in another backdrop";
    Tap("ElementListButton");
    Awaited = "the parts list";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("Support") != nullptr; }, 20s)) << Story();
    PressKey(KeyCode::Escape);
    Awaited = "the hub again";
    ASSERT_TRUE(PlayUntil([] { return !FindTappable("Support") && FindTappable("ElementListButton"); }, 10s))
        << Story();
    ASSERT_TRUE(BackdropComesToRest(Backdrop));
    Look("hub-after-the-parts-list");
    EXPECT_TRUE(AreClose(Backdrop(), first, 12)) << "the hub after the parts list stands in another backdrop";
}

// The finished model's hub, once its model menu is closed: the back key asks whether to leave the party, as it does
// on the hub's home, in the words of a finished model, and a second press closes the question; the parts list, opened
// and closed again, leaves the backdrop as it was, every time.
TEST_F(CoBuildingPartyScreens, TheFinishedHubKeepsItsBackdropPastThePartsListAndTheBackKeyAsksToLeave) {
    const auto backdrop = [] { return PixelAtFraction(Engine::Display::Capture(), 0.5f, 0.98f); };
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishModel()) << Story();
    AnswersPopups = false;
    Awaited = "the photo card";
    ASSERT_TRUE(PlayUntil([&] { return FindTappable(PHOTO_CARD) && Popup().empty(); }, 90s)) << Story();
    PressKey(KeyCode::Escape);
    Awaited = "the model menu to close";
    ASSERT_TRUE(PlayUntil([&] { return !FindTappable(PHOTO_CARD) && FindTappable("ElementListButton"); }, 10s))
        << Story();
    ASSERT_TRUE(BackdropComesToRest(backdrop));
    const Engine::Color32 first = backdrop();
    Look("finished-hub");
    for (int visit = 1; visit <= 2; ++visit) {
        SCOPED_TRACE("after the parts list's visit " + std::to_string(visit));
        Tap("ElementListButton");
        Awaited = "the parts list";
        ASSERT_TRUE(PlayUntil([] { return FindTappable("Support") != nullptr; }, 20s)) << Story();
        PressKey(KeyCode::Escape);
        Awaited = "the finished hub again";
        ASSERT_TRUE(PlayUntil([] { return !FindTappable("Support") && FindTappable("ElementListButton"); }, 10s))
            << Story();
        ASSERT_TRUE(BackdropComesToRest(backdrop));
        EXPECT_TRUE(AreClose(backdrop(), first)) << "the backdrop changed with the parts list";
        Look("finished-hub-after-parts-list-" + std::to_string(visit));
        // Nobody builds a finished model: the question does not say that the others can go on building.
        EXPECT_TRUE(AsksToLeaveSaying("Your party has finished its model.", "ElementListButton",
                                      visit == 1 ? "finished-hub-leave" : ""));
        EXPECT_TRUE(Experience->IsInBuildingExperience()) << "the builder left the party";
    }
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// On the launcher a second press of the back key closes the question that the first opened, and leaves the builder
// where it was.
TEST_F(CoBuildingPartyScreens, OnTheLauncherASecondBackKeyClosesTheQuestionToLeave) {
    Tap("HostCardButton");
    Awaited = "the pre-lobby";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("ReadyButton") != nullptr; })) << Story();
    PressKey(KeyCode::Escape);
    Awaited = "the question whether to leave";
    ASSERT_TRUE(PlayUntil([&] { return Popup() == "QuitSembraPopup"; }, 10s)) << Story();
    ASSERT_TRUE(PlayUntil([] { return FindTappable("Close") != nullptr; }, 10s)) << Story();
    Look("launcher-back-key");
    PressKey(KeyCode::Escape);
    Awaited = "the question to close";
    EXPECT_TRUE(PlayUntil([&] { return Popup().empty() && FindTappable("ReadyButton"); }, 10s)) << Story();
    Look("launcher-back-key-again");
    EXPECT_EQ(Popups, std::vector<std::string>{"QuitSembraPopup"}) << "the question came again";
    EXPECT_TRUE(Connection().IsConnected());
}

// A host alone in the pre-lobby who asks to leave is not told that the others can go on building: nobody else is
// there. Once another builder has joined, the question says so.
TEST_F(CoBuildingPartyScreens, TheQuestionToLeaveThePreLobbySpeaksOfTheOthersOnlyOnceThereAreSome) {
    const auto askedWith = [&](const std::string& words) { return AsksToLeaveSaying(words, "ReadyButton"); };
    Tap("HostCardButton");
    Awaited = "the pre-lobby";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("ReadyButton") != nullptr; })) << Story();
    Look("pre-lobby-alone");
    EXPECT_TRUE(askedWith("Nobody else is in your party yet. You can host a new one at any time."));

    Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-other-1"));
    Others.front()->Join(Connection().Session()->Id);
    Awaited = "the other builder in the party";
    ASSERT_TRUE(PlayUntil([&] { return Connection().Session()->Builders().size() == 2; })) << Story();
    EXPECT_TRUE(askedWith("The others can go on building without you."));
    EXPECT_TRUE(Connection().IsConnected());
}

// On the hub, once the other builder has left, the question whether to leave no longer says that the others can go
// on building: nobody else is there.
TEST_F(CoBuildingPartyScreens, TheQuestionToLeaveTheHubSpeaksOfTheOthersOnlyWhileThereAreSome) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    Others[0]->Holds = true;
    AnswersPopups = false;
    Awaited = "the hub";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    EXPECT_TRUE(AsksToLeaveSaying("The others can go on building without you.", "BuildButton"));
    Others[0]->Manager->ActionsHandler().SendLeaveSession().Forget();
    Awaited = "the other to leave";
    ASSERT_TRUE(PlayUntil([&] {
        return Contains(Heard, "builderleftsession") && !LeavingParty::HasOthers(*Connection().Session());
    })) << Story();
    EXPECT_TRUE(AsksToLeaveSaying("Nobody else is in your party right now.", "BuildButton", "hub-leave-alone"));
    EXPECT_TRUE(Experience->IsInBuildingExperience()) << "the builder left the party";
}

/// The question's words in one language: while another builder is there, and while the others are away or gone.
struct QuestionWords {
    const char* Locale;
    const char* Others;
    const char* NobodyNow;
};

struct CoBuildingQuestionToLeave : CoBuildingPartyScreens, testing::WithParamInterface<QuestionWords> {
    CoBuildingQuestionToLeave() : CoBuildingPartyScreens(PartyOptions{.Locale = GetParam().Locale}) {}
};

// A guest joins by the code a lobby whose host's app has closed meanwhile: the host keeps its seat, but the question
// whether to leave does not say that the others can go on building, since nobody else is there. Once the host is
// back, it does.
TEST_P(CoBuildingQuestionToLeave, InTheLobbySpeaksOfTheOthersOnlyWhileOneIsThere) {
    const QuestionWords& words = GetParam();
    ASSERT_TRUE(JoinAsGuest([&] {
        Server->LinkOf(Others[0]->InstallId)->Cut();
        Others.clear();
    }));
    ASSERT_EQ(Connection().Session()->Builders().size(), 2u) << "the host gave up its seat";
    const char* back = FindTappable("BackButtonPhone") ? "BackButtonPhone" : "BackButtonTablet";
    EXPECT_TRUE(AsksToLeaveSaying(words.NobodyNow, back, std::string("lobby-leave-host-away-") + words.Locale));

    Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-host"));
    Others[0]->Join(Connection().Session()->Id);
    Awaited = "the host to come back";
    ASSERT_TRUE(PlayUntil([&] { return LeavingParty::HasOthers(*Connection().Session()); })) << Story();
    EXPECT_TRUE(AsksToLeaveSaying(words.Others, back));
    EXPECT_TRUE(Connection().IsConnected());
}

// The other builder's app closes in the middle of the build, and then the builder's own link is lost. The builder
// closes the offer to rejoin: the question whether to leave that follows does not say that the others can go on
// building, since the other is away.
TEST_P(CoBuildingQuestionToLeave, AfterALostLinkSpeaksOfTheOthersOnlyWhileOneIsThere) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    AnswersPopups = false;
    Server->LinkOf(Others[0]->InstallId)->Cut();
    Others.clear();
    Awaited = "the other to be away";
    ASSERT_TRUE(PlayUntil([&] {
        return Contains(Heard, "builderleftsession") && !LeavingParty::HasOthers(*Connection().Session());
    })) << Story();
    // The device's own tries are turned away meanwhile.
    Server->Inject({.InstallId = InstallId(), .What = Samples::LinkFault::Kind::Cut, .After = 0s, .Lasts = 60s});
    Awaited = "the offer to rejoin";
    ASSERT_TRUE(PlayUntil([] { return IsDrawnWhole("ReconnectPopup"); }, 40s)) << Story();
    Tap("Close");
    Awaited = "the question whether to leave";
    ASSERT_TRUE(PlayUntil([] { return IsDrawnWhole("QuitSembraPopup"); }, 10s)) << Story();
    Look(std::string("lost-link-leave-alone-") + GetParam().Locale);
    EXPECT_EQ(WordsOfTheQuestion(), GetParam().NobodyNow);
    EXPECT_TRUE(Experience->IsInBuildingExperience()) << "the builder left the party";
}

INSTANTIATE_TEST_SUITE_P(, CoBuildingQuestionToLeave,
                         testing::Values(QuestionWords{"en-us", "The others can go on building without you.",
                                                       "Nobody else is in your party right now."},
                                         QuestionWords{"de-de", "Die anderen können ohne dich weiterbauen.",
                                                       "Gerade ist niemand sonst in deiner Party."}),
                         [](const testing::TestParamInfo<QuestionWords>& info) {
                             return std::string(info.param.Locale).substr(0, 2);
                         });

// The hub opened from a step through the avatar has a build button without words; when the wait for a step ends there,
// the popup says "Tap Keep building to build it", and the button says it.
TEST_F(CoBuildingPartyScreens, TheBuildButtonSaysWhatThePopupThatAStepIsFreeNamesAfterTheAvatarOpenedTheHub) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    // The other holds on to its first sub-build, which a later one mounts: the builder under test runs out of steps
    // until it is finished.
    Others[0]->Holds = true;
    Tap("BuildButton");
    Awaited = "the step";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("NextButton") != nullptr; })) << Story();
    Tap("AvatarBubble(Clone)");
    Awaited = "the hub, through the avatar";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    Tap("BuildButton");
    ASSERT_TRUE(PlayUntil([] { return FindTappable("NextButton") != nullptr; })) << Story();
    ASSERT_TRUE(FinishModel([&] { return Connection().HasNoMoreSteps(); })) << Story();
    Awaited = "the hub's wait";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Popups, std::string("StartNoMoreStepsPopup")) && Popup().empty(); }))
        << Story();
    Others[0]->Holds = false;
    Awaited = "a step to be free";
    ASSERT_TRUE(PlayUntil([&] { return Popup() == "CloseNoMoreStepsPopup"; }, 5min)) << Story();
    EXPECT_EQ(ShownTextOf(Engine::ScreenSearch::FindActive("BuildButton").at(0)), "Keep building");
    Look("hub-step-is-free");
}

// A builder who closes the app keeps its seat in the party, and the hand-over screen shows it away: the hub's row
// shows it so too, with the moon, also after the hub has come back, and as itself again once it is back.
TEST_F(CoBuildingPartyScreens, TheHubsRowShowsABuilderWhoLeftAwayUntilItComesBack) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    Awaited = "the hub's row";
    // The row names each bubble for its builder's place in the party; the other's is the second.
    const auto bubble = [] { return Engine::ScreenSearch::FindActive("Builder1"); };
    const auto isAway = [&] {
        const auto found = bubble();
        const Engine::Transform* moon =
            found.size() == 1 ? found[0]->GetTransform()->FindDescendant("OfflineBadge") : nullptr;
        return moon && moon->GetSceneObject()->ActiveInHierarchy();
    };
    ASSERT_TRUE(PlayUntil([&] { return bubble().size() == 1 && FindTappable("BuildButton"); })) << Story();
    EXPECT_FALSE(isAway());
    const std::string sessionId = Connection().Session()->Id;
    Others[0]->Manager->ActionsHandler().SendLeaveSession().Forget();
    Awaited = "the other to leave";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Heard, "builderleftsession"); })) << Story();
    EXPECT_TRUE(PlayUntil(isAway, 10s)) << "the builder who left is not shown away";
    Look("hub-row-away");
    // The hub comes again, from a step.
    Tap("BuildButton");
    ASSERT_TRUE(PlayUntil([] { return FindTappable("AvatarBubble(Clone)") != nullptr; })) << Story();
    Tap("AvatarBubble(Clone)");
    ASSERT_TRUE(PlayUntil([] { return FindTappable("BuildButton") != nullptr; })) << Story();
    EXPECT_TRUE(PlayUntil(isAway, 10s)) << "the hub's row dropped the builder who left";
    Look("hub-row-away-again");
    Others[0]->Join(sessionId);
    Awaited = "the other to come back";
    EXPECT_TRUE(PlayUntil([&] { return bubble().size() == 1 && !isAway(); }, 30s)) << Story();
    Look("hub-row-back");
}

// The tick ends a sub-build; the first step of the next one that the builder is given shows the arrow again.
TEST_F(CoBuildingPartyScreens, TheFirstStepOfTheNextSubBuildShowsTheArrowAndNotTheLastOnesTick) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const TimelineData& data = *Experience->SessionManager()->GetTimelineContext()->TimelineData;
    // Whether the step opens a sub-build of more than one step, whose first step thus ends nothing.
    const auto opensALongerSubBuild = [&](const std::string& id) {
        for (const Ref<ZemoraStep>& step : data.GetAllSteps())
            if (step && step->Id() == id && step->ParentSubBuild)
                return step->ParentSubBuild->Steps.size() > 1 && step->ParentSubBuild->Steps.front()->Id() == id;
        return false;
    };
    bool tickSeen = false;
    EachFrame = [&] { tickSeen = tickSeen || FindTappable("CompletionButton"); };
    Tap("BuildButton");
    for (int step = 0; step < 40 && !Connection().IsComplete(); ++step) {
        Awaited = "the step's Next or its tick";
        ASSERT_TRUE(PlayUntil([] { return FindTappable("NextButton") || FindTappable("CompletionButton"); }, 60s))
            << Story();
        const std::string id = StepId();
        if (tickSeen && opensALongerSubBuild(id)) {
            Look("next-sub-build-first-step");
            EXPECT_EQ(FindTappable("CompletionButton"), nullptr) << id << " opens its sub-build but shows the tick";
            EXPECT_NE(FindTappable("NextButton"), nullptr) << id;
            return;
        }
        Awaited = "the step after " + id;
        ASSERT_TRUE(PressUntil(KeyCode::Return, [&] { return StepId() != id; })) << Story();
    }
    FAIL() << "no sub-build after a tick came to the builder " << Story();
}

// The host closes its app in the lobby: the guest becomes host, gets the start button, and is told why.
TEST_F(CoBuildingPartyScreens, AGuestWhoBecomesHostInTheLobbyIsToldSo) {
    ASSERT_TRUE(JoinAsGuest());
    EXPECT_EQ(FindTappable("StartButton"), nullptr);
    Others[0]->Manager->ActionsHandler().SendLeaveSession().Forget();
    Awaited = "the word that the guest is host now";
    EXPECT_TRUE(PlayUntil([&] { return Popup() == "NewHostPopup"; }, 30s)) << Story();
    Look("lobby-new-host");
    EXPECT_TRUE(PlayUntil([] { return FindTappable("StartButton") != nullptr; }, 30s)) << Story();
    Look("lobby-new-host-answered");
    EXPECT_EQ(std::ranges::count(Popups, std::string("NewHostPopup")), 1);
}

/// The lobby's button waits in its disabled look until the build can start, and says what it waits for: its words
/// are there to be read by a child who taps it and sees nothing happen.
void ExpectTheWaitingButtonToBeRead(const std::string& button, const std::string& said) {
    const std::vector<Engine::SceneObject*> words = Engine::ScreenSearch::FindActive(button + "/State/Content/Text");
    ASSERT_EQ(words.size(), 1u) << button;
    EXPECT_EQ(words.front()->GetComponent<Engine::Text>()->GetText(), said);
    const Engine::Rect place = ScreenRectOf(words.front());
    // What is asked of text that must be read.
    EXPECT_GE(ContrastWithin(Engine::Display::Capture(), place), 4.5f) << button << "'s words at " << place;
}

TEST_F(CoBuildingPartyScreens, AHostAloneInTheLobbyReadsWhatTheStartButtonWaitsFor) {
    ASSERT_TRUE(HostsALobby());
    ASSERT_TRUE(ComesToRest(ButtonAsDrawn("StartButton"), "the start button"));
    Look("lobby-host-alone");
    ExpectTheWaitingButtonToBeRead("StartButton", "Waiting for builders");
}

TEST_F(CoBuildingPartyScreens, AGuestInTheLobbyReadsWhatTheWaitButtonWaitsFor) {
    ASSERT_TRUE(JoinAsGuest());
    ASSERT_TRUE(ComesToRest(ButtonAsDrawn("WaitButton"), "the wait button"));
    Look("lobby-guest");
    ExpectTheWaitingButtonToBeRead("WaitButton", "Waiting for the host");
}

// The host's link drops as a third builder comes into its lobby, and comes straight back into the party: the ring
// shows everyone whom the party holds once it is back, each of the same size inside the ring, as the lobby's count
// does. The newcomer was told only in the message that the drop lost, so the ring must follow the party that the
// rejoin brings.
TEST_F(CoBuildingPartyScreens, TheLobbysRingShowsWhoCameInWhileTheLinkWasLost) {
    ASSERT_TRUE(HostsALobby());
    for (const char* installId : {"install-other-1", "install-other-2"}) {
        if (Others.size() == 1) Server->Inject({InstallId(), "builderjoinedsession", Samples::LinkFault::Kind::Cut});
        Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), installId));
        Others.back()->Join(Connection().Session()->Id);
        Awaited = std::string("the lobby to hold ") + installId;
        const std::size_t count = Others.size() + 1;
        ASSERT_TRUE(PlayUntil(
            [&] { return Connection().IsConnected() && Connection().Session()->Builders().size() == count; }, 20s))
            << Story();
    }
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the link was never cut";
    // The bubbles' moves to their places end.
    const auto bubblesInTheRing = [&] {
        return Engine::Map(Connection().Session()->Builders(), [](const auto& builder) {
            return Engine::Map(Engine::ScreenSearch::FindActive("Builder" + std::to_string(builder->BuilderIndex)),
                               [](const Engine::SceneObject* bubble) { return ScreenRectOf(bubble); });
        });
    };
    ASSERT_TRUE(ComesToRest(bubblesInTheRing, "the ring's bubbles"));
    Look("lobby-back-after-lost-link");

    const std::vector<Engine::SceneObject*> rings = Engine::ScreenSearch::FindActive("AvatarLayout(Clone)");
    ASSERT_EQ(rings.size(), 1u);
    const Engine::Rect ring = ScreenRectOf(rings.front());
    std::vector<Engine::Rect> bubbles;
    for (const auto& builder : Connection().Session()->Builders()) {
        const std::string name = "Builder" + std::to_string(builder->BuilderIndex);
        const std::vector<Engine::SceneObject*> found = Engine::ScreenSearch::FindActive(name);
        ASSERT_EQ(found.size(), 1u) << name << " (" << builder->InstallId << ") is not in the ring\n" << Story();
        ASSERT_TRUE(found.front()->GetTransform()->IsChildOf(rings.front()->GetTransform())) << name;
        bubbles.push_back(ScreenRectOf(found.front()));
        const Engine::Vector2 middle = bubbles.back().Center();
        EXPECT_TRUE(middle.x >= ring.XMin() && middle.x <= ring.XMax() && middle.y >= ring.YMin() &&
                    middle.y <= ring.YMax())
            << name << " at " << bubbles.back() << " stands outside the ring at " << ring;
    }
    for (const Engine::Rect& bubble : bubbles) {
        EXPECT_NEAR(bubble.width, bubbles.front().width, 1) << bubble;
        EXPECT_NEAR(bubble.height, bubbles.front().height, 1) << bubble;
    }
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// A party of three builds the funfair, whose carousel mounts every other sub-build.
struct CoBuildingPartyOfThree : CoBuildingPartyScreens {
    CoBuildingPartyOfThree() : CoBuildingPartyScreens({.Product = Sku::FUNFAIR}) {}
};

// The builder under test builds the carousel: it is handed the two horses by two givers at once, one of whom waits in
// the row, and later sub-builds one after the other. Each card, once it has come to rest, shows its giver on the right
// circle, as large as the circle, with the giver's name beside it.
TEST_F(CoBuildingPartyOfThree, EachOfTwoGiversStandsOnTheCircleWithItsName) {
    ASSERT_TRUE(GatherAndStart(2)) << Story();
    // Whoever of the others is dealt a horse first holds on to it until the other is dealt the second, so that the
    // two come from two givers. The builder under test holds on to its first step until the others have built
    // everything else, so that the carousel, which waits for all of it, is dealt to it.
    const auto buildsAHorse = [](const OtherBuilder& other) {
        const std::shared_ptr<BuildStep> step = other.Manager->CurrentBuildStep;
        return step && step->MultiBuildIndex >= 0;
    };
    bool horsesApart = false;
    EachFrame = [&] {
        const auto horses = std::ranges::count_if(Others, [&](const auto& other) { return buildsAHorse(*other); });
        horsesApart = horsesApart || horses >= 2;
        for (const auto& other : Others) other->Holds = !horsesApart && horses == 1 && buildsAHorse(*other);
    };
    Awaited = "the others to build all but the carousel and the builder's own sub-build";
    ASSERT_TRUE(PlayUntil(
        [&] { return std::ranges::all_of(Others, [](const auto& other) { return other->Manager->HasNoMoreSteps(); }); },
        10min))
        << Story();
    ASSERT_TRUE(horsesApart) << "one builder built both horses";
    EachFrame = {};
    Tap("BuildButton");

    struct Card {
        std::string Name;
        bool NameShown = false;
        bool FromTheRow = false;
        float Face = 0;
        float Circle = 0;
    };
    std::vector<Card> cards;
    const auto screenInFront = []() -> HandoverPresentation* {
        for (HandoverPresentation* screen : Engine::FindComponents<HandoverPresentation>())
            if (screen->IsShowing() && !screen->IsAside()) return screen;
        return nullptr;
    };
    // Until the picture flies and the button takes a tap, the builders are still coming.
    const auto atRest = [&] {
        const HandoverPresentation* screen = screenInFront();
        return screen && screen->IsPictureFlying() && FindTappable("ConfirmButton");
    };
    const auto canGoOn = [] { return FindTappable("NextButton") || FindTappable("CompletionButton"); };
    for (int press = 0; press < 100 && !Connection().IsComplete(); ++press) {
        Awaited = "the next step or hand-over";
        ASSERT_TRUE(PlayUntil([&] { return canGoOn() || atRest() || Connection().IsComplete(); }, 60s)) << Story();
        if (const HandoverPresentation* screen = atRest() ? screenInFront() : nullptr) {
            const auto* giver = screen->RightUser()->GetSceneObject()->GetComponent<AvatarBubblePresentation>();
            ASSERT_NE(giver, nullptr);
            // The name fades in as the giver comes to rest.
            const auto nameShown = [giver] {
                return giver->IsNameBubbleVisible() && WordsOpacity(giver->NameBubbleRect()->GetSceneObject()) >= 0.99f;
            };
            PlayUntil(nameShown, 5s);
            Look("handover-" + std::to_string(cards.size()));
            cards.push_back({.Name = giver->NameBubbleText(),
                             .NameShown = nameShown(),
                             .FromTheRow = screen->RightUser()->Parent() != screen->RightUserParent(),
                             .Face = ScreenRectOf(giver->Circle()).width,
                             .Circle = ScreenRectOf(screen->GetTransform()->FindDescendant("RightCircle")).width});
            Tap("ConfirmButton");
            // The next giver comes from the row, or the screen goes.
            PlayUntil([&] { return !atRest(); }, 10s);
            continue;
        }
        if (canGoOn()) {
            PressKey(KeyCode::RightArrow);
            PlayUntil([&] { return !canGoOn(); }, 5s);
        }
    }
    ASSERT_TRUE(Connection().IsComplete()) << Story();

    std::set<std::string> givers;
    for (const Card& card : cards) {
        SCOPED_TRACE(card.Name + (card.FromTheRow ? ", from the row" : ""));
        EXPECT_TRUE(card.NameShown) << "the giver's name is not shown";
        EXPECT_FALSE(card.Name.empty());
        EXPECT_NEAR(card.Face, card.Circle, 1) << "the giver is not as large as its circle";
        givers.insert(card.Name);
    }
    EXPECT_EQ(givers.size(), 2u) << "the carousel's builder was handed sub-builds by both others";
    EXPECT_EQ(std::ranges::count_if(cards, &Card::FromTheRow), 1) << "one horse's giver waited in the row";
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace Testing
