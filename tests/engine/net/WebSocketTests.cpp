/*
 * Runs the engine's WebSocket client against the engine's server, a silent TCP listener and a TLS
 * server, and checks its events, states and limits. The fixture turns client events into text in
 * Saw, with their links in Links, and server events into ServerSaw. Client events are raised when
 * DispatchMessageQueue is called, which a frame hook does while IsDispatching is true; tests clear
 * that flag to let frames pile up and then call it themselves. Most tests connect, wait with
 * HasSeen for a running total that includes the first "open", and compare the whole list. The last
 * test moves to a child process, because the trust store is read once a process.
 */
#include <gmock/gmock.h>

#include <httplib.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>

#include <boost/asio/ip/tcp.hpp>

#include <cstdio>
#include <cstdlib>
#include <thread>

#include "engine/net/WebSocket.h"
#include "engine/net/WebSocketServer.h"
#include "engine/storage/Files.h"
#include "engine/storage/Folders.h"
#include "engine/text/Format.h"
#include "support/engine/Frames.h"
#include "support/engine/Processes.h"

namespace Engine {
namespace {

using namespace Testing;
using testing::ElementsAre;
using Code = WebSocketCloseCode;

/// A socket whose events are written down as text, dispatched every frame, against the engine's own server.
struct WebSocketClient : testing::Test {
    WebSocketClient() {
        Server->AddService("/Play", [this](WebSocketConnection& connection) {
            ServerSaw.push_back("open " + connection.Request.Path + connection.Request.Query);
            Handshake = connection.Request;
            // Kept as an id, not a reference, so that ServerEnd looks the connection up afresh.
            NewestOnServer = connection.Id;
            connection.MessageReceived += [this, &connection](const std::string& text) {
                ServerSaw.push_back(text);
                connection.Send("echo " + text);
            };
            connection.Failed += [this](const std::string&) { ServerSaw.push_back("failed"); };
            connection.Closed += [this](const std::string& reason) { ServerSaw.push_back("closed " + reason); };
        });
        Server->Start();
        Socket->Opened += [this](WebSocketLinkId link) {
            Saw.push_back("open");
            Links.push_back(link);
            ++Opens;
        };
        Socket->MessageReceived += [this](WebSocketLinkId link, ByteView bytes) {
            // The cut to 40 characters keeps failure output readable; tests that need a whole
            // frame add a handler of their own.
            Saw.push_back(std::string(AsText(bytes)).substr(0, 40));
            Links.push_back(link);
            // Thrown after both lists have been extended, so Saw and Links stay in step even for
            // the frame whose handler fails.
            if (Saw.back() == "echo throw") throw InvalidOperationException("A handler failed.");
        };
        Socket->Failed += [this](WebSocketLinkId link, const std::string& error) {
            Saw.push_back("failed " + error);
            Links.push_back(link);
        };
        Socket->Closed += [this](WebSocketLinkId link, Code code, const std::string& reason) {
            // An empty reason leaves a trailing space, hence expectations such as "closed 1000 ".
            Saw.push_back(Format("closed {0} {1}", static_cast<int>(code), reason));
            Links.push_back(link);
        };
        Socket->SetURL(Url("/Play"));
    }

    ~WebSocketClient() override { Server->Stop(); }

    std::string Url(const std::string& path) const { return Format("ws://127.0.0.1:{0}{1}", Server->Port(), path); }

    /// Runs frames until the client has seen that many events, each frame no faster than real time.
    bool HasSeen(std::size_t count) {
        const BackgroundWork talking;
        return RunUntil([&] { return Saw.size() >= count; }, 20s);
    }

    /// The server's end of the newest link, once the server has heard of it.
    Ref<WebSocketConnection> ServerEnd() {
        // The client can see its link open before the server's handler has run, so this waits
        // until both have counted the same number of opens. The match is on exactly "open /Play",
        // so it works only for links made without a query. Opens and ServerSaw must never be
        // cleared in mid-test, though Saw may be. EXPECT is used because ASSERT cannot stand in a
        // function that returns a value.
        EXPECT_TRUE(RunUntil([&] { return std::ranges::count(ServerSaw, "open /Play") == Opens; }));
        return Require(Server->Connection(NewestOnServer));
    }

