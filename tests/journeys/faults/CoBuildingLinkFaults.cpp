#include "journeys/faults/CoBuildingParty.h"
#include "journeys/faults/Soak.h"

#include "co-building/launcher/ILauncherControl.h"
#include "co-building/web-socket/WebSocketConnectionMonitor.h"
#include "engine/core/Collections.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Strings.h"
#include "engine/ui/Text.h"
#include "support/engine/Gestures.h"

#include <regex>

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using Samples::LinkFault;

/// What the builder under test sends and is sent on its way from hosting into the build and through three steps, in
/// the order in which they first come.
const std::string KINDS[] = {
    "hostsession",  "sessionjoined",  "sessionpincode",    "builderjoinedsession", "startbuild",
    "buildstarted", "requesthistory", "stephistory",       "idlebuilder",          "buildstep",
    "keepalive",    "completestep",   "subbuildcompleted",
};

const std::pair<LinkFault::Kind, const char*> HARMS[] = {
    {LinkFault::Kind::Cut, "Cut"},
    {LinkFault::Kind::Stall, "Stalled"},
    {LinkFault::Kind::Slow, "Slowed"},
};

constexpr int STEPS = 3;
/// The model menu's card that opens the group photo.
constexpr auto PHOTO_CARD = "PhotoMomentCard(Clone)/Button";

/// Where the home screen's cards that host, join or continue a party stand; empty while it shows none of them.
std::optional<std::vector<std::optional<Engine::Rect>>> HomeCards() {
    std::vector<std::optional<Engine::Rect>> seen;
    for (const char* button : {"HostCardButton", "JoinCardButton", "ContinueCardButton"}) {
        const Engine::SceneObject* found = FindTappable(button);
        seen.push_back(found ? std::optional(ScreenRectOf(found)) : std::nullopt);
    }
    return std::ranges::any_of(seen, [](const auto& place) { return place.has_value(); }) ? std::optional(seen)
                                                                                          : std::nullopt;
}

struct LinkCase {
    std::string At;
    LinkFault::Kind What;
    std::string Name;
    int Index = 0;
};

void PrintTo(const LinkCase& fault, std::ostream* out) { *out << fault.Name; }

/// Every kind with every harm, each a test of its own.
std::vector<LinkCase> AllCases() {
    std::vector<LinkCase> all;
    for (const auto& [harm, harmName] : HARMS)
        for (const std::string& kind : KINDS)
            all.push_back({kind, harm, std::string(harmName) + "At_" + kind, static_cast<int>(all.size())});
    return all;
}

struct CoBuildingLinkFaults : CoBuildingParty, testing::WithParamInterface<LinkCase> {};

// The link of the builder under test is cut, stalls for ten seconds or has every message come two seconds late, at
// the first message or action of the kind. Whatever it shows, it answers as a child would (try again, or back), and
// it ends up building again with the step that the server holds for it, while the other builder has built on.
TEST_P(CoBuildingLinkFaults, TheBuilderComesBackAndTheOthersBuildOn) {
    const LinkCase& fault = GetParam();
    constexpr int BRIEF = 3;
    if (!Soak::IsChosen(fault.Index, std::size(KINDS) * std::size(HARMS), "QUDA_LINK_FAULTS", BRIEF))
        GTEST_SKIP() << "Another seed or QUDA_LINK_FAULTS runs it.";
    Soak::InputLog inputs(Soak::Seed(), 300);
    inputs.Begin(fault.Name);
    Server->Inject({InstallId(), fault.At, fault.What, 2s});
    if (fault.What != LinkFault::Kind::Cut) StallLength = 10s;
    ASSERT_TRUE(GatherAndStart()) << Story() << inputs.Describe();

    const std::size_t othersBefore = StepsOfOthers();
    EXPECT_TRUE(FinishSteps(STEPS)) << inputs.Describe();
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the fault struck";
    EXPECT_TRUE(Log.Has("The link of " + InstallId()));
    EXPECT_TRUE(GoesOn(othersBefore)) << inputs.Describe();
    EXPECT_THAT(Log.Errors(), testing::IsEmpty()) << inputs.Describe();
}

using CoBuildingKill = CoBuildingParty;

