/*
 * Runs both ends of a proxied web socket in one process and checks what each end hears and in
 * which order, then how a local server answers debug requests. The fixture's handlers add a line
 * to Heard for each event, and Take hands the lines over and empties the list. Connecting, closing
 * and faking a disconnect report at once; sent text waits in a queue until DispatchMessageQueue,
 * and the task of an ended link completes once frames are run.
 */
#include <gtest/gtest.h>

#include "co-building/simulated-server/LocalServer.h"
#include "co-building/simulated-server/WebSocketProxy.h"
#include "engine/text/Format.h"
#include "support/engine/Frames.h"

namespace QudaPlatform::CoBuilding {
namespace {

using namespace Testing;

/// A proxy whose both ends write down what they hear, the device's end with the link of each event.
class Proxy : public testing::Test {
protected:
    void SetUp() override {
        Socket->Opened += [this](WebSocketLinkId link) { Heard.push_back(Format("client {0} open", link)); };
        Socket->MessageReceived += [this](WebSocketLinkId link, ByteView bytes) {
            Heard.push_back(Format("client {0} {1}", link, AsText(bytes)));
            // Thrown after the line is written, so the bad frame still shows in Heard.
            if (AsText(bytes) == "bad") throw InvalidOperationException("bad frame");
        };
        Socket->Failed += [this](WebSocketLinkId link, const std::string& error) {
            Heard.push_back(Format("client {0} error {1}", link, error));
        };
        Socket->Closed += [this](WebSocketLinkId link, WebSocketCloseCode code, const std::string&) {
            Heard.push_back(Format("client {0} close {1}", link, int(code)));
        };
        Socket->OnOpenServer += [this](const ClientConnectInfo&) { Heard.push_back("server open"); };
        Socket->OnMessageServer += [this](ByteView bytes, const ClientConnectInfo&) {
            Heard.push_back("server " + std::string(AsText(bytes)));
            // Sent from inside a dispatch, the reply is queued and heard at the next one.
            Socket->SendTextServer("reply", Socket->Client);
        };
        Socket->OnErrorServer += [this](const ClientConnectInfo&) { Heard.push_back("server error"); };
        Socket->OnCloseServer += [this](const ClientConnectInfo&) { Heard.push_back("server close"); };
    }

    std::vector<std::string> Take() { return std::exchange(Heard, {}); }