    Ref<WebSocketServer> Server = Make<WebSocketServer>(0, WebSocketServer::Interfaces::Loopback);
    Ref<WebSocket> Socket = Make<WebSocket>();
    // Declared after Socket and so destroyed before it, which keeps the hook from reaching a
    // socket that is gone.
    FrameHook Dispatch{FrameStage::Update, [this] {
                           if (IsDispatching) Socket->DispatchMessageQueue();
                       }};
    bool IsDispatching = true;
    std::vector<std::string> Saw;
    /// The link of each event in `Saw`.
    std::vector<WebSocketLinkId> Links;
    std::vector<std::string> ServerSaw;
    int Opens = 0;
    int NewestOnServer = -1;
    WebSocketConnection::Handshake Handshake;
};

TEST_F(WebSocketClient, SendsItsHeadersAndTextAndClosesNormally) {
    Socket->SetHeaders({{"Authorization", "Bearer 7f3a"}, {"x-quda-install", "c0ffee"}});
    Socket->SetURL(Url("/Play?room=12"));
    EXPECT_EQ(Socket->State(), WebSocketState::Closed);
    const Task<> connected = Socket->Connect();
    // Connect moves the state at once, before any frame has run.
    EXPECT_EQ(Socket->State(), WebSocketState::Connecting);
    ASSERT_TRUE(HasSeen(1));
    EXPECT_EQ(Socket->State(), WebSocketState::Open);
    ASSERT_TRUE(RunUntil([&] { return !ServerSaw.empty(); }));
    EXPECT_EQ(Handshake.Path, "/Play");
    // Both lookups use a different case from the one sent, since header names are matched without
    // regard to case.
    EXPECT_EQ(Handshake.Headers.Find("authorization"), "Bearer 7f3a");
    EXPECT_EQ(Handshake.Headers.Find("X-Quda-Install"), "c0ffee");

    Await(Socket->SendText("hello"));
    ASSERT_TRUE(HasSeen(2));
    // The task from Connect stands for the whole life of the link: it is still pending while the
    // link is open and completes once the link has ended.
    EXPECT_FALSE(connected.IsCompleted());
    const Task<> closed = Socket->Close();
    EXPECT_EQ(Socket->State(), WebSocketState::Closing);
    Await(closed);
    EXPECT_TRUE(connected.IsCompleted());
    EXPECT_EQ(Socket->State(), WebSocketState::Closed);
    EXPECT_THAT(Saw, ElementsAre("open", "echo hello", "closed 1000 "));
    ASSERT_TRUE(RunUntil([&] { return ServerSaw.size() == 3; }));
    EXPECT_THAT(ServerSaw, ElementsAre("open /Play?room=12", "hello", "closed "));
}

TEST_F(WebSocketClient, EndsEachWayWithTheRightEvents) {
    struct Case {
        std::string Name;
        std::function<void(WebSocketClient&)> End;
        std::vector<std::string> Seen;
    };
    // A close that the client accepts gives one event, carrying the server's code and reason. A
    // broken link or protocol gives a failure first and then a close with the client's own code,
    // 1006 or 1002. Stopping the server must stay last, as no later case could connect.
    const Case cases[] = {
        {"server closes", [](WebSocketClient& test) { test.ServerEnd()->Close("enough"); }, {"closed 1000 enough"}},
        {"link cut", [](WebSocketClient& test) { test.ServerEnd()->Cut(); }, {"failed End of file", "closed 1006 "}},
        // Each server then holds the connection open, as broken ones do.
        {"closes with 1005, a code that may not travel",
         [](WebSocketClient& test) { test.ServerEnd()->CloseAgainstProtocol(1005); },
         {"failed The server broke the WebSocket protocol.", "closed 1002 "}},
        // Beyond the codes that the protocol names, and read all the same.
        {"closes with 65535",
         [](WebSocketClient& test) { test.ServerEnd()->CloseAgainstProtocol(65535); },
         {"closed 65535 "}},
        {"server stops", [](WebSocketClient& test) { test.Server->Stop(); }, {"failed End of file", "closed 1006 "}},
    };
    for (const Case& test : cases) {
        // Only Saw starts afresh; ServerSaw and Opens run on together, as ServerEnd needs.
        Saw.clear();
        const Task<> connected = Socket->Connect();
        ASSERT_TRUE(HasSeen(1)) << test.Name;
        test.End(*this);
        // The extra one is the "open": a cut link, for example, is complete at three events.
        ASSERT_TRUE(HasSeen(1 + test.Seen.size())) << test.Name;
        EXPECT_THAT(std::vector(Saw.begin() + 1, Saw.end()), testing::ElementsAreArray(test.Seen)) << test.Name;
        EXPECT_TRUE(connected.IsCompleted()) << test.Name;
        EXPECT_EQ(Socket->State(), WebSocketState::Closed);
        EXPECT_THROW(Await(Socket->SendText("late")), InvalidOperationException);
    }
}

TEST_F(WebSocketClient, FailsWhenItCannotOpen) {
    boost::asio::io_context context;
    // It takes connections into its backlog and never answers them.
    boost::asio::ip::tcp::acceptor silent(context, {boost::asio::ip::address_v4::loopback(), 0});
    // None of these links opens, so each gives just a failure and a close. The wss case speaks TLS
    // to a plain server and closes with 1015, the code for a failed TLS handshake; its error text
    // is left unchecked beyond the prefix.
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {Url("/Unknown"), "failed The WebSocket handshake was declined by the remote peer", "closed 1006 "},
        {Format("wss://127.0.0.1:{0}/Play", Server->Port()), "failed ", "closed 1015 "},
        {"ws://127.0.0.1:1/Play", "failed Connection refused", "closed 1006 "},
        {Format("ws://127.0.0.1:{0}/Play", silent.local_endpoint().port()), "failed The server did not answer in time.",
         "closed 1006 "},
    };
    // Far longer than a loopback answer takes on a loaded machine, so that only the silent server meets it.
    Socket->HandshakeTimeout = 2s;
    for (const auto& [url, failure, close] : cases) {
        Saw.clear();
        Socket->SetURL(url);
        const Task<> connected = Socket->Connect();
        ASSERT_TRUE(HasSeen(2)) << url;
        EXPECT_THAT(Saw, ElementsAre(testing::StartsWith(failure), close)) << url;
        EXPECT_TRUE(connected.IsCompleted()) << url;
    }
    // A malformed address is refused by SetURL itself, before any link exists, so it throws and
    // raises no event.
    for (const std::string url : {"http://127.0.0.1/Play", "no address", "ws://"})
        EXPECT_THROW(Socket->SetURL(url), FormatException) << url;
    // A line break inside the value would start a header of its own in the request. SetHeaders
    // takes it without throwing, and the refusal arrives as a failed link after Connect.
    Socket->SetHeaders({{"x-quda-install", "c0ffee\r\nInjected: yes"}});
    Saw.clear();
    Socket->SetURL(Url("/Play"));
    Socket->Connect();
    ASSERT_TRUE(HasSeen(2));
    EXPECT_THAT(Saw, ElementsAre("failed Invalid request header", "closed 1006 "));
}

// Each event carries its link; a link that the next connect replaces raises nothing more, not even the frames that had
// come from it and waited to be raised.
TEST_F(WebSocketClient, ConnectsAgainAfterAClosingAndWhileOpen) {
    const Task<> first = Socket->Connect();
    // The link has its id as soon as Connect returns, before it opens, so events can be matched to
    // it from the first.
    const WebSocketLinkId one = Socket->CurrentLink();
    ASSERT_TRUE(HasSeen(1));
    // Holds "left behind" in the queue, so that the next Connect finds a frame that has arrived
    // but has not been raised.
    IsDispatching = false;
    ServerEnd()->Send("left behind");
    {
        const BackgroundWork arriving;
        ASSERT_TRUE(RunUntil([&] { return Socket->QueuedFrames() == 1; }));
    }
    // Replacing an open link completes its task and empties the queue within the call, without a
    // "closed" event for the old link.
    const Task<> second = Socket->Connect();
    const WebSocketLinkId two = Socket->CurrentLink();
    EXPECT_GT(two, one);
    EXPECT_TRUE(first.IsCompleted());
    EXPECT_EQ(Socket->QueuedFrames(), 0u);
    IsDispatching = true;
    ASSERT_TRUE(HasSeen(2));
    Await(Socket->SendText("again"));
    ASSERT_TRUE(HasSeen(3));
    Await(Socket->Close());
    EXPECT_TRUE(second.IsCompleted());
    Socket->Connect();
    const WebSocketLinkId three = Socket->CurrentLink();
    EXPECT_GT(three, two);
    ASSERT_TRUE(HasSeen(5));
    Await(Socket->Close());
    EXPECT_THAT(Saw, ElementsAre("open", "open", "echo again", "closed 1000 ", "open", "closed 1000 "));
    // Link one raised only its "open"; link two its open, echo and close; link three its open and
    // close.
    EXPECT_THAT(Links, ElementsAre(one, two, two, two, three, three));
    // Three opens, one message and three closes. The replaced link also ends as an ordinary close
    // on the server, not as a failure.
    ASSERT_TRUE(RunUntil([&] { return ServerSaw.size() == 7; }));
    EXPECT_THAT(ServerSaw, testing::UnorderedElementsAre("open /Play", "open /Play", "open /Play", "again", "closed ",
                                                         "closed ", "closed "));
}

TEST_F(WebSocketClient, AStalledLinkCarriesNothingUntilItResumes) {
    Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    const Ref<WebSocketConnection> server = ServerEnd();
    server->SetStalled(true);
    server->Send("held back");
    // Completes although the link is stalled, so the end of a send does not mean that the server
    // has read the text.
    Await(Socket->SendText("waiting"));
    {
        const BackgroundWork talking;
        // That nothing arrives cannot be waited for as a condition, so the test allows a fixed
        // time in which a leak would show.
        RunFor(300ms);
    }
    EXPECT_THAT(Saw, ElementsAre("open"));
    EXPECT_THAT(ServerSaw, ElementsAre("open /Play"));
    server->SetStalled(false);
    ASSERT_TRUE(HasSeen(3));
    EXPECT_THAT(Saw, ElementsAre("open", "held back", "echo waiting"));
}

TEST_F(WebSocketClient, DeliversLargeFramesAndHundredsInOneFrame) {
    // Above the 301 frames sent below, so that a single call can raise them all.
    Socket->MostEventsPerDispatch = 400;
    Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    IsDispatching = false;
    const std::string large(1 << 20, 'x');
    for (int index = 0; index < 300; ++index) ServerEnd()->Send(std::to_string(index));
    ServerEnd()->Send(large);
    {
        const BackgroundWork arriving;
        RunFor(1s);
    }
    std::string received;
    // Saw keeps only 40 characters, so this second handler takes the whole frame; after the call
    // it holds the last one raised, the large one.
    Socket->MessageReceived += [&](WebSocketLinkId, ByteView bytes) { received = AsText(bytes); };
    Socket->DispatchMessageQueue();
    // The "open", 300 numbers and the large frame. Number n stands at index n + 1, so "299" is at
    // 300.
    ASSERT_EQ(Saw.size(), 302);
    EXPECT_EQ(Saw[1], "0");
    EXPECT_EQ(Saw[300], "299");
    // Compared inside EXPECT_TRUE so that a mismatch does not print a megabyte of text.
    EXPECT_TRUE(received == large);

    IsDispatching = true;
    // The echo comes back five bytes longer, 1048581 in all, which the default MaximumFrameSize
    // has to admit.
    Await(Socket->SendText(large));
    ASSERT_TRUE(HasSeen(303));
    EXPECT_TRUE(received == "echo " + large);
}

TEST_F(WebSocketClient, ReadsNoFurtherWhileFourFullFramesWait) {
    Socket->MaximumFrameSize = 1000;
    Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    IsDispatching = false;
    // Three digits and 997 dots make exactly 1000 bytes, a full frame. Four of them may wait, so
    // with the "open" Saw may hold at most 5 after one call.
    for (int index = 0; index < 100; ++index) ServerEnd()->Send(Format("{0:D3}", index) + std::string(997, '.'));
    {
        const BackgroundWork arriving;
        ASSERT_TRUE(RunUntil([&] { return Socket->QueuedFrames() > 0; }));
        // The first frame is already here; the extra time lets the link read up to its bound, or
        // past it if the bound fails.
        RunFor(500ms);
    }
    // A slow machine may have brought fewer over meanwhile, never more.
    Socket->DispatchMessageQueue();
    EXPECT_LE(Saw.size(), 5) << "the link read on past four full frames";
    EXPECT_GT(Saw.size(), 1);
    IsDispatching = true;
    // Once dispatching resumes, reading does too, and none of the 100 frames is lost or out of
    // order.
    ASSERT_TRUE(HasSeen(101));
    for (int index = 0; index < 100; ++index) EXPECT_TRUE(Saw[index + 1].starts_with(Format("{0:D3}", index)));
}

TEST_F(WebSocketClient, ReadsNoFurtherWhileFramesForEightCallsWait) {
    // Eight calls of 10 events make room for 80 waiting frames, so Saw may reach 81 with the
    // "open", well short of the 200 sent.
    Socket->MostEventsPerDispatch = 10;
    Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    IsDispatching = false;
    for (int index = 0; index < 200; ++index) ServerEnd()->Send(Format("{0:D3}", index));
    {
        const BackgroundWork arriving;
        ASSERT_TRUE(RunUntil([&] { return Socket->QueuedFrames() > 0; }));
        RunFor(500ms);
    }
    // A call may raise more than the link was set to wait for, but the link read no further. A slow machine may have
    // brought fewer over meanwhile, never more.
    const std::size_t waiting = Socket->QueuedFrames();
    // Raised only after the link has filled up, so that one call empties the queue and shows how
    // far the link had read.
    Socket->MostEventsPerDispatch = 1000;
    Socket->DispatchMessageQueue();
    // A link that had not yet read its fill may bring more before the call.
    EXPECT_GT(waiting, 0u);
    EXPECT_LE(waiting, Saw.size() - 1) << "counted frames that had not come";
    EXPECT_LE(Saw.size(), 81) << "the link read on past frames for eight calls";
    EXPECT_GT(Saw.size(), 1);
    IsDispatching = true;
    ASSERT_TRUE(HasSeen(201));
    for (int index = 0; index < 200; ++index) EXPECT_EQ(Saw[index + 1], Format("{0:D3}", index));
}

// A peer that sends faster than its frames are handled: each call raises its share, the rest follow in order in the
// calls after it, meanwhile the link reads only as far as a few calls will take, and the close comes after every frame.
TEST_F(WebSocketClient, RaisesABoundedShareACallInOrderWithTheCloseLast) {
    constexpr std::size_t SHARE = 10;
    constexpr int FRAMES = 1000;
    Socket->MostEventsPerDispatch = SHARE;
    const Task<> connected = Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    // The hook must stay out of the way: the loop below makes the calls itself and measures each
    // one.
    IsDispatching = false;
    const Ref<WebSocketConnection> server = ServerEnd();
    for (int frame = 0; frame < FRAMES; ++frame) server->Send(Format("frame {0}", frame));
    server->Close("enough");
    std::size_t mostInACall = 0;
    std::size_t calls = 0;
    const BackgroundWork arriving;
    ASSERT_TRUE(RunUntil([&] {
        const std::size_t before = Saw.size();
        Socket->DispatchMessageQueue();
        mostInACall = std::max(mostInACall, Saw.size() - before);
        // Adds one only for a call that raised something, so calls that found the queue empty do
        // not help to meet the minimum of 1000 / 10 = 100.
        calls += Saw.size() > before;
        // Saw already holds the "open", so back() has an element even when nothing new has come.
        return Saw.back().starts_with("closed");
    })) << Saw.size()
        << " events";
    EXPECT_LE(mostInACall, SHARE);
    EXPECT_GE(calls, FRAMES / SHARE);
    // The "open", 1000 frames and the close.
    ASSERT_EQ(Saw.size(), FRAMES + 2);
    for (int frame = 0; frame < FRAMES; ++frame) ASSERT_EQ(Saw[frame + 1], Format("frame {0}", frame));
    EXPECT_EQ(Saw.back(), "closed 1000 enough");
    EXPECT_TRUE(connected.IsCompleted());
    EXPECT_EQ(Socket->QueuedFrames(), 0u);
}

TEST_F(WebSocketClient, AThrowingHandlerLosesOnlyItsOwnFrame) {
    const LogCapture log;
    Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    for (const char* text : {"before", "throw", "after"}) Await(Socket->SendText(text));
    ASSERT_TRUE(HasSeen(4));
    EXPECT_THAT(Saw, ElementsAre("open", "echo before", "echo throw", "echo after"));
    // The dispatch catches the exception and logs it once, then goes on to "echo after" on the
    // same link.
    EXPECT_EQ(log.CountOf("A handler failed."), 1);
}

TEST_F(WebSocketClient, EndsTheLinkOnAnOversizedFrame) {
    Socket->MaximumFrameSize = 1000;
    Socket->Connect();
    ASSERT_TRUE(HasSeen(1));
    // Exactly at the limit and still delivered; the next frame, one byte over, ends the link with
    // 1009, the code for a message too big.
    ServerEnd()->Send(std::string(1000, 'a'));
    ServerEnd()->Send(std::string(1001, 'b'));
    ASSERT_TRUE(HasSeen(4));
    EXPECT_THAT(
        Saw, ElementsAre("open", std::string(40, 'a'), "failed A frame was larger than 1000 bytes.", "closed 1009 "));
}

/// A self-signed certificate for one name, and its key, in PEM.
std::pair<std::string, std::string> Certificate(const std::string& subjectAltName) {
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    const std::unique_ptr<X509, decltype(&X509_free)> certificate(X509_new(), X509_free);
    // Versions count from zero, so 2 means X.509 v3, the first version that can carry the
    // extension added below.
    X509_set_version(certificate.get(), 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate.get()), 1);
    // Valid from an hour ago to an hour ahead, so a small clock difference does not matter.
    X509_gmtime_adj(X509_getm_notBefore(certificate.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate.get()), 3600);
    X509_set_pubkey(certificate.get(), key.get());
    X509_NAME* name = X509_get_subject_name(certificate.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, AsBytes("Quda test").data(), -1, -1, 0);
    // The issuer is the subject itself, which makes the certificate its own root once it is in a
    // trust store.
    X509_set_issuer_name(certificate.get(), name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, certificate.get(), certificate.get(), nullptr, nullptr, 0);
    X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, NID_subject_alt_name, subjectAltName.c_str());
    X509_add_ext(certificate.get(), extension, -1);
    // X509_add_ext stored a copy, so this one is still ours to free.
    X509_EXTENSION_free(extension);
    // Signing comes last, because the signature covers every field set above and a later change
    // would break it.
    X509_sign(certificate.get(), key.get(), EVP_sha256());

    const auto pem = [](auto write) {
        const std::unique_ptr<BIO, decltype(&BIO_free)> memory(BIO_new(BIO_s_mem()), BIO_free);
        write(memory.get());
        char* data = nullptr;
        const long size = BIO_get_mem_data(memory.get(), &data);
        // The bytes belong to the BIO, which is freed on return, so they are copied out here.
        return std::string(data, size);
    };
    // The key is written without a cipher, so the server can load it without a passphrase.
    return {pem([&](BIO* out) { PEM_write_bio_X509(out, certificate.get()); }),
            pem([&](BIO* out) { PEM_write_bio_PrivateKey(out, key.get(), nullptr, nullptr, 0, nullptr, nullptr); })};
}

