#include "journeys/faults/CoBuildingParty.h"

#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/PartyOver.h"
#include "co-building/launcher/pre-lobby/PreLobbyPresentation.h"
#include "support/engine/Gestures.h"
#include "support/engine/Processes.h"

#include "engine/async/FrameLoop.h"
#include "engine/async/MainThreadReads.h"
#include "engine/core/Collections.h"
#include "engine/core/Limits.h"
#include "engine/input/ScreenSearch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"

#include <chrono>

#include <fmt/format.h>

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;
using Samples::FrameHarm;
using Samples::LinkFault;

/// What one frame may read on the main thread, so that the loading screen and the spinners keep moving: messages of
/// 64 KiB and more are read on a worker, and a burst of small ones that waited behind one of them stays far below this.
/// A history at the ceiling unpacks to about 2 MB, and one of a million empty entries comes to 3 MB.
constexpr std::uint64_t MOST_READ_IN_A_FRAME = 256 << 10;
/// The processor time that the main thread may spend on one frame while a harm lasts, loaded or not: under the
/// sanitizers some milliseconds, and half a second for the frame that turns away a crowd of 15,000 builders. A message
/// worked on there once it has been read, for seconds, is far beyond.
constexpr double MOST_WORK_IN_A_FRAME = 2;

/// A party whose builder under test meets a server that sends too much, ends its link against the protocol or says
/// nothing, with the growth of its memory watched all through, and the most that one of its frames reads on the main
/// thread while the harm lasts, counted in bytes, and the most processor time that the main thread spends on one.
struct CoBuildingBoundsFaults : CoBuildingParty {
    CoBuildingBoundsFaults() : MemoryBefore(PeakMemory()) {}
    ~CoBuildingBoundsFaults() override {
        if (_hasWatched)
            fmt::print(
                "The most that one watched frame read on the main thread: {} KiB, and the most processor time that "
                "it took there: {:.0f} ms\n",
                MostRead() >> 10, MostWork() * 1000);
    }

    /// Watches the frames from the first at which `from` holds to the first at which `until` holds.
    void WatchFrames(std::function<bool()> from, std::function<bool()> until) {
        _from = std::move(from);
        _until = std::move(until);
    }
    /// The most that one watched frame read on the main thread, in bytes of JSON.
    std::uint64_t MostRead() const { return _most; }
    /// The most processor time that the main thread spent on one watched frame, in seconds.
    double MostWork() const { return _mostWork; }
    /// Frames were watched, and the watch has ended.
    bool WatchedFrames() const { return _hasWatched && !_isWatching; }
    std::size_t MemoryGained() const { return PeakMemory() - MemoryBefore; }

    /// Waits for a popup of that name, which the party then answers as a child would.
    bool Shows(const std::string& popup, Engine::Seconds limit = 60s) {
        Awaited = "the popup " + popup;
        return PlayUntil([&] { return Contains(Popups, popup); }, limit);
    }

    /// The errors that the library wrote, other than the lines that hold one of these.
    std::vector<std::string> ErrorsBut(std::initializer_list<std::string_view> foreseen) const {
        std::vector<std::string> errors;
        for (const std::string& error : Log.Errors()) {
            if (std::ranges::none_of(foreseen,
                                     [&](std::string_view line) { return error.find(line) != std::string::npos; }))
                errors.push_back(error.substr(0, 300));
        }
        return errors;
    }

    const std::size_t MemoryBefore;

private:
    void Look() {
        const std::uint64_t read = Engine::FrameLoop::BytesReadOnMainThread();
        const double work = ThreadProcessorSeconds();
        if (!_isWatching && !_hasWatched && _from && _from()) _isWatching = _hasWatched = true;
        if (_isWatching && _lastRead) {
            _most = std::max(_most, read - *_lastRead);
            _mostWork = std::max(_mostWork, work - _lastWork);
        }
        if (_isWatching && _until && _until()) _isWatching = false;
        _lastRead = read;
        _lastWork = work;
    }

    std::function<bool()> _from;
    std::function<bool()> _until;
    bool _isWatching = false;
    bool _hasWatched = false;
    std::optional<std::uint64_t> _lastRead;
    std::uint64_t _most = 0;
    double _lastWork = 0;
    double _mostWork = 0;
    Engine::FrameHook _watch{Engine::FrameStage::Update, [this] { Look(); }};
};

// The server ends the link in the building phase with a close frame whose code the protocol forbids or does not know,
// and then holds the connection open without a word. The device takes that for a lost link at once: it reconnects
// by itself, is turned away for a few seconds, then shows the lost-connection popup, whose "Join again" brings it
// back to build on.
struct CoBuildingBadCloses : CoBuildingBoundsFaults, testing::WithParamInterface<std::uint16_t> {};