// The app of the builder under test dies in the building phase, as when a phone ends it, and is started again to
// continue: it rejoins its session and is given the step that it had, while the other builder has built on.
TEST_F(CoBuildingKill, AContinuedStartRejoinsAndIsGivenTheStepItHad) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishSteps(1));
    const std::string step = Connection().CurrentBuildStep->StepId;
    const std::string sessionId = Connection().Session()->Id;
    const std::size_t othersBefore = StepsOfOthers();
    Kill();
    EXPECT_TRUE(PlayUntil([&] { return StepsOfOthers() > othersBefore; })) << "the others build on without it";

    Launch(true);
    Awaited = "the stored session to be joined again";
    ASSERT_TRUE(PlayUntil([&] { return Connection().IsConnected() && Contains(Heard, "sessionjoined"); })) << Story();
    EXPECT_EQ(Connection().Session()->Id, sessionId);
    // The avatar chooser that the launcher opens for a session under way would say this once the child is ready.
    if (!Experience->IsSessionLoaded()) {
        StartSessionEventArgument ready;
        Experience->Notify(ready);
    }
    Awaited = "its step";
    ASSERT_TRUE(PlayUntil([&] { return IsBuilding(); })) << Story();
    EXPECT_EQ(Connection().CurrentBuildStep->StepId, step);
    EXPECT_EQ(Server->StepOf(InstallId()), step);
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_TRUE(GoesOn(StepsOfOthers()));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// A continued start whose rejoin a server that is starting again refuses with 503 is turned away for now, not from its
// party: the child hears that the link was lost, the stored party is kept, and Continue brings the builder back in.
// The refusal ended the party and forgot it, though the server still held it.
TEST_F(CoBuildingKill, AContinuedStartThatAServerStartingAgainTurnsAwayKeepsItsParty) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishSteps(1));
    const std::string sessionId = Connection().Session()->Id;
    Kill();
    Server->Inject({.InstallId = InstallId(), .At = "joinsession", .What = LinkFault::Kind::Refuse, .Status = 503});

    Launch(true);
    Awaited = "the rejoin to be refused";
    ASSERT_TRUE(PlayUntil([&] { return Server->WaitingFaults() == 0; })) << Story();
    Awaited = "the offer to continue the party";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("ContinueCardButton") != nullptr; }, 30s)) << Story();
    EXPECT_THAT(Popups, testing::Not(testing::Contains("PartyEndedPopup")));
    EXPECT_EQ(Manager->GetCurrentSessionId().value_or(""), sessionId);

    Tap("ContinueCardButton");
    Awaited = "the party again";
    EXPECT_TRUE(PlayUntil([&] { return Connection().IsInSession() && Connection().Session()->Id == sessionId; }))
        << Story();
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// The party ends while the app is away: the builder under test leaves it as a child who quits does, its app goes,
/// and the other builder leaves too, so the server no longer holds it.
struct CoBuildingEndedParty : CoBuildingParty {
    void EndThePartyWhileAway() {
        ASSERT_TRUE(GatherAndStart()) << Story();
        _sessionId = Connection().Session()->Id;
        Connection().ActionsHandler().SendLeaveSession().Forget();
        ASSERT_TRUE(PlayUntil([&] { return !Server->SessionOf(InstallId()); })) << Story();
        Kill();
        for (const auto& other : Others) other->Manager->ActionsHandler().SendLeaveSession().Forget();
        Awaited = "the party to end on the server";
        ASSERT_TRUE(PlayUntil([&] { return !Server->AnswerRest("/api/v1/Sessions/" + _sessionId); })) << Story();
    }
    /// The launcher says that the party has ended, not that it could not be reached, and offers a new one.
    void SaysThePartyHasEnded() {
        Awaited = "the launcher to say that the party is over";
        ASSERT_TRUE(PlayUntil([&] { return Popup() == "PartyEndedPopup"; })) << Story();
        if (std::getenv("QUDA_PICTURES")) {
            Awaited = "the word that the party is over to come in whole";
            EXPECT_TRUE(PlayUntil([] { return IsDrawnWhole("PartyEndedPopup"); }, 20s)) << Story();
            Picture("launcher-party-ended");
        }
        ASSERT_TRUE(PlayUntil([&] { return IsOnTheLauncher(); })) << Story();
        EXPECT_THAT(Popups, testing::Not(testing::Contains("ErrorSembraPopup")));
        EXPECT_TRUE(Log.Has("No session " + _sessionId));
        EXPECT_FALSE(Connection().IsConnected());
        Awaited = "the card that hosts a new party";
        EXPECT_TRUE(PlayUntil([] { return FindTappable("HostCardButton") != nullptr; })) << Story();
        EXPECT_EQ(FindTappable("ContinueCardButton"), nullptr);
        if (std::getenv("QUDA_PICTURES")) {
            EXPECT_TRUE(ComesToRest(HomeCards, "the home screen"));
            Picture("launcher-after-party-ended");
        }
    }

    std::string _sessionId;
};

// A continued start is refused the stored session: it says so, and the launcher lets the builder host a new party,
// in place of a loading screen that waits for good.
TEST_F(CoBuildingEndedParty, AContinuedStartSaysSoAndOffersANewOne) {
    ASSERT_NO_FATAL_FAILURE(EndThePartyWhileAway());
    const int closesBefore = LinkCloses();
    Launch(true);
    ASSERT_NO_FATAL_FAILURE(SaysThePartyHasEnded());
    // The refusal is told once: the link that the launcher let go for it is not lost as well. Once that link has ended
    // at both of its ends, nothing more has been asked for since the home screen came, not even behind it.
    const std::shared_ptr<const int> asked = CountPopupsAskedFor();
    EXPECT_TRUE(ToldOnce(closesBefore, asked, 0));
    EXPECT_THAT(Popups, testing::Not(testing::Contains("ConnectionErrorPopup")));
}