    Ref<WebSocketProxy> Socket = Make<WebSocketProxy>();
    std::vector<std::string> Heard;
};

using Lines = std::vector<std::string>;

TEST_F(Proxy, AnswersAtTheNextDispatchAndDelaysOnlyWhatTheDeviceSends) {
    Socket->SetHeaders({{"x-tavo-sembra-installid", "install-3"}});
    const Task<> link = Socket->Connect();
    // Both ends hear of the opening inside Connect, before its task is done; the task lasts as
    // long as the link.
    EXPECT_EQ(Take(), (Lines{"server open", "client 1 open"}));
    EXPECT_EQ(Socket->Client.InstallId, "install-3");
    EXPECT_EQ(Socket->Client.Id, "");

    Await(Socket->SendText("hello"));
    Socket->DispatchMessageQueue();
    EXPECT_EQ(Take(), (Lines{"server hello"}));
    Socket->DispatchMessageQueue();
    EXPECT_EQ(Take(), (Lines{"client 1 reply"}));

    // With a latency of 200 ms, 150 ms of running leaves the text undelivered; once the send has
    // been awaited, the next dispatch hands it over.
    Socket->SetLatency(200);
    const Task<> sending = Socket->SendText("later");
    RunFor(std::chrono::milliseconds(150));
    Socket->DispatchMessageQueue();
    EXPECT_TRUE(Take().empty());
    Await(sending);
    Socket->DispatchMessageQueue();
    EXPECT_EQ(Take(), (Lines{"server later"}));
    EXPECT_FALSE(link.IsCompleted());
}

TEST_F(Proxy, LosesOnlyTheFrameWhoseHandlerThrows) {
    const Task<> link = Socket->Connect();
    Take();
    for (const char* frame : {"one", "bad", "two"}) Socket->SendTextServer(frame, Socket->Client);
    // A dispatch can read several frames: this one delivers "one" and then "bad", whose exception
    // leaves the call. The bad frame is already out of the queue, so the later dispatches go on
    // with "two" and don't meet it again.
    EXPECT_THROW(Socket->DispatchMessageQueue(), InvalidOperationException);
    Socket->DispatchMessageQueue();
    Socket->DispatchMessageQueue();
    EXPECT_EQ(Take(), (Lines{"client 1 one", "client 1 bad", "client 1 two"}));
}

TEST_F(Proxy, EndsEveryWayOutOfTheOpenStateInAServerCloseAndANormalClose) {
    const Task<> link = Socket->Connect();
    Take();
    Socket->FakeDisconnect();
    // The error and the server's close come inside the call, but the device hears its close only
    // after the link's loop has run, which also tells the server of the close a second time.
    // Handlers must bear a repeated close.
    EXPECT_EQ(Take(), (Lines{"server error", "server close", "client 1 error Fake Disconnect"}));
    RunFrames(2);
    EXPECT_EQ(Take(), (Lines{"server close", "client 1 close 1000"}));
    EXPECT_TRUE(link.IsCompleted());
    // Reopens under link number 1 and without a server open, although that link's task is
    // complete.
    Socket->FakeReconnect();
    EXPECT_EQ(Take(), (Lines{"client 1 open"}));
    EXPECT_EQ(Socket->State(), WebSocketState::Open);

    // What the server sent over the link that the next connect replaces is never read.
    Socket->SendTextServer("late", Socket->Client);
    const Task<> second = Socket->Connect();
    EXPECT_EQ(Socket->CurrentLink(), 2u);
    Socket->SendTextServer("fresh", Socket->Client);
    Socket->DispatchMessageQueue();
    EXPECT_EQ(Take(), (Lines{"server open", "client 2 open", "client 2 fresh"}));
    const Task<> closing = Socket->Close();
    EXPECT_EQ(Socket->State(), WebSocketState::Closed);
    EXPECT_EQ(Take(), (Lines{"server close", "client 2 close 1000"}));
    RunFrames(2);
    // The ending link says so once more.
    EXPECT_EQ(Take(), (Lines{"server close", "client 2 close 1000"}));
    EXPECT_TRUE(second.IsCompleted());
}

TEST_F(Proxy, ReadsTheClientFromTheTokenOrFailsTheConnect) {
    const std::string payload = WebSocketProxy::EncodeTo64(R"({"sub":"builder-42","name":"Ann"})");
    const struct {
        std::string Header;
        // Null marks a header that must fail the connect: too few parts, a middle part that isn't
        // base64, or a payload without a subject.
        const char* Id;
    } cases[] = {
        {"Bearer head." + payload + ".signature", "builder-42"},
        // Unpadded, as signed tokens are.
        {"a." + payload.substr(0, payload.find('=')) + ".c", "builder-42"},
        // The subject as the payload's last member.
        {"a." + WebSocketProxy::EncodeTo64(R"({"name":"Ann","sub":"builder-7"})") + ".c", "builder-7"},
        {"only.two", nullptr},
        {"a.%%%.c", nullptr},
        {"a." + WebSocketProxy::EncodeTo64(R"({"name":"Ann"})") + ".c", nullptr},
    };
    for (const auto& c : cases) {
        const TaskScope waits;
        const Ref<WebSocketProxy> socket = Make<WebSocketProxy>();
        std::vector<std::string> events;
        socket->Failed += [&](WebSocketLinkId, const std::string&) { events.push_back("error"); };
        socket->Closed += [&](WebSocketLinkId, WebSocketCloseCode code, const std::string&) {
            events.push_back(std::to_string(int(code)));
        };
        socket->SetHeaders({{"Authorization", c.Header}});
        const Task<> link = socket->Connect();
        if (c.Id) {
            EXPECT_EQ(socket->Client.Id, c.Id) << c.Header;
            EXPECT_TRUE(events.empty()) << c.Header;
            Await(socket->Close());
        } else {
            // A refused token doesn't make Connect throw: the task comes back already done, after
            // an error and then code 1006, the one for an abnormal closure.
            EXPECT_TRUE(link.IsCompleted()) << c.Header;
            EXPECT_EQ(events, (std::vector<std::string>{"error", "1006"})) << c.Header;
        }
        // The socket's loop would tell this case's list of its end after the case.
        waits.CancelPending();
    }
}

TEST(LocalServerDebugRequests, RunAControlByNameWithItsArgumentAsText) {
    const Ref<LocalServer> server = Make<LocalServer>();
    server->GenerateWebSocketProxy();
    const struct {
        const char* Method;
        const char* Parameter;
        bool Answer;
    } cases[] = {
        {"SetUseBags", "false", true},         {"SetSplitMultibuilds", "False", true},
        {"SetLatency", "250", true},           {"SetLatency", "soon", false},
        {"SetUseBags", "maybe", false},        {"TestHandoverReceive", "any", true},
        {"GenerateWebSocketProxy", "", false}, {"NoSuchControl", "1", false},
    };
    // One server takes the cases in order, so the refused values "soon" and "maybe" come after
    // accepted ones, and the checks below show that they changed nothing: latency stays 250 and
    // bags stay off.
    for (const auto& c : cases) {
        const DebugAnswer answer = server->HandleDebugRequest(LocalServerDebugRequest(c.Method, c.Parameter));
        EXPECT_EQ(DebugRequestResult<bool>::In(answer), c.Answer) << c.Method << " " << c.Parameter;
    }
    EXPECT_FALSE(server->Switches().UseBags);
    EXPECT_FALSE(server->Switches().SplitMultibuilds);
    EXPECT_EQ(server->GetLatency(), 250);

    const DebugAnswer instance = server->HandleDebugRequest(LocalServerDebugRequestInstance());
    // Compared as the interface pointer, which needn't have the same address as the server object.
    EXPECT_EQ(DebugRequestResult<Handle<ILocalServerController>>::In(instance).Get(),
              static_cast<ILocalServerController*>(server.Get()));
    // A request of a kind the server doesn't handle gives null, unlike an unknown control name,
    // which gives an answer of false.
    EXPECT_EQ(server->HandleDebugRequest(DebugRequestClickNextStepButton()), nullptr);
}

} // namespace
} // namespace QudaPlatform::CoBuilding
