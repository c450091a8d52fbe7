#include "AgentRoot.h"
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/step-screen/BaseTimelineViewControl.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "content/launch/QudaAppSettings.h"
#include "engine/net/WebSocket.h"
#include "engine/net/WebSocketServer.h"
#include "engine/text/Format.h"
#include "samples/service/ContentService.h"
#include "support/co-building/TestEndpoints.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr int FRAMES = 5000;
constexpr int RUNS = 21;

/// A server that takes the device into a started session and then only acknowledges what it is sent, as the
/// co-building server answers every action; or, when it is silent, says nothing more, as the co-building server says
/// nothing to a keepalive. It counts the joins that it reads and answers.
struct QuietServer {
    explicit QuietServer(bool isSilent = false) {
        Sockets->AddService("/ws", [this, isSilent](Engine::WebSocketConnection& connection) {
            connection.MessageReceived += [this, &connection, isSilent](const std::string& frame) {
                if (frame.find("\"joinsession\"") == std::string::npos) {
                    if (isSilent) return;
                    connection.Send(
                        R"({"MessageType":"responsemessage","Message":{"IsSuccess":true,"StatusCode":200}})");
                    return;
                }
                ++JoinsRead;
                const std::string me = R"({"Id":"b-1","Name":"Builder","InstallId":"install-a","BuilderIndex":0})";
                ++JoinsAnswered;
                connection.Send(Format(R"({{"MessageType":"sessionjoined","Message":{{"Session":{{"Id":"party-1",)"
                                       R"("State":"Started","Initiator":"b-1","InitiatorInstallId":"install-a",)"
                                       R"("Builders":[{0}]}},"Builder":{0}}}}})",
                                       me));
            };
        });
        Sockets->Start();
    }
    ~QuietServer() { Sockets->Stop(); }

    Ref<Engine::WebSocketServer> Sockets =
        Make<Engine::WebSocketServer>(0, Engine::WebSocketServer::Interfaces::Loopback);
    int JoinsRead = 0;
    int JoinsAnswered = 0;
};

/// The device's socket, which counts the joins that it writes and the answers to them that it reads.
class CountingSocket final : public Object, public virtual Engine::IWebSocket {
public:
    int JoinsWritten = 0;
    int AnswersRead = 0;

    Engine::WebSocketState State() const override { return _inner->State(); }
    void SetURL(std::string url) override { _inner->SetURL(std::move(url)); }
    void SetHeaders(Engine::HttpHeaders headers) override { _inner->SetHeaders(std::move(headers)); }
    Task<> Connect() override { return _inner->Connect(); }
    Task<> SendText(std::string text) override {
        if (State() == Engine::WebSocketState::Open && text.find("\"joinsession\"") != std::string::npos)
            ++JoinsWritten;
        return _inner->SendText(std::move(text));
    }
    Task<> Close() override { return _inner->Close(); }
    void DispatchMessageQueue() override { _inner->DispatchMessageQueue(); }
    std::size_t QueuedFrames() const override { return _inner->QueuedFrames(); }

private:
    void Construct() override {
        _inner->Opened += Bind(this, [this] { Opened(); });
        _inner->MessageReceived += Bind(this, [this](Engine::ByteView bytes) {
            if (std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()).find("\"sessionjoined\"") !=
                std::string_view::npos)
                ++AnswersRead;
            MessageReceived(bytes);
        });
        _inner->Failed += Bind(this, [this](const std::string& error) { Failed(error); });
        _inner->Closed +=
            Bind(this, [this](Engine::WebSocketCloseCode code, const std::string& reason) { Closed(code, reason); });
    }

    const Ref<Engine::WebSocket> _inner = Make<Engine::WebSocket>();
};

/// One device in a session, its keepalive and monitors running.
struct ConnectedManager {
    /// The REST endpoint that the reachability probe asks is none by default.
    explicit ConnectedManager(const QuietServer& server, const std::string& restUrl = "http://127.0.0.1:9") {
        Endpoints = Testing::EndpointsAt(restUrl, Format("ws://127.0.0.1:{0}/ws", server.Sockets->Port()));
        Connection = Make<WebSocketConnection>(WebSocketConnectionOptions{.EnableDebugLog = false,
                                                                          .IdentityHandler = Identity,
                                                                          .VarnelEndpoints = Endpoints,
                                                                          .WebSocketGenerationOverride = [this] {
                                                                              Sockets.push_back(Make<CountingSocket>());
                                                                              return Ref<IWebSocket>(Sockets.back());
                                                                          }});
        Manager = Make<ConnectionManager>(Connection, nullptr);
        Manager->JoinSessionWithSessionId("party-1", "900102");
        // Frames wait for the loopback as long as a frame lasts, so that the device's clock does not outrun it. What
        // is owed is the socket opening, which the library's own hold tells, and a join or its answer on its way.
        std::optional<Engine::BackgroundWork> talking;
        const auto isOwed = [&] {
            talking.reset();
            int written = 0;
            int read = 0;
            for (const Ref<CountingSocket>& socket : Sockets) {
                written += socket->JoinsWritten;
                read += socket->AnswersRead;
            }
            const bool isOwed =
                FrameLoop::HasBackgroundWork() || written > server.JoinsRead || server.JoinsAnswered > read;
            talking.emplace();
            return isOwed;
        };
        const bool isInSession = Bench::AwaitOwed([this] { return Connection->IsInSession(); }, isOwed,
                                                  [] {
                                                      FrameLoop::WaitForBackgroundWork(16ms);
                                                      FrameLoop::RunFrame(16ms);
                                                  });
        if (!isInSession)
            throw std::runtime_error(
                Format("The device never got into its session: nothing was on its way for {0} frames, and it had "
                       "opened {1} links.",
                       Bench::IDLE_STEPS, Sockets.size()));
        talking.reset();
        // Past the first keepalive, so that the frames measured are idle ones.
        for (int frame = 0; frame < 120; ++frame) FrameLoop::RunFrame(16ms);
    }
    ~ConnectedManager() {
        Manager->Dispose();
        Connection->Dispose();
    }

    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "install-a");
    Ref<VarnelEndpoints> Endpoints;
    std::vector<Ref<CountingSocket>> Sockets;
    Ref<WebSocketConnection> Connection;
    Ref<ConnectionManager> Manager;
};