// The home screen asks the server about the stored party, which answers that it holds none: the screen offers to host
// or join a new one, not to continue a party that is gone nor to start over with a warning that the others' progress
// will be deleted, and tapping it hosts a new party without a word of the old one.
TEST_F(CoBuildingEndedParty, TheHomeScreenOffersANewPartyInPlaceOfOneThatHasEnded) {
    ASSERT_NO_FATAL_FAILURE(EndThePartyWhileAway());
    const std::size_t popupsBefore = Popups.size();
    Launch();
    Awaited = "the cards that host and join a new party";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("HostCardButton") && FindTappable("JoinCardButton"); }, 30s))
        << Story();
    EXPECT_EQ(FindTappable("ContinueCardButton"), nullptr);
    EXPECT_EQ(FindTappable("ResetButton"), nullptr);
    EXPECT_EQ(Manager->GetCurrentSessionId().value_or(""), "");
    if (std::getenv("QUDA_PICTURES")) {
        EXPECT_TRUE(ComesToRest(HomeCards, "the home screen"));
        Picture("launcher-home-after-party-ended");
    }

    Tap("HostCardButton");
    Awaited = "a new party";
    ASSERT_TRUE(PlayUntil([&] { return Connection().Session() && Connection().Session()->Id != _sessionId; }))
        << Story();
    EXPECT_EQ(Popups.size(), popupsBefore) << Popups.back();
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// The texts shown in the popup of that name, joined with line feeds.
std::string WordsOf(std::string_view popup) {
    std::string words;
    for (const std::string& text : Engine::ScreenSearch::WordsOf(popup)) words += text + "\n";
    return words;
}

/// The builder under test hosts a party and answers no popup by itself; another builder joins it in the lobby.
struct CoBuildingLobbyFaults : CoBuildingParty {
    void HostAndLetAnotherJoin() {
        Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-other-1"));
        AnswersPopups = false;
        Connection().HostSession(Sku::CO_BUILDING);
        Awaited = "the session to be hosted";
        ASSERT_TRUE(PlayUntil([&] { return Contains(Heard, "sessionjoined") && Connection().IsConnected(); }))
            << Story();
        SessionId = Connection().Session()->Id;
        Others.front()->Join(SessionId);
    }

    /// Both builders are in the lobby.
    void GatherInTheLobby() {
        ASSERT_NO_FATAL_FAILURE(HostAndLetAnotherJoin());
        Awaited = "both builders in the lobby";
        ASSERT_TRUE(PlayUntil([&] { return Connection().Session()->Builders().size() == 2; }, 20s)) << Story();
    }

    /// The child answers the word that ends its party by `answer`, and is home: a new party is offered and the one that
    /// is over is not, and the device keeps no party and is out of it at the server. Once the link that it let go has
    /// ended (a close heard after `closesBefore`) and the home screen stands, nothing more has been said, not even
    /// behind what is on the screen.
    void GoesHomeToldOnce(int closesBefore, const std::function<void()>& answer) {
        const std::shared_ptr<const int> asked = CountPopupsAskedFor();
        answer();
        Awaited = "the home screen";
        ASSERT_TRUE(PlayUntil(
            [&] { return IsOnTheLauncher() && (FindTappable("HostCardButton") || FindTappable("ContinueCardButton")); },
            20s))
            << Story();
        Awaited = "the device to leave its party";
        EXPECT_TRUE(PlayUntil([&] { return !Server->SessionOf(InstallId()); })) << Story();
        EXPECT_TRUE(ComesToRest(HomeCards, "the home screen"));
        EXPECT_TRUE(ToldOnce(closesBefore, asked, 0));
        EXPECT_EQ(Popup(), "") << Story();
        EXPECT_EQ(FindTappable("ContinueCardButton"), nullptr) << "offered to continue the party that it has left";
        EXPECT_NE(FindTappable("HostCardButton"), nullptr);
        EXPECT_EQ(Manager->GetCurrentSessionId().value_or(""), "");
    }

