/*
 * Calls the actions handler with a sender that keeps each action as JSON instead of putting it on
 * a connection, and compares the text with what the protocol expects. The fixture shares its
 * session with the handler, so a test can change the session and see the next request change. The
 * sender's task is what the caller gets to see: completed at once in the fixture, held open and
 * then failed in the last test.
 */
#include "co-building/protocol/ProtocolJson.h"
#include "co-building/web-socket/WebSocketActionsHandler.h"

#include <gmock/gmock.h>

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Engine;

/// What the sender handed to the connection.
struct Sent {
    std::string Json;
    // An absent id and a given one are different outcomes here, and the comparison in the tests
    // keeps them apart.
    std::optional<std::string> SessionId;
};

struct ActionsHandlerTest : testing::Test {
    // Members are built in the order they are declared, so the session has to stand before the
    // handler that receives it.
    std::shared_ptr<Session> SessionCopy = std::make_shared<Session>();
    std::vector<Sent> Sends;
    Ref<WebSocketActionsHandler> Actions = Make<WebSocketActionsHandler>(
        [this](std::shared_ptr<WebSocketAction> action, std::optional<std::string> id) {
            // The action is written out on the spot, so the tests compare the text as it stood at
            // the moment of sending.
            Sends.push_back({ProtocolJson::Write(*action), std::move(id)});
            return Task<>();
        },
        SessionCopy);

    // Takes the one send since the last call and clears the list, so each call checks a single
    // action. If nothing was sent, the expectation fails and a blank entry comes back, as back()
    // on an empty vector would be undefined.
    Sent Only() {
        EXPECT_EQ(Sends.size(), 1u);
        Sent sent = Sends.empty() ? Sent{} : Sends.back();
        Sends.clear();
        return sent;
    }
};

// The texts are compared whole, so the names of the fields, their order and their upper and lower
// case are all part of what is checked.
TEST_F(ActionsHandlerTest, EveryActionIsWrittenAsTheProtocolHasIt) {
    using Call = std::function<Task<>(WebSocketActionsHandler&)>;
    struct Case {
        Call Send;
        std::string Json;
        std::optional<std::string> SessionId;
    };
    // Most actions leave the session id to the connection and pass none. Joining by session id
    // passes that id, s-9, both inside the message and beside it.
    const Case cases[] = {
        {[](auto& a) { return a.SendGetPin(); }, R"({"action":"getpincode","data":{"BuilderName":"Builder"}})", {}},
        {[](auto& a) { return a.SendAcknowledgeHandover("wheel", "b-2", "i-2"); },
         R"({"action":"acknowledgehandover","data":{"SubBuildId":"wheel","HandoverFromBuilderId":"b-2",)"
         R"("HandoverFromInstallId":"i-2"}})",
         {}},
        {[](auto& a) { return a.SendChooseSubModel("sm-2"); },
         R"({"action":"changesubmodel","data":{"SubModelId":"sm-2"}})",
         {}},
        {[](auto& a) { return a.SendStartBuilding(); }, R"({"action":"startbuild","data":{}})", {}},
        {[](auto& a) { return a.SendResetSession(); }, R"({"action":"resetsession","data":{}})", {}},
        {[](auto& a) { return a.SendDeleteSession(); }, R"({"action":"deletesession","data":{}})", {}},
        {[](auto& a) { return a.SendRequestCompletedSubBuilds(); },
         R"({"action":"requestcompletedsubbuilds","data":{}})",
         {}},
        {[](auto& a) { return a.SendKeepAlive(); }, R"({"action":"keepalive","data":{}})", {}},
        {[](auto& a) { return a.SendIdleBuilder(); }, R"({"action":"idlebuilder","data":{}})", {}},
        {[](auto& a) { return a.SendLeaveSession(); }, R"({"action":"leavesession","data":{}})", {}},
        {[](auto& a) { return a.SendJoinedInfoWithSessionId("s-9", "60101"); },
         R"({"action":"joinsession","data":{"SessionId":"s-9","BuilderName":"Builder","ProductNumber":"60101"}})",
         "s-9"},
        {[](auto& a) { return a.SendJoinedInfoWithPin("271828"); },
         R"({"action":"joinwithpincode","data":{"BuilderName":"Builder","Pincode":"271828"}})", ""},
        {[](auto& a) { return a.SendRequestHost("60101", "test-"); },
         R"({"action":"hostsession","data":{"BuilderName":"Builder","ProductNumber":"60101","SessionIdPrefix":"test-"}})",
         ""},
        {[](auto& a) { return a.SendCompleteStep("root-3"); },
         R"({"action":"completestep","data":{"StepId":"root-3"}})",
         {}},
        {[](auto& a) { return a.SendRequestBuildHistory(true, "b-5"); },
         R"({"action":"requesthistory","data":{"BuilderId":"b-5"},"compression":"Brotli"})",
         {}},
        {[](auto& a) { return a.SendRequestRandomAvatar(); }, R"({"action":"requestavatar","data":{}})", {}},
        {[](auto& a) { return a.SendChooseAvatar(0); }, R"({"action":"chooseavatar","data":{"AvatarIndex":0}})", {}},
        {[](auto& a) { return a.SendRequestAvailableAvatars(); }, R"({"action":"availableavatars","data":{}})", {}},
        {[](auto& a) { return a.SendCompleteMultiBuildStep("wheel-2"); },
         R"({"action":"completemultibuild","data":{"StepId":"wheel-2"}})",
         {}},
        {[](auto& a) { return a.SendRequestBuildersInSession(); }, R"({"action":"buildersinsession","data":{}})", {}},
    };
    for (const Case& each : cases) {
        // The fixture's sender returns a finished task, so the action must be through as soon as
        // the call returns, without a frame or a wait.
        EXPECT_TRUE(each.Send(*Actions).IsCompleted());
        const Sent sent = Only();
        EXPECT_EQ(sent.Json, each.Json);
        EXPECT_EQ(sent.SessionId, each.SessionId) << each.Json;
    }
}