/// The lighthouse's step screen near its end, left alone.
struct LighthouseScreen {
    LighthouseScreen() {
        SubModelInfo& model = *Lighthouse.Product->SkuInfo->SubModels.front();
        TimelineOptions options;
        options.AppSettings = std::make_shared<QudaAppSettings>();
        options.FranchiseManager = Make<FranchiseManager>();
        options.SkuInfo = Lighthouse.Product->SkuInfo;
        options.TimelineContext = TimelineFactory::CreateTimelineContext(
            Lighthouse.LoadBricks(), Lighthouse.GlobalData->AdditionalBrickData, nullptr, model.BuildingExperience(),
            nullptr, {}, model.EnrichmentData(), {}, false);
        options.TimelineContext->TimelineData->DisableBags() = true;
        options.Timeline = TimelineFactory::CreateMergedExploreTimeline(options.TimelineContext);
        Screen = Root->Create<IBaseTimelineViewControl>(options).As<BaseTimelineViewControl>();
        Screen->GoToStep(options.Timeline->Timeline().back());
        for (int frame = 0; frame < 300; ++frame) FrameLoop::RunFrame(16ms);
    }
    ~LighthouseScreen() { Screen->Dispose(); }

    Bench::SampleProduct Lighthouse{Samples::Sku::LIGHTHOUSE};
    Ref<Bench::AgentRoot> Root = Make<Bench::AgentRoot>();
    Ref<BaseTimelineViewControl> Screen;
};

/// One run of frames, in milliseconds of the main thread's processor time a frame: what the frames cost, without the
/// time that the machine's other processes take from them or the work of the network's threads.
double FrameMs() {
    // A single pass shows that the frames run, not what they cost.
    const int frames = Bench::IsOnce() ? 100 : FRAMES;
    const double start = Bench::ThreadMs();
    for (int frame = 0; frame < frames; ++frame) FrameLoop::RunFrame(16ms);
    return (Bench::ThreadMs() - start) / frames;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

/// What a connected manager adds to each frame, against an idle frame of the lighthouse's step screen. Runs without and
/// with a device alternate, so that both see the same machine.
double ConnectedManagerShareOfAnIdleFrame() {
    const LighthouseScreen lighthouse;
    const QuietServer server;
    std::vector<double> idle;
    std::vector<double> added;
    for (int pair = 0; pair < Bench::Times(RUNS); ++pair) {
        const double without = FrameMs();
        {
            const ConnectedManager device(server);
            added.push_back(FrameMs() - without);
        }
        idle.push_back(without);
        // The disposed device's link closes, and its objects go.
        for (int frame = 0; frame < 120; ++frame) FrameLoop::RunFrame(16ms);
    }
    return std::max(0.0, Median(added)) / Median(idle) * 100;
}

const Bench::Figure IDLE_MANAGER{"a connected manager's cost per idle frame, % of the lighthouse's idle frame",
                                 Bench::Goal::AtMost, 2, ConnectedManagerShareOfAnIdleFrame};

/// How often an idle device in a session asks whether its server can be reached, a minute, over simulated minutes:
/// the server answers no keepalive, so a frame of the device stays unanswered most of the time, and the REST endpoint
/// answers every probe.
double ProbesAMinuteOfAnIdleDevice() {
    const std::filesystem::path nothing = std::filesystem::temp_directory_path() / "quda-bench-probes";
    std::filesystem::create_directories(nothing);
    Samples::ContentService rest(std::make_shared<Samples::FolderContent>(nothing));
    rest.AddRoutes([](std::string_view path) -> std::optional<Samples::Answer> {
        if (path.ends_with("/Configuration")) return Samples::Answer{"{}", "application/json"};
        return std::nullopt;
    });
    const QuietServer server(true);
    const ConnectedManager device(server, rest.Origin());
    const int minutes = Bench::IsOnce() ? 2 : 10;
    const std::size_t before = rest.Requests("/Configuration").size();
    for (int frame = 0; frame < minutes * 3750; ++frame) {
        FrameLoop::WaitForBackgroundWork(16ms);
        FrameLoop::RunFrame(16ms);
    }
    return static_cast<double>(rest.Requests("/Configuration").size() - before) / minutes;
}

// A keepalive every 30 s, and a probe for each: two a minute.
const Bench::Figure IDLE_PROBES{"an idle device's reachability probes a minute, against a server silent to keepalives",
                                Bench::Goal::AtMost, 3, ProbesAMinuteOfAnIdleDevice};

} // namespace
} // namespace QudaPlatform::CoBuilding