    /// The server is started again while the builder waits in its lobby with another, having forgotten the party, and
    /// stays away for longer than the link's quiet retry waits: the device's next handshake waits, unanswered, while
    /// the server's sockets say nothing, and is then refused. The word that the link was lost stands while the child
    /// is away, and the ring behind it keeps both builders where they were. The device goes on trying to get back in
    /// meanwhile: the server, back, refuses the rejoin, and the word that the party is over takes the place of the one
    /// that the link was lost before the child is back, who was told nothing more while the server had been back for
    /// most of a minute. The child's answer takes it home, which offers no way back into the party. The pictures'
    /// names begin with `pictures`.
    void AwayLongerThanTheQuietRetry(const std::string& pictures) {
        // Where the lobby shows, once the newcomer's bubble has come to its place.
        const bool showsTheRing = !Engine::ScreenSearch::FindActive("Lobby").empty();
        std::vector<Engine::Vector3> ring;
        Awaited = "both bubbles in their places on the ring";
        ASSERT_TRUE(!showsTheRing || PlayUntil([&] {
            const std::vector<Engine::Vector3> before = std::exchange(ring, Ring());
            return ring.size() == 2 && before == ring;
        })) << Story();
        const int closesBefore = LinkCloses();
        Server->Inject({.InstallId = InstallId(),
                        .At = std::string(LinkFault::HANDSHAKE),
                        .What = LinkFault::Kind::Stall,
                        .Lasts = 4s});
        Server->Restart();
        Awaited = "the lost link to be told";
        ASSERT_TRUE(PlayUntil([&] { return IsDrawnWhole("ConnectionErrorPopup"); }, 60s)) << Story();
        EXPECT_EQ(Ring(), ring) << "the ring behind the word lost a builder, or moved one";
        Picture(pictures + "-link-lost");

        Awaited = "the word that the party is over, while the child is away";
        ASSERT_TRUE(PlayUntil([&] { return IsDrawnWhole("PartyEndedPopup"); }, 60s))
            << "on the screen: " << Popup() << " " << WordsOf(Popup()) << Story();
        EXPECT_FALSE(IsDrawnWhole("ConnectionErrorPopup"));
        EXPECT_THAT(WordsOf("PartyEndedPopup"), testing::HasSubstr("This party is over"));
        Picture(pictures + "-party-over");
        GoesHomeToldOnce(closesBefore, [&] { PressPrimary(); });
        EXPECT_THAT(Popups, testing::ElementsAre("ConnectionErrorPopup", "PartyEndedPopup"));
    }

    /// Where the lobby's ring holds the bubbles of its builders, by their index.
    static std::vector<Engine::Vector3> Ring() {
        std::vector<Engine::Vector3> places;
        for (const char* bubble : {"Builder0", "Builder1"})
            for (const Engine::SceneObject* found : Engine::ScreenSearch::FindActive(bubble))
                places.push_back(found->GetTransform()->Position());
        return places;
    }

    std::string SessionId;
};

// The host's link drops for a moment as the other builder comes into its lobby, and comes straight back into the
// party. The launcher says that the link was lost, and the popup goes again as the link comes back: the host stays in
// its lobby with the other builder, who would otherwise wait there for a host whose answer to the popup left it.
TEST_F(CoBuildingLobbyFaults, AHostWhoseLinkDroppedInTheLobbyIsBackInItsPartyWithoutAPopup) {
    Server->Inject({InstallId(), "builderjoinedsession", LinkFault::Kind::Cut});
    ASSERT_NO_FATAL_FAILURE(HostAndLetAnotherJoin());

    Awaited = "the lost link to be told";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Popups, std::string("ConnectionErrorPopup")); })) << Story();
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the fault struck";
    Awaited = "the popup to go as the link is back";
    EXPECT_TRUE(PlayUntil([&] { return Connection().IsConnected() && IsOnTheLauncher(); }, 20s)) << Story();
    Awaited = "both builders in the lobby";
    EXPECT_TRUE(PlayUntil([&] { return Connection().Session()->Builders().size() == 2; }, 20s)) << Story();
    EXPECT_TRUE(IsOnTheLauncher()) << Story();
    const auto* party = Server->SessionOf(InstallId());
    ASSERT_NE(party, nullptr) << "the host left its party";
    EXPECT_EQ(party->Id, SessionId);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

/// The buttons of the popup of that name that a finger on the screen would reach.
std::vector<Engine::SceneObject*> AnswersOf(std::string_view popup) {
    std::vector<Engine::SceneObject*> answers;
    for (const Engine::SceneObject* shown : Engine::ScreenSearch::FindActive(popup)) {
        for (const char* name : {"PrimaryButton", "SecondaryButton", "Close"}) {
            for (Engine::SceneObject* button : Engine::ScreenSearch::FindActive(name)) {
                if (button->GetTransform()->IsChildOf(shown->GetTransform()) && IsTappable(button))
                    answers.push_back(button);
            }
        }
    }
    return answers;
}