TEST_P(CoBuildingBadCloses, AreALostLinkThatTheBuilderComesBackFrom) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    Server->Inject(
        {.InstallId = InstallId(), .What = LinkFault::Kind::CloseBadly, .CloseCode = GetParam(), .Lasts = 6s});
    const std::size_t othersBefore = StepsOfOthers();
    WatchFrames([&] { return Server->WaitingFaults() == 0; }, [&] { return Contains(Popups, "ReconnectPopup"); });
    FinishStep();
    Awaited = "the bad close to strike";
    ASSERT_TRUE(PlayUntil([&] { return Server->WaitingFaults() == 0; })) << Story();
    Awaited = "the device to let go of the link";
    // The link goes once the close's second of grace is over, on the sockets' thread in real time, which no count of
    // frames can tell: here it must go at all. The server's clock turns the device away for a few seconds after the
    // close, so that its own retry fails and it comes to the popup below.
    ASSERT_TRUE(PlayUntil([&] { return !Connection().IsConnected(); }, 20s))
        << "it waited on a link that its server had closed: " << Story();

    EXPECT_TRUE(Shows("ReconnectPopup")) << Story();
    EXPECT_TRUE(Log.Has("reconnectionState oldState: Default newState: BeforeDisconnect"));
    EXPECT_TRUE(FinishSteps(2));
    EXPECT_TRUE(GoesOn(othersBefore));
    EXPECT_TRUE(WatchedFrames());
    EXPECT_LT(MostRead(), MOST_READ_IN_A_FRAME);
    EXPECT_LT(MostWork(), MOST_WORK_IN_A_FRAME);
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingBadCloses, testing::Values(1005, 65535),
                         [](const testing::TestParamInfo<std::uint16_t>& info) {
                             return "Code" + std::to_string(info.param);
                         });

struct JoinCase {
    std::string Name;
    LinkFault Fault;
    /// What the library logs as an error on the way.
    std::string Logged;
};

void PrintTo(const JoinCase& join, std::ostream* out) { *out << join.Name; }

// The server answers the handshake and then says nothing, or sends the answer to hosting damaged, so that it is no
// message at all. The launcher's spinner does not turn for ever: the wait for the answer ends after its time-out in
// the popup that says the link was lost, the child's answer takes it back to the launcher, and hosting again works.
struct CoBuildingUnansweredJoins : CoBuildingBoundsFaults, testing::WithParamInterface<JoinCase> {};