/// An HTTPS server on loopback with a certificate of its own; it speaks no WebSocket, so a client that trusts it
/// gets as far as a declined handshake.
struct TlsServer {
    TlsServer(const std::pair<std::string, std::string>& identity, const std::string& name)
        : Server(Write(name + ".crt", identity.first).c_str(), Write(name + ".key", identity.second).c_str()) {
        // Binding happens before the thread starts, so Port is known as soon as the constructor
        // returns.
        Port = Server.bind_to_any_port("127.0.0.1");
        Thread = std::thread([this] { Server.listen_after_bind(); });
    }

    ~TlsServer() {
        // Stopping makes listen_after_bind return, so that the join can finish; destroying a
        // thread that is still joinable would end the process.
        Server.stop();
        Thread.join();
    }

    static std::string Write(const std::string& name, const std::string& text) {
        const std::filesystem::path path = Folders::TemporaryCache() / name;
        Files::WriteText(path, text);
        return path.string();
    }

    httplib::SSLServer Server;
    int Port = 0;
    std::thread Thread;
};

TEST_F(WebSocketClient, VerifiesTheServersCertificateAndName) {
    // Whether each server is trusted or refused as it should be; it writes down what each link saw.
    const auto verifies = [this] {
        // The first and third certificates carry the same name but have different keys, and the
        // second is trusted but names another host. Each refusal below therefore has a single
        // cause: a wrong name or a missing trust entry.
        const auto trusted = Certificate("IP:127.0.0.1");
        const auto otherName = Certificate("DNS:elsewhere.example");
        const auto untrusted = Certificate("IP:127.0.0.1");
        // The system's trust store, for this process, holds the first two alone.
        const EnvironmentVariable trustStore("SSL_CERT_FILE",
                                             TlsServer::Write("trusted.pem", trusted.first + otherName.first));

        // A declined handshake is the good result for the trusted server: TLS was accepted and
        // only the WebSocket upgrade failed. The other two never get past TLS, hence 1015.
        const std::tuple<std::pair<std::string, std::string>, std::string, std::string> cases[] = {
            {trusted, "failed The WebSocket handshake was declined by the remote peer", "closed 1006 "},
            {otherName, "failed certificate verify failed", "closed 1015 "},
            {untrusted, "failed certificate verify failed", "closed 1015 "},
        };
        int index = 0;
        bool isRight = true;
        for (const auto& [identity, failure, close] : cases) {
            const TlsServer server(identity, std::to_string(index++));
            Saw.clear();
            Socket->SetURL(Format("wss://127.0.0.1:{0}/Play", server.Port));
            Socket->Connect();
            const bool hasSeen = HasSeen(2);
            isRight = isRight && hasSeen && Saw.size() == 2 && Saw[0].starts_with(failure) && Saw[1] == close;
            std::string seen;
            for (const std::string& event : Saw) seen += " | " + event;
            // Written to stderr because the child reports only an exit code to its parent; this
            // text shows which case went wrong. The index has already been advanced, so cases are
            // numbered from 1.
            std::fprintf(stderr, "case %d%s\n", index, seen.c_str());
        }
        std::fflush(stderr);
        return isRight;
    };
    // A process of its own: the client reads the system's trust store once a process, at its first link, which an
    // earlier test of this one would have made.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The check runs in the child alone. _Exit ends it without destructors or exit handlers, so
    // only the code, 0 or 1, carries the result.
    EXPECT_EXIT(std::_Exit(verifies() ? 0 : 1), testing::ExitedWithCode(0), "");
}

} // namespace
} // namespace Engine