// The server is stopped and started again on its port while the host waits in its lobby with another builder, and has
// forgotten the party. The host's link comes back by itself, and the server refuses to let it back in. The word that
// the link was lost stays on the screen from the moment that it is said until the server answers: a link that opened
// brought nobody back into a party. The refusal is told as what it is, that the party is over, with the one way home,
// which offers a new party and not to go on with the one that is gone.
TEST_F(CoBuildingLobbyFaults, AHostWhoseServerForgotThePartyInTheLobbyIsToldThatItIsOver) {
    ASSERT_NO_FATAL_FAILURE(GatherInTheLobby());
    Awaited = "the party to be stored";
    ASSERT_TRUE(PlayUntil([&] { return !Manager->GetCurrentSessionId().value_or("").empty(); }, 20s)) << Story();

    // Held apart from the test's frame: the fixture's end may still raise them.
    struct Road {
        int Opened = 0;
        bool Refused = false;
        int FramesWithoutTheWord = 0;
    };
    const auto road = std::make_shared<Road>();
    const int closesBefore = LinkCloses();
    Connection().OnOpenEvent += [road] { ++road->Opened; };
    Connection().OnErrorEvent += [road](const std::string& error) { road->Refused |= error == "bad-request"; };
    Server->Restart();
    Awaited = "the lost link to be told";
    ASSERT_TRUE(PlayUntil([&] { return IsDrawnWhole("ConnectionErrorPopup"); }, 30s)) << Story();
    EachFrame = [road] { road->FramesWithoutTheWord += !road->Refused && !IsDrawnWhole("ConnectionErrorPopup"); };
    Awaited = "the link to open again and the server to refuse the party";
    ASSERT_TRUE(PlayUntil([&] { return road->Opened > 0 && road->Refused; }, 30s)) << Story();
    EachFrame = nullptr;
    EXPECT_EQ(road->FramesWithoutTheWord, 0)
        << "frames without the word that the link was lost: it went as the link opened, though the server let the "
           "device into no party\n"
        << Story();

    Awaited = "the word that the party is over in place of the lost link";
    ASSERT_TRUE(PlayUntil([&] { return IsDrawnWhole("PartyEndedPopup"); }, 20s))
        << "on the screen: " << WordsOf("ConnectionErrorPopup") << Story();
    EXPECT_FALSE(IsDrawnWhole("ConnectionErrorPopup"));
    EXPECT_THAT(WordsOf("PartyEndedPopup"), testing::HasSubstr("This party is over"));
    // Its "Ok" and its close button both end the word, over the home screen that the launcher has gone back to: no
    // second answer offers to try again or to go elsewhere.
    std::vector<std::string> answers;
    Engine::SceneObject* ok = nullptr;
    for (Engine::SceneObject* answer : AnswersOf("PartyEndedPopup")) {
        answers.push_back(answer->Name);
        if (answer->Name == "PrimaryButton") ok = answer;
    }
    EXPECT_THAT(answers, testing::UnorderedElementsAre("PrimaryButton", "Close"));
    Picture("lobby-server-forgot-party");

    ASSERT_NE(ok, nullptr);
    // Told once: the word of the lost link does not come back after the answer.
    GoesHomeToldOnce(closesBefore, [&] { Tap(ok); });
    Picture("lobby-home-after-party-over");
    EXPECT_FALSE(Connection().IsConnected());
    EXPECT_TRUE(Log.Has("No session "));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// The server is started again while the host waits in its lobby with another builder, having forgotten the party, and
// stays away for longer than the link's quiet retry waits; the child is away, and is told that the party is over once
// the server is back, without answering the word of the lost link first.
TEST_F(CoBuildingLobbyFaults, AServerAwayLongerThanTheQuietRetryIsToldAsAPartyOverWhileTheChildIsAway) {
    ASSERT_NO_FATAL_FAILURE(GatherInTheLobby());
    Awaited = "the party to be stored";
    ASSERT_TRUE(PlayUntil([&] { return !Manager->GetCurrentSessionId().value_or("").empty(); }, 20s)) << Story();
    AwayLongerThanTheQuietRetry("lobby-server-away");
}

// As above, for a builder who joined the other's party by its party code and whose lobby has just shown the code. Its
// viewer asked for the code as it showed and again at its first frame, while the first ask waited: that was no failure
// to get a code, and the viewer asks nothing while the link is lost and the code holds, so that no word that the party
// cannot be reached stands between the lost link and the party's end.
TEST_F(CoBuildingLobbyFaults, AGuestByPartyCodeWhoseServerWasAwayLongerThanTheQuietRetryIsToldThatThePartyIsOver) {
    Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-host"));
    Others.front()->Manager->HostSession(Sku::CO_BUILDING);
    AnswersPopups = false;
    Awaited = "the other's party code";
    const std::regex digits(R"re("sessionpincode".*"Value":"([0-9]{6})")re");
    std::string code;
    ASSERT_TRUE(PlayUntil([&] {
        std::smatch found;
        for (const Engine::LogEntry& entry : Log.Entries)
            if (std::regex_search(entry.Message, found, digits)) code = found[1];
        return !code.empty();
    })) << Story();
    Awaited = "the home screen";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("JoinCardButton") != nullptr; }, 30s)) << Story();
    Tap("JoinCardButton");
    for (const char digit : code) Tap(std::string("Key") + digit);
    Awaited = "the avatar chooser";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("AvatarEditorReadyButton") != nullptr; })) << Story();
    Tap("AvatarEditorReadyButton");
    Awaited = "both builders in the lobby";
    ASSERT_TRUE(PlayUntil([&] {
        return !Engine::ScreenSearch::FindActive("Lobby").empty() && Connection().Session() &&
               Connection().Session()->Builders().size() == 2;
    })) << Story();
    // The lobby shows the party's code, which lives long and is not asked for again while the server is away.
    Awaited = "the party's code in the lobby";
    const std::regex shown("[0-9]{3} [0-9]{3}");
    ASSERT_TRUE(PlayUntil([&] {
        return std::ranges::any_of(Engine::ScreenSearch::WordsOf("PinCode"),
                                   [&](const std::string& text) { return std::regex_match(text, shown); });
    })) << Story();
    AwayLongerThanTheQuietRetry("lobby-guest-server-away");
}