TEST_P(CoBuildingUnansweredJoins, EndInThePopupAndTheNextTryHosts) {
    LinkFault fault = GetParam().Fault;
    fault.InstallId = InstallId();
    Server->Inject(fault);
    // The wait is the library's, on the frames' clock: on a loaded machine the same frames take longer. It ends no
    // sooner than its time-out after hosting began, and soon after the time-out from the frame in which the server
    // had the join, which came after the device's join went out: the frames of connecting before it are as many as the
    // loopback takes in real time.
    const double hosted = Engine::Time::UnscaledNow();
    std::optional<double> struck;
    WatchFrames([] { return true; }, [&] { return Contains(Popups, "ConnectionErrorPopup"); });
    Connection().HostSession(Sku::CO_BUILDING);
    Awaited = "the popup ConnectionErrorPopup";
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (!struck && Server->WaitingFaults() == 0) struck = Engine::Time::UnscaledNow();
            return Contains(Popups, "ConnectionErrorPopup");
        },
        40s))
        << Story();
    ASSERT_TRUE(struck) << "the popup came before the server had the join";
    EXPECT_GE(Engine::Seconds(Engine::Time::UnscaledNow() - hosted), Engine::Limits::CO_BUILDING_JOIN_TIMEOUT);
    EXPECT_LT(Engine::Seconds(Engine::Time::UnscaledNow() - *struck), Engine::Limits::CO_BUILDING_JOIN_TIMEOUT + 5s);
    Awaited = "the launcher after the popup";
    EXPECT_TRUE(PlayUntil([&] { return IsOnTheLauncher(); })) << Story();
    Server->Release(InstallId());

    EXPECT_TRUE(GatherAndStart()) << Story();
    EXPECT_TRUE(WatchedFrames());
    EXPECT_LT(MostRead(), MOST_READ_IN_A_FRAME);
    EXPECT_LT(MostWork(), MOST_WORK_IN_A_FRAME);
    const std::string& logged = GetParam().Logged;
    if (logged.empty()) {
        EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
    } else {
        EXPECT_TRUE(Log.Has(logged));
        EXPECT_THAT(ErrorsBut({logged}), testing::IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, CoBuildingUnansweredJoins,
    testing::Values(JoinCase{"Silence", {.At = "hostsession", .What = LinkFault::Kind::Stall}, ""},
                    JoinCase{"Damaged",
                             {.At = "sessionjoined", .What = LinkFault::Kind::Replace, .Harm = FrameHarm::Damage},
                             "Invalid JSON"}),
    [](const testing::TestParamInfo<JoinCase>& info) { return info.param.Name; });

/// The pre-lobby on screen, or null.
const CoBuilding::PreLobbyPresentation* ShownPreLobby() {
    for (Engine::SceneObject* root : Engine::Scene::AllRoots()) {
        const auto* view = root->GetComponentInChildren<CoBuilding::PreLobbyPresentation>();
        if (view && view->GetSceneObject()->ActiveInHierarchy()) return view;
    }
    return nullptr;
}

/// The texts drawn in the popup of that name, joined with line feeds.
std::string WordsOf(std::string_view popup) {
    std::string words;
    for (const std::string& text : Engine::ScreenSearch::WordsOf(popup)) words += text + "\n";
    return words;
}

// The server answers hosting in a form that the device cannot take: with its numbers out of range, the builders'
// places among them, with a session of 15,000 builders or of one more than a device takes in, with a payload that
// has none of its members, not even the session, or cut off halfway, so that it is no JSON but says its type. The
// device refuses it and says so at once, in words that are true: it heard its party's server and could not understand
// it, not that the link was lost. It asks nothing about a product that the answer did not name. The child's answer
// takes it back to the launcher, and hosting again works.
struct CoBuildingUnreadableJoinAnswers : CoBuildingBoundsFaults, testing::WithParamInterface<JoinCase> {};

TEST_P(CoBuildingUnreadableJoinAnswers, AreToldAtOnceAsWhatTheyAre) {
    LinkFault fault = GetParam().Fault;
    fault.InstallId = InstallId();
    Server->Inject(fault);
    AnswersPopups = false;
    std::optional<double> struck;
    const int closesBefore = LinkCloses();
    const std::shared_ptr<const int> asked = CountPopupsAskedFor();
    Connection().HostSession(Sku::CO_BUILDING);
    Awaited = "the word that the answer could not be read";
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (!struck && Server->WaitingFaults() == 0) struck = Engine::Time::UnscaledNow();
            return IsDrawnWhole("UnreadableAnswerPopup");
        },
        40s))
        << Story();
    ASSERT_TRUE(struck) << "the popup came before the server had the join";
    EXPECT_LT(Engine::Seconds(Engine::Time::UnscaledNow() - *struck), Engine::Limits::CO_BUILDING_JOIN_TIMEOUT / 2)
        << "the device waited out the join's time-out for an answer that had come";
    const std::string words = WordsOf("UnreadableAnswerPopup");
    EXPECT_THAT(words, testing::HasSubstr("We could not understand your party's server"));
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("internet")));
    Picture("unreadable-answer-" + GetParam().Name);
    EXPECT_TRUE(ToldOnce(closesBefore, asked, 1));
    EXPECT_THAT(Popups, testing::ElementsAre("UnreadableAnswerPopup")) << "told more than once, or of a lost link";
    EXPECT_EQ(ShownPreLobby(), nullptr) << "the pre-lobby of a session that was refused";
    PressPrimary();
    Awaited = "the launcher after the popup";
    EXPECT_TRUE(PlayUntil([&] { return IsOnTheLauncher() && Popup().empty(); })) << Story();
    AnswersPopups = true;

    EXPECT_TRUE(GatherAndStart()) << Story();
    EXPECT_TRUE(Log.Has(GetParam().Logged));
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Journeys, CoBuildingUnreadableJoinAnswers,
    testing::Values(
        JoinCase{"OutOfRange",
                 {.At = "sessionjoined", .What = LinkFault::Kind::Replace, .Harm = FrameHarm::OutOfRange},
                 "an integer in range"},
        JoinCase{"ACrowd",
                 {.At = "sessionjoined", .What = LinkFault::Kind::Replace, .Harm = FrameHarm::Crowd},
                 "builders holds more than"},
        JoinCase{"PastTheCeiling",
                 {.At = "sessionjoined", .What = LinkFault::Kind::Replace, .Harm = FrameHarm::PastTheCeiling},
                 "A session of 65 builders holds more than"},
        JoinCase{"MissingFields",
                 {.At = "sessionjoined", .What = LinkFault::Kind::Replace, .Harm = FrameHarm::MissingFields},
                 "names no 'Session'"},
        JoinCase{"CutOffHalfway",
                 {.At = "sessionjoined", .What = LinkFault::Kind::Replace, .Harm = FrameHarm::Truncate},
                 "Dropped a frame of"}),
    [](const testing::TestParamInfo<JoinCase>& info) { return info.param.Name; });

