#include "journeys/faults/CoBuildingParty.h"

#include "co-building/launcher/ILauncherControl.h"
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/protocol/WebSocketMessageBroadcast.h"
#include "engine/async/Time.h"
#include "engine/core/Collections.h"

namespace Testing {
namespace {

using namespace std::chrono_literals;
using Engine::Contains;

constexpr const char* ANOTHER_PARTY = "c41e-another-party";

/// A party whose server sends the builder under test the word that it has joined a party that it never asked for, as
/// a server that mixes up its links does: the session of another party, with that party's builder in it.
struct CoBuildingStrayMessages : CoBuildingParty {
    void SendTheOtherPartysJoin() {
        const Session* own = Server->SessionOf(InstallId());
        ASSERT_NE(own, nullptr);
        auto stranger = std::make_shared<Builder>();
        stranger->Id = "builder-5";
        stranger->Name = "Pip";
        stranger->InstallId = "install-of-a-stranger";
        stranger->BuilderIndex = 0;
        stranger->BuilderState = std::string(Builder::StateConnected);
        auto theirs = std::make_shared<Session>();
        theirs->Id = ANOTHER_PARTY;
        theirs->ProductNumber = own->ProductNumber;
        theirs->SubModelId = own->SubModelId;
        theirs->Revision = own->Revision;
        theirs->State = own->State;
        theirs->AddBuilder(stranger);
        auto payload = std::make_shared<SessionAndBuilderData>();
        payload->Type = std::string(WebSocketMessageBroadcast::MessageSessionJoined);
        payload->Session = theirs;
        payload->Builder = stranger;
        MessageSessionAndBuilderData message;
        message.ProtocolVersion = "5.0.0";
        message.MessageType = std::string(WebSocketMessageBroadcast::MessageSessionJoined);
        message.Message = payload;
        const auto link = Server->LinkOf(InstallId());
        ASSERT_TRUE(link);
        link->Send(ProtocolJson::Write(message));
    }

    /// The device kept to its own party: the session that it holds, the player that it is, and nothing that it asked
    /// of the server under the other party's id; it said why it let the message go.
    void KeptToItsParty(const std::string& sessionId, const std::string& playerId) {
        EXPECT_EQ(Connection().Session()->Id, sessionId);
        ASSERT_TRUE(Connection().Session()->GetMyBuilder());
        EXPECT_EQ(Connection().Session()->GetMyBuilder()->Id, playerId);
        EXPECT_EQ(Content.CountOf(ANOTHER_PARTY), 0) << "asked the server about the other party";
        EXPECT_TRUE(Log.Has(std::string("Dropped sessionjoined for session ") + ANOTHER_PARTY)) << Story();
        EXPECT_THAT(Popups, testing::IsEmpty());
    }
};

// In the building phase: the device keeps its own party's session and its own player in it, asks the server nothing
// under the other party's id, and its connection is dealt and finishes three more steps while the others build on. A
// device that followed the message shows the same hub and the same steps; only its session and its player tell.
TEST_F(CoBuildingStrayMessages, InABuildAreDroppedAndTheBuilderBuildsOn) {
    ASSERT_TRUE(GatherAndStart()) << Story();
    const std::string sessionId = Connection().Session()->Id;
    const std::string playerId = Connection().Session()->GetMyBuilder()->Id;
    const std::size_t othersBefore = StepsOfOthers();
    SendTheOtherPartysJoin();
    Awaited = "the stray message to be read";
    const double sent = Engine::Time::UnscaledNow();
    ASSERT_TRUE(PlayUntil([&] { return Engine::Time::UnscaledNow() - sent > 2; }));

    EXPECT_TRUE(FinishSteps(3));
    EXPECT_TRUE(GoesOn(othersBefore));
    KeptToItsParty(sessionId, playerId);
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

// In the lobby: the device stays in its party, no popup comes, and the build that the host starts begins.
TEST_F(CoBuildingStrayMessages, InTheLobbyAreDroppedAndThePartyStarts) {
    Others.push_back(std::make_unique<OtherBuilder>(Content.Origin(), Server->WebSocketUrl(), "install-other-1"));
    Connection().HostSession(Sku::CO_BUILDING);
    Awaited = "the session to be hosted";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Heard, "sessionjoined") && Connection().IsConnected(); })) << Story();
    const std::string sessionId = Connection().Session()->Id;
    const std::string playerId = Connection().Session()->GetMyBuilder()->Id;
    Others.front()->Join(sessionId);
    Awaited = "the other builder to join";
    ASSERT_TRUE(PlayUntil([&] { return Connection().Session()->Builders().size() == 2; })) << Story();

    SendTheOtherPartysJoin();
    // Longer than the device took to leave its party when it followed the message.
    Awaited = "the lobby to stand for a while";
    const double sent = Engine::Time::UnscaledNow();
    ASSERT_TRUE(PlayUntil([&] { return Engine::Time::UnscaledNow() - sent > 15 || !Connection().IsConnected(); }, 30s));
    EXPECT_TRUE(Connection().IsConnected()) << Story();
    EXPECT_TRUE(Experience->Launcher()) << "it left the lobby";
    KeptToItsParty(sessionId, playerId);

    Connection().ActionsHandler().SendStartBuilding().Forget();
    Awaited = "the build to start";
    ASSERT_TRUE(PlayUntil([&] { return Contains(Heard, "buildstarted"); })) << Story();
    for (const auto& other : Others) other->Manager->ActionsHandler().SendIdleBuilder().Forget();
    if (!Experience->IsSessionLoaded()) {
        StartSessionEventArgument start;
        Experience->Notify(start);
    }
    Awaited = "the first step";
    EXPECT_TRUE(PlayUntil([&] { return IsBuilding(); })) << Story();
    EXPECT_TRUE(FinishSteps(1));
    EXPECT_THAT(Log.Errors(), testing::IsEmpty());
}

} // namespace
} // namespace Testing