// The server's answer to the start's question for the step history is one that no device takes in, a million entries:
// it is refused, and the start fails at once, the instructions having loaded, not after the question's time-out. Its
// popup says that the party's server could not be understood, not that it did not answer nor that the instructions
// could not be loaded, and its answer takes the child home, out of the party that the device leaves on the way: the
// home screen offers no way back into it.
TEST_F(CoBuildingLobbyFaults, AStartWhoseStepHistoryIsRefusedSaysSoAtOnceAndOffersNoWayBackIntoTheParty) {
    Server->Inject({.InstallId = InstallId(),
                    .At = "stephistory",
                    .What = LinkFault::Kind::Replace,
                    .Harm = Samples::FrameHarm::HugeHistory});
    ASSERT_NO_FATAL_FAILURE(GatherInTheLobby());
    Connection().ActionsHandler().SendStartBuilding().Forget();
    Awaited = "the build to start";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Heard, "buildstarted"); })) << Story();
    Others.front()->Manager->ActionsHandler().SendIdleBuilder().Forget();
    StartSessionEventArgument start;
    Experience->Notify(start);
    Awaited = "the start to fail";
    std::optional<double> struck;
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (!struck && Server->WaitingFaults() == 0) struck = Engine::Time::UnscaledNow();
            return IsDrawnWhole("UnreadableAnswerPopup");
        },
        60s))
        << "on the screen: " << Popup() << " " << WordsOf(Popup()) << Story();
    ASSERT_TRUE(struck) << "the start failed before the server sent the history";
    // The history's question waits ten seconds for its answer.
    EXPECT_LT(Engine::Seconds(Engine::Time::UnscaledNow() - *struck), 5s) << "waited out the time-out";
    const std::string words = WordsOf("UnreadableAnswerPopup");
    EXPECT_THAT(words, testing::HasSubstr("We could not understand your party's server")) << words;
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("did not answer"))) << words;
    Picture("start-failed-popup");

    GoesHomeToldOnce(LinkCloses(), [&] { PressPrimary(); });
    Picture("home-after-start-failed");
    for (const std::string& error : Log.Errors())
        EXPECT_THAT(error, testing::HasSubstr("a device takes in")) << "only the refused history";
}

struct CoBuildingFinishedFaults : CoBuildingParty {
    /// The model menu that ends the celebration stays, without a popup over it, and the hub's home, which offers to
    /// build on, does not come in its place.
    testing::AssertionResult KeepsTheModelMenu() {
        // Long enough for whatever the way back after a lost link does.
        Awaited = "the model menu to stay";
        const auto goes = [] { return !FindTappable(PHOTO_CARD) || FindTappable("BuildButton"); };
        if (PlayUntil([&] { return goes() || !Popup().empty(); }, 30s))
            return testing::AssertionFailure() << (goes() ? "the model menu went" : "a popup came") << "\n" << Story();
        return testing::AssertionSuccess();
    }
};

// The celebration has ended in the model menu when the network goes for a while. Nothing is left to build and the
// group photo is the device's own: no popup stands over the menu while the link is away, and the photo opens.
TEST_F(CoBuildingFinishedFaults, ALinkLostAfterTheCelebrationLeavesTheModelMenuAndThePhotoToTheChild) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishModel());
    Awaited = "the celebration to end in the model menu";
    ASSERT_TRUE(PlayUntil([] { return FindTappable(PHOTO_CARD) != nullptr; })) << Story();
    // The next keepalive is lost with the link, and the device's own retry is turned away.
    Server->Inject({.InstallId = InstallId(), .At = "keepalive", .Lasts = 20s});
    Awaited = "the link to drop";
    ASSERT_TRUE(PlayUntil([&] { return Server->WaitingFaults() == 0 && !Connection().IsConnected(); }, 60s)) << Story();

    EXPECT_TRUE(KeepsTheModelMenu());
    Tap(PHOTO_CARD);
    Awaited = "the group photo";
    EXPECT_TRUE(PlayUntil([&] { return Log.Has("[PhotoIntro] TakePhotoSequence completed"); }, 60s)) << Story();
    EXPECT_THAT(Popups, testing::Not(testing::Contains("ReconnectPopup")));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// The link drops as the model is finished, with the word that it is, and stays away for ten seconds. The reconnect
