/*
 * Drives the party code, build history and completed sub-build handlers of one test device against
 * a scripted server in the same process. A test joins a session, starts a request, and the
 * server's OnAction callback picks the reply by the action name. Callbacks append strings to one
 * shared Outcome, so a test can check how many results came and in which order. A request's reply
 * arrives while Server.WaitFor or a frame runner is working, so expectations about replies come
 * after such a call, whereas sub-builds added directly are checked at once.
 */
#include <gmock/gmock.h>

#include "co-building/connection/BuildHistoryRequestHandler.h"
#include "co-building/connection/CompletedSubBuildsRequestHandler.h"
#include "co-building/connection/PartyCodeRequestHandler.h"
#include "engine/core/Limits.h"
#include "engine/text/Format.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "support/engine/Processes.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;
using testing::ElementsAre;
namespace Frames = ServerFrames;

/// What one request ended with.
struct Outcome {
    // Successes and failures share this list, so one comparison also proves their order and that
    // nothing was reported twice.
    std::vector<std::string> Results;

    // The returned action holds a pointer to this Outcome, which must therefore stay in place for
    // as long as a request may still call back. The describe function is copied into the action,
    // so a temporary lambda may be passed.
    template <class T>
    Action<T> Completed(std::function<std::string(const T&)> describe) {
        return [this, describe](T value) { Results.push_back(describe(value)); };
    }
    // The prefix keeps a failure text from being mistaken for a described success: "timeout" is
    // stored as "failed timeout".
    Action<std::string> Failed() {
        return [this](std::string failure) { Results.push_back("failed " + failure); };
    }
};

struct RequestHandlers : testing::Test {
    // Declared before Device, whose initializer uses it; members are initialized in declaration
    // order.
    ScriptedCoBuildingServer Server;
    Ref<TestDevice> Device = Make<TestDevice>(Server, "install-a");
    Outcome Outcome;
    // Read each time an action arrives, so a test can turn it off after joining and leave later
    // code requests unanswered.
    bool AnswersPinCodes = true;

    void SetUp() override {
        Device->Connection->SetConnectionMonitor(false);
        // A test that needs other replies assigns its own callback, which replaces this one
        // entirely, pin codes included.
        Server.OnAction = [this](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
            if (action == "getpincode" && AnswersPinCodes)
                Server.Send(peer,
                            Frames::Message("sessionpincode", R"({"Pincode":{"Value":"274163","SessionId":"party-1",)"
                                                              R"("Ttl":"2099-01-01T00:00:00+00:00"}})"));
        };
    }

    IPartyCodeRequestHandler& PartyCodes() { return Device->Manager->PartyCodeRequestHandler(); }
    Action<std::shared_ptr<Pincode>> CodeArrived() {
        return Outcome.Completed<std::shared_ptr<Pincode>>([](const auto& code) { return code->Value; });
    }
};

TEST_F(RequestHandlers, APartyCodeComesFromTheServerOnceAndThenFromWhatTheConnectionKeeps) {
    // Made before joining, so it fails and leaves no request pending; otherwise the first request
    // after joining would be refused as well.
    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), false);
    Device->JoinStartedSession("party-1", "b-1");
    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), false);
    // No frames run between this call and the one above, so that request is still in flight. The
    // refusal is therefore recorded ahead of the code "274163", although its request was made
    // later.
    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), false);
    EXPECT_TRUE(PartyCodes().IsWaitingForResponse());
    ASSERT_TRUE(Server.WaitFor([&] { return Outcome.Results.size() == 3; }));
    EXPECT_THAT(Outcome.Results, ElementsAre("failed not connected", "failed already requesting", "274163"));

    // The kept code is reported before RequestAsync returns, which is why the next line checks it
    // without waiting. The server's count stays at 1.
    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), false);
    EXPECT_EQ(Outcome.Results.back(), "274163");
    EXPECT_FALSE(PartyCodes().IsWaitingForResponse());
    EXPECT_EQ(Server.CountOf("getpincode"), 1);
    // Passing true skips the kept code and asks the server again: the fifth result arrives and the
    // count goes from 1 to 2.
    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), true);
    ASSERT_TRUE(Server.WaitFor([&] { return Outcome.Results.size() == 5; }));
    EXPECT_EQ(Server.CountOf("getpincode"), 2);
}