// The server refuses to host the party that the child asked for, as one that builds no such product together does.
// It was heard and said no: the launcher says so at once, once, and not that the link was lost or that the internet is
// to blame. The child's answer takes it back to hosting or joining, and hosting again works.
struct CoBuildingRefusedHosting : CoBuildingBoundsFaults {};

TEST_F(CoBuildingRefusedHosting, IsToldAtOnceAsARefusal) {
    Server->Inject({.InstallId = InstallId(), .At = "hostsession", .What = LinkFault::Kind::Refuse, .Status = 404});
    AnswersPopups = false;
    Awaited = "the card that hosts a party";
    ASSERT_TRUE(PlayUntil([] { return FindTappable("HostCardButton") != nullptr; }, 30s)) << Story();
    const int closesBefore = LinkCloses();
    const std::shared_ptr<const int> asked = CountPopupsAskedFor();
    Tap("HostCardButton");
    std::optional<double> struck;
    Awaited = "the word that the server said no";
    ASSERT_TRUE(PlayUntil(
        [&] {
            if (!struck && Server->WaitingFaults() == 0) struck = Engine::Time::UnscaledNow();
            return IsDrawnWhole("RefusedPartyPopup");
        },
        40s))
        << "on the screen: " << Popup() << " " << WordsOf(Popup()) << Story();
    ASSERT_TRUE(struck) << "the popup came before the server had the hosting";
    EXPECT_LT(Engine::Seconds(Engine::Time::UnscaledNow() - *struck), 2s);
    const std::string words = WordsOf("RefusedPartyPopup");
    EXPECT_THAT(words, testing::HasSubstr("Your party's server said no"));
    EXPECT_THAT(words, testing::Not(testing::HasSubstr("internet")));
    Picture("refused-hosting");
    EXPECT_TRUE(ToldOnce(closesBefore, asked, 1));
    EXPECT_THAT(Popups, testing::ElementsAre("RefusedPartyPopup")) << "told more than once, or of a lost link";
    EXPECT_FALSE(Connection().IsConnected());
    PressPrimary();
    Awaited = "the launcher after the popup";
    EXPECT_TRUE(PlayUntil([&] { return IsOnTheLauncher() && FindTappable("HostCardButton"); })) << Story();
    AnswersPopups = true;

    EXPECT_TRUE(GatherAndStart()) << Story();
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

// The server answers hosting with a session of as many builders as a device takes in. The pre-lobby shows that many
// under the picture of a crowd, with no error; the child may be told that it is a lot of builders.
struct CoBuildingFullestSession : CoBuildingBoundsFaults {};

TEST_F(CoBuildingFullestSession, ShowsEveryBuilderInThePreLobbyWithNoError) {
    Server->Inject({.InstallId = InstallId(),
                    .At = "sessionjoined",
                    .What = LinkFault::Kind::Replace,
                    .Harm = FrameHarm::FullestSession});
    const std::shared_ptr<const int> asked = CountPopupsAskedFor();
    Connection().HostSession(Sku::CO_BUILDING);
    const std::string most = std::to_string(Engine::Limits::MOST_CO_BUILDING_BUILDERS);
    Awaited = "the pre-lobby with " + most + " builders";
    ASSERT_TRUE(PlayUntil([&] {
        const CoBuilding::PreLobbyPresentation* view = ShownPreLobby();
        return view && view->ShownCount() == most;
    })) << Story();
    // Once the child has read the popup, if one came, and closed it: the pre-lobby then stands with nothing over it,
    // and nothing more is asked for.
    const auto preLobby = [&] {
        const CoBuilding::PreLobbyPresentation* view = ShownPreLobby();
        return view && Popup().empty() ? std::optional(std::pair{view->ShownCount(), *asked}) : std::nullopt;
    };
    ASSERT_TRUE(ComesToRest(preLobby, "the pre-lobby"));
    Picture("fullest-session-pre-lobby");
    EXPECT_THAT(Popups, testing::IsSubsetOf({"RecommendedBuildersPopup"}));
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

// The server answers hosting with a session whose every id is a path that climbs out of its folder, as a server that
// means harm does. The device takes no such session: the child is told that something went wrong, "Try again" brings
// it back to the launcher, and hosting again works. Nothing is written outside the library's folders.
struct CoBuildingClimbingIds : CoBuildingBoundsFaults {};

TEST_F(CoBuildingClimbingIds, AreRefusedWithThePopupAndTheNextTryHosts) {
    // The library's folders lie side by side in one of the test's own.
    const std::filesystem::path root = Engine::Folders::Data().parent_path();
    const std::vector<std::filesystem::path> ours = {Engine::Folders::Data(), Engine::Folders::Persistent(),
                                                     Engine::Folders::TemporaryCache(), Engine::Folders::Streaming(),
                                                     Engine::Folders::Desktop()};
    Server->Inject({.InstallId = InstallId(),
                    .At = "sessionjoined",
                    .What = LinkFault::Kind::Replace,
                    .Harm = FrameHarm::Climbing});
    Connection().HostSession(Sku::CO_BUILDING);
    ASSERT_TRUE(Shows("ErrorSembraPopup", 40s)) << Story();
    // Once it has faded in, and before the child answers it.
    PlayUntil([] { return false; }, 1s);
    Picture("climbing-ids-popup");
    EXPECT_EQ(ShownPreLobby(), nullptr) << "the pre-lobby of a session that was refused";
    Awaited = "the launcher after the popup";
    EXPECT_TRUE(PlayUntil([&] { return IsOnTheLauncher(); })) << Story();

    EXPECT_TRUE(GatherAndStart()) << Story();
    EXPECT_FALSE(Connection().Session()->Id.starts_with("../")) << Connection().Session()->Id;
    for (const std::filesystem::path& file : Engine::Files::ListFilesRecursively(root)) {
        EXPECT_TRUE(std::ranges::any_of(ours, [&](const std::filesystem::path& folder) {
            return file.string().starts_with(folder.string() + "/");
        })) << file;
    }
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

// The server does not answer the handshake of the first link, and the device gives up on it with the popup that says
// the link was lost; it tries once more by itself, hosts, and another builder joins. The popup goes as the link comes
// back, and the builder stays in the party that it now hosts.
struct CoBuildingLostLinkPopups : CoBuildingBoundsFaults {};

TEST_F(CoBuildingLostLinkPopups, GoWhenTheLinkIsBack) {
    AnswersPopups = false;
    Server->Inject({.InstallId = InstallId(),
                    .At = std::string(LinkFault::HANDSHAKE),
                    .What = LinkFault::Kind::Stall,
                    .Lasts = 12s});
    Connection().HostSession(Sku::CO_BUILDING);
    ASSERT_TRUE(Shows("ConnectionErrorPopup", 40s)) << Story();
    // Once it has faded in.
    PlayUntil([&] { return Popup().empty(); }, 500ms);
    Picture("lost-link-popup");
    Awaited = "the device to host anew";
    const auto hosts = [&] {
        return Connection().IsConnected() && Connection().Session() && !Connection().Session()->Id.empty();
    };
    ASSERT_TRUE(PlayUntil(hosts, 30s)) << Story();
    Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-other-1"));
    Others[0]->Join(Connection().Session()->Id);
    Awaited = "the other builder to join";
    ASSERT_TRUE(PlayUntil([&] { return Connection().Session()->Builders().size() == 2; }, 30s)) << Story();
    Awaited = "the popup to go";
    EXPECT_TRUE(PlayUntil([&] { return Popup().empty(); }, 5s)) << "the popup stayed over a live party\n" << Story();
    EXPECT_FALSE(PlayUntil([&] { return !Popup().empty(); }, 3s)) << "a popup came back\n" << Story();
    Picture("lost-link-back");
    EXPECT_TRUE(hosts()) << Story();
    EXPECT_EQ(Connection().Session()->Builders().size(), 2u);
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

// The server refuses to host a product that it does not have, and to let a builder back into a party that it no longer
// knows, with a failed "responsemessage". The child is told at once, not after the ten seconds that the device waits
// for a server that says nothing: that the party cannot be hosted, or that the one it asked for is over. Hosting again
// works.
struct CoBuildingRefusedJoins : CoBuildingBoundsFaults, testing::WithParamInterface<std::string> {};

TEST_P(CoBuildingRefusedJoins, EndInThePopupAtOnce) {
    // The frame in which the refusal came; what came before it took as long as the loopback did.
    const auto refused = std::make_shared<std::optional<double>>();
    Connection().OnErrorEvent += [refused](const std::string&) {
        if (!*refused) *refused = Engine::Time::UnscaledNow();
    };
    const bool isHosting = GetParam() == "Host";
    if (isHosting)
        Connection().HostSession("900999");
    else
        Connection().JoinSessionWithSessionId("a-party-long-gone", Sku::CO_BUILDING);
    ASSERT_TRUE(Shows(isHosting ? std::string("ConnectionErrorPopup") : std::string(PartyOver::POPUP), 40s)) << Story();
    ASSERT_TRUE(*refused) << "the popup came without the refusal";
    EXPECT_LT(Engine::Seconds(Engine::Time::UnscaledNow() - **refused), Engine::Limits::CO_BUILDING_JOIN_TIMEOUT / 2)
        << "the refusal did not end the wait for the join";
    Awaited = "the launcher after the popup";
    EXPECT_TRUE(PlayUntil([&] { return IsOnTheLauncher(); })) << Story();

    EXPECT_TRUE(GatherAndStart()) << Story();
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingRefusedJoins, testing::Values("Host", "Rejoin"));

struct HistoryCase {
    std::string Name;
    FrameHarm Harm;
    bool IsTakenIn = false;
};

void PrintTo(const HistoryCase& history, std::ostream* out) { *out << history.Name; }

/// Above what a history of the ceiling's length takes in the library, and far below the gigabyte that a million
/// entries took when each became a record.
constexpr std::size_t MOST_MEMORY_GAINED = std::size_t{384} << 20;

// The server answers the question for the step history, as the building phase starts, with a history of a million
// entries, plain or packed, or with one as long as a device takes in. The longer is refused as a message that cannot
// be read, and the start fails at once with the popup that says that the party's server could not be understood; the
// child is back where the start began, and starting again works. The one at the ceiling is taken in, its entries that
// name no step are told in one line, and the building phase begins. The loading screen keeps moving all through.
struct CoBuildingLongHistories : CoBuildingBoundsFaults, testing::WithParamInterface<HistoryCase> {};

TEST_P(CoBuildingLongHistories, AreRefusedPastTheCeilingAndTakenInBelowIt) {
    const HistoryCase& history = GetParam();
    Server->Inject(
        {.InstallId = InstallId(), .At = "stephistory", .What = LinkFault::Kind::Replace, .Harm = history.Harm});
    // From the history on its way until it is read, or the start has failed.
    WatchFrames([&] { return Server->WaitingFaults() == 0; },
                [&] {
                    return Connection().BuildHistoryRequestHandler().HistoryIsUpToDate ||
                           Contains(Popups, "UnreadableAnswerPopup");
                });
    ASSERT_TRUE(GatherAndStart()) << Story();
    EXPECT_EQ(Server->WaitingFaults(), 0u) << "the fault struck";
    EXPECT_EQ(Contains(Popups, std::string("UnreadableAnswerPopup")), !history.IsTakenIn) << Story();
    EXPECT_FALSE(Contains(Popups, std::string("SkuFailedPopup"))) << Story();
    EXPECT_LE(Log.CountOf("Step with id"), 1) << "a line for each entry that names no step";
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_TRUE(WatchedFrames());
    EXPECT_LT(MostRead(), MOST_READ_IN_A_FRAME);
    EXPECT_LT(MostWork(), MOST_WORK_IN_A_FRAME);
    EXPECT_LT(MemoryGained(), MOST_MEMORY_GAINED);
    const char* refusal = "a device takes in";
    EXPECT_EQ(Log.Has(refusal), !history.IsTakenIn);
    EXPECT_THAT(ErrorsBut({refusal}), testing::IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(Journeys, CoBuildingLongHistories,
                         testing::Values(HistoryCase{"AMillion", FrameHarm::HugeHistory},
                                         HistoryCase{"AMillionPacked", FrameHarm::HugeHistoryPacked},
                                         HistoryCase{"AtTheCeiling", FrameHarm::LongestHistory, true}),
                         [](const testing::TestParamInfo<HistoryCase>& info) { return info.param.Name; });

const std::string CONFIGURATION_ROUTE = "/api/v1/Configuration";

// A healthy party of two, whose builder under test takes its time over a step while the other builds on. The server
// never answers keepalives, so each device has a frame unanswered most of the time; each asks whether the server can
// be reached once for each frame that stays unanswered, not over and over for as long as it does.
struct CoBuildingQuietParty : CoBuildingBoundsFaults {};

TEST_F(CoBuildingQuietParty, AsksForTheConfigurationOnlyAFewTimesAMinute) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const int before = Content.CountOf(CONFIGURATION_ROUTE);
    const std::size_t framesBefore = Server->FramesReceived();
    constexpr auto WHILE = 2min;
    Awaited = "nothing: the party builds on";
    EXPECT_FALSE(PlayUntil([] { return false; }, WHILE));
    const int asked = Content.CountOf(CONFIGURATION_ROUTE) - before;
    const std::size_t sent = Server->FramesReceived() - framesBefore;
    fmt::print("A party of two sent {} frames and asked for the configuration {} times in {} s\n", sent, asked,
               Engine::Seconds(WHILE).count());
    // A keepalive every 30 s from each device, and the others' steps: a probe at most for each frame, and one for each
    // device's frame that was unanswered as the two minutes began. A loaded machine stretches the minutes the devices
    // live through, which sends more frames, but never more probes than frames.
    EXPECT_LE(asked, static_cast<int>(sent) + 2) << "a probe storm";
    EXPECT_GT(StepsOfOthers(), 1u) << "the other builder did not build on";
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

/// Far more messages than a device could ask the server anything for, and few enough to be read in seconds.
constexpr std::size_t FLOOD = 5000;
const std::string SESSIONS_ROUTE = "/api/v1/Sessions/";

// The server sends the builder under test one sub-build message thousands of times over, as a server caught in a
// loop does. Each has the device ask the REST API for the session's progress: it asks once at a time, and once more
// when the question under way has been answered, for the latest. The log tells the message once and then how often
// it came again, and the device builds on.
struct CoBuildingFlood : CoBuildingBoundsFaults {};

TEST_F(CoBuildingFlood, AsksTheServerOnceAtATimeAndLogsTheRepeatsOnce) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const auto subBuilds = std::make_shared<std::size_t>(0);
    Connection().OnSubBuildMessage +=
        [subBuilds](const std::string& type, const auto&) { *subBuilds += type == "subbuildcompleted"; };
    // The first question is held until the flood has been read, so that every message after it finds it under way.
    const int askedBefore = Content.CountOf(SESSIONS_ROUTE);
    Content.Inject({.Route = SESSIONS_ROUTE, .Hold = true});
    const auto floodBegan = std::chrono::steady_clock::now();
    Server->Inject(
        {.InstallId = InstallId(), .At = "subbuildcompleted", .What = LinkFault::Kind::Flood, .Copies = FLOOD});
    ASSERT_TRUE(FinishModel([&] { return *subBuilds > FLOOD; })) << *subBuilds << " sub-build messages";
    const auto asked = [&] { return Content.CountOf(SESSIONS_ROUTE) - askedBefore; };
    // The flood is read over many frames. A question held back gives up once no byte of its answer has come for a
    // while of the wall clock, and the next is held in its place: a loaded machine, which takes longer over the
    // frames, may see a few.
    const Engine::Seconds reading = std::chrono::steady_clock::now() - floodBegan;
    const int giveUps = static_cast<int>(reading / Engine::Limits::SLOW_ANSWER_TIMEOUT);
    const int askedInFlood = asked();
    EXPECT_LE(askedInFlood, 1 + giveUps) << "a question for each message, in " << reading.count() << " s";

    Content.ClearFaults();
    Content.Inject({.Route = "varnel_config", .Status = 500});
    Awaited = "the question that waited";
    EXPECT_TRUE(PlayUntil([&] { return asked() > askedInFlood && Content.OpenRequests() == 0; }, 20s)) << Story();
    EXPECT_EQ(asked(), askedInFlood + 1);
    Awaited = "the counts of the lines held back";
    const double read = Engine::Time::Real();
    EXPECT_TRUE(PlayUntil([&] { return Engine::Time::Real() - read > 1.5; }, 10s));

    // The message that the flood copies and its copies, each a line or counted in one.
    std::string flooded;
    for (const Engine::LogEntry& entry : Log.Entries) {
        const std::size_t count = entry.Message.find(" (repeated ");
        if (flooded.empty() && count != std::string::npos && entry.Message.find("subbuildcompleted") < count)
            flooded = entry.Message.substr(0, count);
    }
    EXPECT_FALSE(flooded.empty()) << "no count of repeated lines";
    std::size_t lines = 0;
    std::size_t told = 0;
    for (const Engine::LogEntry& entry : Log.Entries) {
        if (!entry.Message.starts_with(flooded)) continue;
        ++lines;
        const std::string_view rest = std::string_view(entry.Message).substr(flooded.size());
        std::size_t repeats = 0;
        std::size_t more = 0;
        if (rest.empty()) {
            ++told;
        } else if (std::sscanf(std::string(rest).c_str(), " (repeated %zu times)", &repeats) == 1) {
            told += repeats;
        } else if (std::sscanf(std::string(rest).c_str(), " (and %zu more like it)", &more) == 1) {
            // A flood read over several frames meets other lines between its copies, and then the ten lines a second
            // that a kind of line is given.
            told += 1 + more;
        }
    }
    fmt::print("A flood of {} copies, read in {:.0f} s: {} questions for the session while it was read, {} in all, {} "
               "lines for the message\n",
               FLOOD, reading.count(), askedInFlood, asked(), lines);
    EXPECT_LT(lines, 20u) << "a line for each message";
    // The others hear the message too, though not its copies.
    EXPECT_GE(told, FLOOD + 1) << "copies that were not told";
    EXPECT_LE(told, FLOOD + 1 + Others.size());
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

// The server sends the builder under test 5,000 sub-build messages at once, each naming a sub-build of its own, as a
// server that has lost track of its session does. A frame reads only a bounded share of what waits and leaves the rest,
// in order, to the frames after it: the screen keeps moving while the flood is read, which a frame that reads it all
// holds for seconds on a slow phone; every message is told, in the order in which it came, and the device builds on.
TEST_F(CoBuildingFlood, IsReadABoundedShareAFrameInOrderAndNoneIsLost) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    struct Told {
        std::vector<std::string> SubBuilds;
        std::size_t InFrame = 0;
        std::size_t MostInAFrame = 0;
        std::size_t Frames = 0;
    };
    const auto told = std::make_shared<Told>();
    Connection().OnSubBuildMessage += [told](const std::string& type, const std::shared_ptr<SubbuildData>& data) {
        if (type != "subbuildcompleted" || !data) return;
        told->SubBuilds.push_back(data->SubBuildId);
        ++told->InFrame;
    };
    const Engine::FrameHook eachFrame{Engine::FrameStage::EndOfFrame, [told] {
                                          if (told->InFrame == 0) return;
                                          told->MostInAFrame = std::max(told->MostInAFrame, told->InFrame);
                                          told->InFrame = 0;
                                          ++told->Frames;
                                      }};
    Server->Inject({.InstallId = InstallId(),
                    .At = "subbuildcompleted",
                    .What = LinkFault::Kind::Flood,
                    .Copies = FLOOD,
                    .VariesCopies = true});
    WatchFrames([&] { return Server->WaitingFaults() == 0; }, [&] { return told->SubBuilds.size() > FLOOD; });
    ASSERT_TRUE(FinishModel([&] { return told->SubBuilds.size() > FLOOD; }))
        << told->SubBuilds.size() << " sub-build messages";
    fmt::print("A flood of {} messages: read in {} frames, at most {} in one\n", FLOOD, told->Frames,
               told->MostInAFrame);
    EXPECT_LE(told->MostInAFrame, Engine::Limits::MOST_WEBSOCKET_EVENTS_A_FRAME) << "a frame read what waited";
    EXPECT_GE(told->Frames, FLOOD / Engine::Limits::MOST_WEBSOCKET_EVENTS_A_FRAME);

    // The copies, "ID-0" to "ID-4999", and then the message itself; the others' sub-builds may come between them.
    const std::string lastCopy = "-" + std::to_string(FLOOD - 1);
    const auto last =
        std::ranges::find_if(told->SubBuilds, [&](const std::string& id) { return id.ends_with(lastCopy); });
    ASSERT_NE(last, told->SubBuilds.end()) << "the last copy was not told";
    const std::string flooded = last->substr(0, last->size() - lastCopy.size());
    std::vector<std::string> copies;
    for (const std::string& id : told->SubBuilds)
        if (id == flooded || id.starts_with(flooded + "-")) copies.push_back(id);
    ASSERT_EQ(copies.size(), FLOOD + 1) << "messages lost or told twice";
    for (std::size_t copy = 0; copy < FLOOD; ++copy)
        ASSERT_EQ(copies[copy], flooded + "-" + std::to_string(copy)) << "out of order";
    EXPECT_EQ(copies.back(), flooded);
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

/// How many messages a line told: itself, and those that it counts.
std::size_t MessagesTold(const std::string& line) {
    std::size_t more = 0;
    if (const std::size_t count = line.find(" (and "); count != std::string::npos)
        std::sscanf(line.c_str() + count, " (and %zu more like it)", &more);
    return 1 + more;
}

// The server floods the builder under test with sub-build messages that each name a sub-build of their own, as a
// server that has lost track of its session does: no two are alike, and each writes its lines with other values. The
// log takes a few of each kind of line a second and tells how many more came, errors as errors; the device builds
// on.
TEST_F(CoBuildingFlood, OfMessagesThatDifferWritesAFewLinesOfEachKindAndTheirCount) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const auto subBuilds = std::make_shared<std::size_t>(0);
    Connection().OnSubBuildMessage +=
        [subBuilds](const std::string& type, const auto&) { *subBuilds += type == "subbuildcompleted"; };
    const std::size_t linesBefore = Log.Entries.size();
    Server->Inject({.InstallId = InstallId(),
                    .At = "subbuildcompleted",
                    .What = LinkFault::Kind::Flood,
                    .Copies = FLOOD,
                    .VariesCopies = true});
    ASSERT_TRUE(FinishModel([&] { return *subBuilds > FLOOD; })) << *subBuilds << " sub-build messages";
    Awaited = "the counts of the lines held back";
    const double read = Engine::Time::Real();
    EXPECT_TRUE(PlayUntil([&] { return Engine::Time::Real() - read > 1.5; }, 10s));

    std::size_t lines = 0;
    std::size_t told = 0;
    for (std::size_t line = linesBefore; line < Log.Entries.size(); ++line) {
        const std::string& message = Log.Entries[line].Message;
        ++lines;
        if (message.find("subbuildcompleted") != std::string::npos) told += MessagesTold(message);
    }
    fmt::print("A flood of {} messages that differ: {} lines in the log while it lasted\n", FLOOD, lines);
    EXPECT_LT(lines, FLOOD / 10) << "lines for each message";
    EXPECT_GE(told, FLOOD) << "messages that were not told";
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_THAT(ErrorsBut({}), testing::IsEmpty());
}

} // namespace
} // namespace Testing