// popup's "Join again" brings the device back to a finished model: the child celebrates it and keeps the model menu,
// where the way back after a lost link would otherwise end on the hub's home, which offers nothing to build.
TEST_F(CoBuildingFinishedFaults, ALinkLostAsTheModelIsFinishedEndsInTheCelebration) {
    Server->Inject({.InstallId = InstallId(), .At = "buildcomplete", .Lasts = 10s});
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishModel([&] { return Server->WaitingFaults() == 0; }));
    Heard.clear();
    Awaited = "the link to come back";
    ASSERT_TRUE(PlayUntil([&] { return Connection().IsConnected() && Contains(Heard, "sessionjoined"); })) << Story();
    Awaited = "the celebration to end in the model menu";
    ASSERT_TRUE(PlayUntil([&] { return FindTappable(PHOTO_CARD) && Popup().empty(); }, 90s)) << Story();

    EXPECT_TRUE(KeepsTheModelMenu());
    EXPECT_TRUE(Connection().IsComplete());
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// The network goes as the child leaves the finished model: the link hangs, and the app's goodbye to the party goes
// nowhere. The experience ends all the same, in place of a screen that waits for a server that says nothing.
TEST_F(CoBuildingFinishedFaults, LeavingTheFinishedModelOverAHangingLinkEndsTheExperience) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    ASSERT_TRUE(FinishModel());
    Awaited = "the celebration to end in the model menu";
    ASSERT_TRUE(PlayUntil([] { return FindTappable(PHOTO_CARD) != nullptr; })) << Story();
    bool ended = false;
    Manager->ExperienceExitEndEvent += [&](const ExitExperienceArguments&) {
        ended = true;
        return Engine::Task<>();
    };
    Server->LinkOf(InstallId())->SetStalled(true);
    Tap("CloseArea/Close");
    Tap("FinishedButton");
    Awaited = "the experience to end";
    EXPECT_TRUE(PlayUntil([&] { return ended; }, 30s)) << (Experience ? Story() : std::string());
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

struct EndCase {
    LinkFault::Kind What;
    std::string Name;
    /// The builders besides the one under test.
    int Others = 1;
};

void PrintTo(const EndCase& fault, std::ostream* out) { *out << fault.Name; }

struct CoBuildingEndFaults : CoBuildingFinishedFaults, testing::WithParamInterface<EndCase> {};