TEST_F(RequestHandlers, AnUnansweredRequestTimesOutInWallClockTimeAndAStoppedOneIsCanceled) {
    Device->JoinStartedSession("party-1", "b-1");
    AnswersPinCodes = false;
    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), true);
    // The two waits enclose the time limit: nothing has failed after 9.9 s, and the failure has
    // come by 10.2 s.
    RunFor(9.9s);
    EXPECT_TRUE(Outcome.Results.empty());
    RunFor(0.3s);
    EXPECT_THAT(Outcome.Results, ElementsAre("failed timeout"));

    PartyCodes().RequestAsync(CodeArrived(), Outcome.Failed(), true);
    PartyCodes().ForceStopRequest();
    // Frames are run before checking, so a second report of the same cancellation would show up as
    // an extra result.
    RunFrames(2);
    EXPECT_THAT(Outcome.Results, ElementsAre("failed timeout", "failed canceled"));
    EXPECT_FALSE(PartyCodes().IsWaitingForResponse());
}

TEST_F(RequestHandlers, TheFirstHistoryIsHeardTwiceAndEachReplyEmptiesTheListGivenOutBefore) {
    IBuildHistoryRequestHandler& history = Device->Manager->BuildHistoryRequestHandler();
    Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue& data) {
        // A request may leave BuilderId out, but if it is there it must carry the install id
        // "install-a", not the session's builder id "b-1".
        EXPECT_FALSE(data.Contains("BuilderId") && data["BuilderId"].AsString() != "install-a");
        if (action == "requesthistory")
            Server.Send(peer, Frames::Message("stephistory", R"({"StepHistory":[{"StepId":"s-1"},{"StepId":"s-2"}]})"));
    };
    int completions = 0;
    history.OnRequestComplete += [&](const auto&) { ++completions; };
    // Taken before any reply, to show below that a list handed out earlier does not receive the
    // new steps. A caller has to fetch the history again after each completion.
    const auto before = history.GetBuildHistory();
    Device->JoinStartedSession("party-1", "b-1");
    for (int request = 0; request < 2; ++request) {
        history.RequestAsync([&](const auto&) { Outcome.Results.push_back("history"); }, Outcome.Failed(), false);
        ASSERT_TRUE(Server.WaitFor([&] { return Outcome.Results.size() == static_cast<std::size_t>(request + 1); }));
    }
    // The first reply raises the event twice and the second raises it once, 2 + 1 = 3, while the
    // request's own callback runs once per request.
    EXPECT_EQ(completions, 3);
    EXPECT_EQ(Server.Last().Frames.back()["compression"].AsString(), "Brotli");
    EXPECT_TRUE(before->empty());
    // Two replies of two steps each leave 2 entries, not 4, so a reply replaces the history
    // instead of adding to it.
    EXPECT_EQ(history.GetBuildHistory()->size(), 2);
    EXPECT_TRUE(history.HistoryIsUpToDate);
}

// A server that has lost track of its session sends sub-builds of their own by the thousand, and then again: each finds
// its entry at the same cost however many came before it, no two entries share a sub-build, and the list stops at its
// ceiling.
TEST_F(RequestHandlers, ThousandsOfSubBuildsEachFindTheirEntryAtOnce) {
    Device->JoinStartedSession("party-1", "b-1");
    ISubBuildsListRequestHandler& completed = Device->Manager->SubBuildsListRequestHandler();
    constexpr int COUNT = 20'000;
    // Processor time of this thread is measured, not elapsed time, so a busy machine that makes
    // the thread wait does not count against the limit.
    const double before = ThreadProcessorSeconds();
    // The second pass repeats the same ids under another builder, so it exercises finding existing
    // entries as well as adding new ones, 40,000 calls in all.
    for (const char* builder : {"b-7", "b-1"})
        for (int index = 0; index < COUNT; ++index)
            completed.AddCompletedSubBuild(
                {.SubBuildId = Format("sub-build-{0}", index), .BuilderId = builder, .InstallId = "install-a"});
    const double spent = ThreadProcessorSeconds() - before;
    fmt::print("{} sub-builds added twice: {:.0f} ms of the main thread\n", COUNT, spent * 1000);
    ASSERT_EQ(completed.SubBuildsCompleted().size(), Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS);
    // The last held entry was added by "b-7"; reading "b-1" here proves that the second pass
    // reached it and changed it in place.
    EXPECT_EQ(completed.SubBuildsCompleted().back()->CompletedBy, "b-1");
    // Searched for in the whole list each, they took 12 s under the sanitizers.
    EXPECT_LT(spent, 4.0);
}

