/*
 * Drives a WebSocketServer over loopback with test clients and checks which events it raises and
 * in what order. The fixture registers two echoing services whose handlers append a line to Seen
 * for an open, a message, a failure or a close. A test acts through a client, waits in Saw until
 * Seen is long enough, then compares the whole list, so the counts given to Saw run on through a
 * test. The admission test builds its own server, because its predicate has to be set before
 * Start.
 */
#include <gmock/gmock.h>

#include "engine/net/WebSocketServer.h"
#include "support/engine/Frames.h"
#include "support/engine/WebSocketClient.h"

namespace Engine {
namespace {

using namespace Testing;
using Client = WebSocketClient;

struct WebSockets : testing::Test {
    WebSockets() {
        for (const char* path : {"/Echo", "/Other"}) {
            Server->AddService(path, [this](WebSocketConnection& connection) {
                Seen.push_back("open " + connection.Request.Path + connection.Request.Query);
                connection.MessageReceived += [this, &connection](const std::string& text) {
                    Seen.push_back(text);
                    connection.Send(text);
                };
                connection.Failed += [this] { Seen.push_back("failed"); };
                connection.Closed += [this](const std::string& reason) { Seen.push_back("closed " + reason); };
            });
        }
        Server->Start();
    }

    ~WebSockets() override { Server->Stop(); }

    bool Saw(std::size_t count) {
        const BackgroundWork clientsAreTalking;
        return RunUntil([&] { return Seen.size() >= count; });
    }

    std::vector<std::string> Seen;
    Ref<WebSocketServer> Server = Make<WebSocketServer>(0, WebSocketServer::Interfaces::Loopback);
};

TEST_F(WebSockets, EchoesAndBroadcastsByPath) {
    Client first(Server->Port(), "/Echo?a=1");
    Client second(Server->Port(), "/Echo");
    Client other(Server->Port(), "/Other");
    first.Send("hello");
    // Three opens and one message make four; the connections are independent, so the order among
    // them is left open.
    ASSERT_TRUE(Saw(4));
    EXPECT_THAT(Seen, testing::UnorderedElementsAre("open /Echo?a=1", "open /Echo", "open /Other", "hello"));

    Server->Broadcast("/Echo", "news");
    Server->Broadcast("/Other", "other news");
    EXPECT_EQ(first.Receive(), "hello");
    EXPECT_EQ(first.Receive(), "news");
    EXPECT_EQ(second.Receive(), "news");
    EXPECT_EQ(other.Receive(), "other news");
}

TEST_F(WebSockets, ReportsEveryWayOfEnding) {
    Client(Server->Port(), "/Echo").Stream.close({boost::beast::websocket::close_code::normal, "bye"});
    ASSERT_TRUE(Saw(2));
    // Closes the socket under the WebSocket without a close frame, so the server raises a failure
    // and then a close with no reason, taking the count from 2 to 5.
    Client(Server->Port(), "/Echo").Stream.next_layer().close();
    ASSERT_TRUE(Saw(5));
    {
        Client dismissed(Server->Port(), "/Echo");
        ASSERT_TRUE(Saw(6));
        // Index 0 is this client only because the two earlier connections have ended and left the
        // list.
        Server->Connections("/Echo").at(0)->Close("enough");
        EXPECT_ANY_THROW(dismissed.Receive());
    }
    ASSERT_TRUE(Saw(7));
    Client last(Server->Port(), "/Echo");
    ASSERT_TRUE(Saw(8));
    // The ninth event gets no wait of its own, so Stop has to raise the close before it returns.
    // The fixture's destructor then stops the server a second time.
    Server->Stop();
    EXPECT_ANY_THROW(last.Receive());
    EXPECT_THAT(Seen, testing::ElementsAre("open /Echo", "closed bye", "open /Echo", "failed", "closed ", "open /Echo",
                                           "closed enough", "open /Echo", "closed "));
}

TEST_F(WebSockets, RefusesUnknownPathsAndTakenPorts) {
    EXPECT_ANY_THROW(Client(Server->Port(), "/Unknown"));
    const auto rival = Make<WebSocketServer>(Server->Port(), WebSocketServer::Interfaces::Loopback);
    // A taken port does not make Start throw; it shows only in IsListening.
    rival->Start();
    EXPECT_FALSE(rival->IsListening());
}

TEST(WebSocketServerAdmission, TurnsAwayTheHandshakesThatItIsToldToAndOpensTheRest) {
    const auto server = Make<WebSocketServer>(0, WebSocketServer::Interfaces::Loopback);
    int opened = 0;
    server->AddService("/Echo", [&](WebSocketConnection&) { ++opened; });
    // Query keeps its leading question mark, so the two clients below give "?away" and "?back".
    server->SetTurnedAway([](const WebSocketConnection::Handshake& request) { return request.Query == "?away"; });
    server->Start();
    EXPECT_ANY_THROW(Client(server->Port(), "/Echo?away"));
    Client welcome(server->Port(), "/Echo?back");
    {
        const BackgroundWork clientIsTalking;
        EXPECT_TRUE(RunUntil([&] { return opened == 1; }));
    }
    EXPECT_THROW(server->SetTurnedAway({}), InvalidOperationException) << "only before it starts";
    // The service's handler holds a reference to opened, which is destroyed before server because
    // it is declared later.
    server->Stop();
}

} // namespace
} // namespace Engine