// The link hangs for ten seconds, or has every message come two seconds late for as long, or is cut and kept away as
// long in a party of three, as the word that the model is finished goes out. The child ends in the celebration and
// its model menu with no popup over it, and takes the group photo.
TEST_P(CoBuildingEndFaults, TheChildCelebratesAndTakesTheGroupPhoto) {
    const EndCase& fault = GetParam();
    const bool isCut = fault.What == LinkFault::Kind::Cut;
    Server->Inject({.InstallId = InstallId(),
                    .At = "buildcomplete",
                    .What = fault.What,
                    .Delay = 2s,
                    .Lasts = isCut ? Engine::Seconds(10s) : Engine::Seconds()});
    if (!isCut) StallLength = 10s;
    ASSERT_TRUE(GatherAndStart(fault.Others)) << Story();
    ASSERT_TRUE(FinishModel([&] { return Server->WaitingFaults() == 0; }));
    Awaited = "the celebration to end in the model menu";
    ASSERT_TRUE(PlayUntil([&] { return FindTappable(PHOTO_CARD) && Popup().empty(); }, 90s)) << Story();

    EXPECT_TRUE(KeepsTheModelMenu());
    EXPECT_TRUE(Connection().IsComplete());
    Tap(PHOTO_CARD);
    Awaited = "the group photo";
    EXPECT_TRUE(PlayUntil([&] { return Log.Has("[PhotoIntro] TakePhotoSequence completed"); }, 60s)) << Story();
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

struct SilentLinkCase {
    /// What the server's REST endpoint answers the reachability probe with, in place of its configuration.
    std::optional<int> ProbeStatus;
    std::string Name;
};

void PrintTo(const SilentLinkCase& fault, std::ostream* out) { *out << fault.Name; }

struct CoBuildingSilentLink : CoBuildingParty, testing::WithParamInterface<SilentLinkCase> {};

// The server answers the reachability probe, with its configuration or with 503, but no longer hears or answers the
// builder's link from the moment that it reports a step. The builder is told that the link is lost within a few
// probes, where it waited for ever with no word, and its try to rejoin brings it back to the step that the server
// holds for it.
TEST_P(CoBuildingSilentLink, WhatTheServerNeverAnswersEndsInTheLostLinkWords) {
    constexpr auto PROBE = "/Configuration";
    Server->Inject({InstallId(), "completestep", LinkFault::Kind::Stall});
    ASSERT_TRUE(GatherAndStart()) << Story();
    if (GetParam().ProbeStatus) Content.Inject({.Route = PROBE, .Status = GetParam().ProbeStatus});
    AnswersPopups = false;
    const int probesBefore = Content.CountOf(PROBE);
    FinishStep();
    Awaited = "the lost link to be told";
    ASSERT_TRUE(PlayUntil([&] { return Popup() == "ReconnectPopup"; }, 2min)) << Story();
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the fault struck";
    // The probes that found the server there, one an interval, and none in a storm.
    const int probes = Content.CountOf(PROBE) - probesBefore;
    EXPECT_GE(probes, WebSocketConnectionMonitor::MOST_PROBES_WITHOUT_ANSWER);
    EXPECT_LE(probes, WebSocketConnectionMonitor::MOST_PROBES_WITHOUT_ANSWER + 1);
    EXPECT_FALSE(Connection().IsConnected()) << "the silent link was let go";
    if (std::getenv("QUDA_PICTURES")) {
        Awaited = "the word of the lost link to come in whole";
        EXPECT_TRUE(PlayUntil([] { return IsDrawnWhole("ReconnectPopup"); }, 20s)) << Story();
        Picture("silent-link-lost");
    }

    AnswersPopups = true;
    Awaited = "the builder back with its step";
    ASSERT_TRUE(PlayUntil([&] { return IsBuilding(); })) << Story();
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

struct JunkCase {
    double ASecond;
    std::string Name;
};

void PrintTo(const JunkCase& fault, std::ostream* out) { *out << fault.Name; }

struct CoBuildingJunkLink : CoBuildingParty, testing::WithParamInterface<JunkCase> {};

// From the moment that the builder reports a step its link relays nothing either way, and brings only frames that no
// handler reads as a message, whatever their shape (no JSON object, an object of no type, of a type that nothing reads,
// of a known type without its payload): 200 a second, as a proxy that had lost its way sent them, or so many that
// hundreds wait to be read every frame. None of them answers or is an error, so the builder is told that its link is
// lost within the monitor's own time, where it showed no word for as long as the junk came, and the junk is written as
// one kind of warning, which the log holds back like any flood.
TEST_P(CoBuildingJunkLink, EndsInTheLostLinkWordsWithinTheMonitorsTime) {
    constexpr auto PROBE = "/Configuration";
    constexpr int PROBES = WebSocketConnectionMonitor::MOST_PROBES_WITHOUT_ANSWER;
    constexpr std::string_view JUNK = "that is no message";
    // Its wait, each probe that finds the server there with the wait after it, and the wait once more, which a
    // keepalive sent meanwhile starts again.
    const double wait = WebSocketConnectionOptions().ConnectionMonitorInterval;
    const double monitorsTime = 2 * wait + PROBES * (WebSocketConnectionMonitor::PROBE_TIMEOUT + wait);
    Server->Inject({.InstallId = InstallId(),
                    .At = "completestep",
                    .What = LinkFault::Kind::Junk,
                    .JunkASecond = GetParam().ASecond});
    ASSERT_TRUE(GatherAndStart()) << Story();
    AnswersPopups = false;
    const int probesBefore = Content.CountOf(PROBE);
    const double reported = Engine::Time::Now();
    const double floodBegan = Engine::Time::Real();
    FinishStep();
    Awaited = "the lost link to be told";
    ASSERT_TRUE(PlayUntil([&] { return Popup() == "ReconnectPopup"; }, 3min)) << Story();
    const double told = Engine::Time::Now() - reported;
    const double flood = Engine::Time::Real() - floodBegan;
    fmt::print("The lost link was told {:.1f} s after the step was reported, in a monitor's time of {:.0f} s\n", told,
               monitorsTime);
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the fault struck";
    EXPECT_LE(told, monitorsTime) << "the junk put the monitor off";
    const int probes = Content.CountOf(PROBE) - probesBefore;
    EXPECT_GE(probes, PROBES);
    EXPECT_LE(probes, PROBES + 1);
    EXPECT_FALSE(Connection().IsConnected()) << "the link was kept";
    if (std::getenv("QUDA_PICTURES")) {
        Awaited = "the word of the lost link to come in whole";
        EXPECT_TRUE(PlayUntil([] { return IsDrawnWhole("ReconnectPopup"); }, 20s)) << Story();
        Picture("junk-link-lost-" + GetParam().Name);
    }

    // The log's ten lines of one kind a second, each second's count of those it held back, and the last second's.
    const auto junkLines = std::ranges::count_if(
        Log.Entries, [&](const Engine::LogEntry& entry) { return entry.Message.find(JUNK) != std::string::npos; });
    EXPECT_GT(junkLines, 0);
    EXPECT_LE(junkLines, 11 * static_cast<long>(std::ceil(flood) + 1)) << "the junk was not held back as one kind";
    EXPECT_TRUE(Log.Has("more like it)"));
    // The only error of the link was that it was lost.
    EXPECT_EQ(Log.CountOf("OnConnectionError type "), Log.CountOf("OnConnectionError type connection-error"));

    AnswersPopups = true;
    Awaited = "the builder back with its step";
    ASSERT_TRUE(PlayUntil([&] { return IsBuilding(); })) << Story();
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingJunkLink,
                         testing::Values(JunkCase{200, "AsAProxySentIt"},
                                         JunkCase{12'000, "HundredsWaitingEveryFrame"}),
                         [](const testing::TestParamInfo<JunkCase>& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingSilentLink,
                         testing::Values(SilentLinkCase{std::nullopt, "ProbesAnswered"},
                                         SilentLinkCase{503, "ProbesAnsweredWith503"}),
                         [](const testing::TestParamInfo<SilentLinkCase>& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingEndFaults,
                         testing::Values(EndCase{LinkFault::Kind::Stall, "Stalled"},
                                         EndCase{LinkFault::Kind::Slow, "Slowed"},
                                         EndCase{LinkFault::Kind::Cut, "CutInAPartyOfThree", 2}),
                         [](const testing::TestParamInfo<EndCase>& info) { return info.param.Name; });

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingLinkFaults, testing::ValuesIn(AllCases()),
                         [](const testing::TestParamInfo<LinkCase>& info) { return info.param.Name; });

} // namespace
} // namespace Testing