// The list that the hub looks through as it shows holds no more one message at a time than a whole answer may bring.
TEST_F(RequestHandlers, SubBuildsAddedOneAtATimeStopAtTheCeilingOfTheListAndTheHeldOnesStillChange) {
    Device->JoinStartedSession("party-1", "b-1");
    ISubBuildsListRequestHandler& completed = Device->Manager->SubBuildsListRequestHandler();
    // Held by reference, so later additions show through it without another call.
    const auto& list = completed.SubBuildsCompleted();
    constexpr std::size_t CEILING = Limits::MOST_CO_BUILDING_COMPLETED_SUB_BUILDS;
    // The bound is inclusive, which makes one addition more than the list may hold.
    for (std::size_t index = 0; index <= CEILING; ++index)
        completed.AddCompletedSubBuild(
            {.SubBuildId = Format("sub-build-{0}", index), .BuilderId = "b-7", .InstallId = "install-g"});
    ASSERT_EQ(list.size(), CEILING);
    // The surplus newcomer is the one dropped, and no older entry makes room for it: the last id
    // stays CEILING - 1.
    EXPECT_EQ(list.back()->SubBuildId, Format("sub-build-{0}", CEILING - 1));

    // An id already held is updated even when the list is full, and it keeps its place at the
    // front.
    completed.AddCompletedSubBuild({.SubBuildId = "sub-build-0", .BuilderId = "b-1", .InstallId = "install-a"});
    ASSERT_EQ(list.size(), CEILING);
    EXPECT_EQ(list.front()->CompletedBy, "b-1");
    EXPECT_EQ(list.front()->CompletedByBuilder, Device->Manager->GetMyBuilder());
}

TEST_F(RequestHandlers, CompletedSubBuildsKeepTheirOwnBuildersAndTheAvatarsTheyCameWith) {
    Device->JoinStartedSession("party-1", "b-1");
    ISubBuildsListRequestHandler& completed = Device->Manager->SubBuildsListRequestHandler();
    const auto& list = completed.SubBuildsCompleted();
    // Built by somebody who has left: a stand-in with the avatar that the message names.
    completed.AddCompletedSubBuild({.SubBuildId = "wheel",
                                    .FromBuilderId = "b-7",
                                    .InstallId = "install-g",
                                    .BuilderIndex = 3,
                                    .AvatarIndex = 11});
    // The same sub-build now names the local builder. The entry is merged, not duplicated: its
    // builder changes to "b-1", while the avatar stays 11 from the first message and the 4 is
    // ignored.
    completed.AddCompletedSubBuild(
        {.SubBuildId = "wheel", .BuilderId = "b-1", .InstallId = "install-a", .AvatarIndex = 4});
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->CompletedBy, "b-1");
    EXPECT_EQ(list[0]->AvatarIndex, 11);
    EXPECT_EQ(list[0]->BuilderState, "Connected");
    EXPECT_EQ(list[0]->CompletedByBuilder, Device->Manager->GetMyBuilder());

    completed.AddCompletedSubBuild(
        {.SubBuildId = "door", .FromBuilderId = "b-7", .InstallId = "install-g", .AvatarIndex = 9});
    EXPECT_EQ(list[1]->AvatarIndex, 9);
    EXPECT_EQ(list[1]->CompletedByBuilder->Id, "b-7");
    EXPECT_EQ(list[1]->CompletedByBuilder->AvatarIndex, 9);

    Server.OnAction = [&](ScriptedCoBuildingServer::Peer& peer, const std::string& action, const JsonValue&) {
        if (action == "requestcompletedsubbuilds")
            Server.Send(peer,
                        Frames::Message(
                            "completedsubbuilds",
                            R"({"SubBuilds":[{"SubBuildId":"roof","CompletedBy":"b-1","InstallId":"install-a"}]})"));
    };
    completed.RequestAsync([&](const auto&) { Outcome.Results.push_back("listed"); }, Outcome.Failed(), false);
    ASSERT_TRUE(Server.WaitFor([&] { return !Outcome.Results.empty(); }));
    // The answer must refill the same list object, since the reference taken at the start is read
    // again below.
    ASSERT_EQ(&completed.SubBuildsCompleted(), &list);
    // A whole answer replaces what single messages had added: "wheel" and "door" are gone and
    // "roof" alone remains.
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0]->SubBuildId, "roof");
    EXPECT_TRUE(completed.AnyCompletedSubBuilds());
}

} // namespace
} // namespace QudaPlatform::CoBuilding