TEST_F(ActionsHandlerTest, HistoryRequestDefaultsToTheOwnBuildersInstallId) {
    // The session has no player yet, so there is no install id to fall back on and the data stays
    // empty. The first argument chooses the compression: false asks for None and true for Brotli.
    Actions->SendRequestBuildHistory(false, "");
    EXPECT_EQ(Only().Json, R"({"action":"requesthistory","data":{},"compression":"None"})");

    auto mine = std::make_shared<Builder>();
    mine->Id = "b-1";
    mine->InstallId = "install-1";
    SessionCopy->AddBuilder(mine);
    // From here on the session knows its own builder. The request then carries install-1 and not
    // the builder's id b-1, although the field is called BuilderId.
    SessionCopy->SetPlayer(*mine);
    Actions->SendRequestBuildHistory(true, "");
    EXPECT_EQ(Only().Json, R"({"action":"requesthistory","data":{"BuilderId":"install-1"},"compression":"Brotli"})");
}

TEST_F(ActionsHandlerTest, ASendThatFailsFailsTheCall) {
    // The test holds the other end of the sender's task, so it decides when the send ends and how.
    TaskCompletionSource<> send;
    const auto actions = Make<WebSocketActionsHandler>(
        [&](std::shared_ptr<WebSocketAction>, std::optional<std::string>) { return send.GetTask(); }, SessionCopy);
    const Task<> sending = actions->SendStartBuilding();
    // The call may not report success while the send is still open.
    EXPECT_FALSE(sending.IsCompleted());
    send.TrySetException(std::make_exception_ptr(InvalidOperationException("closed")));
    // The exception set on the send has to come out of the action's own task, otherwise the caller
    // would never learn that nothing was sent.
    EXPECT_THROW(sending.Result(), InvalidOperationException);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
