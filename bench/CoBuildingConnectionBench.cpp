#include "AgentRoot.h"
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/step-screen/BaseTimelineViewControl.h"
#include "co-building/connection/ConnectionManager.h"
#include "co-building/connection/WebSocketConnection.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/manager/VarnelConfiguration.h"
#include "co-building/manager/VarnelEndpoints.h"
#include "content/launch/QudaAppSettings.h"
#include "engine/net/WebSocketServer.h"
#include "engine/text/Format.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr int FRAMES = 600;

/// A server that takes the device into a started session and then stays silent.
struct SilentServer {
    SilentServer() {
        Sockets->AddService("/ws", [](Engine::WebSocketConnection& connection) {
            connection.MessageReceived += [&connection](const std::string&) {
                const std::string me = R"({"Id":"b-1","Name":"Builder","InstallId":"install-a","BuilderIndex":0})";
                connection.Send(Format(R"({{"MessageType":"sessionjoined","Message":{{"Session":{{"Id":"party-1",)"
                                       R"("State":"Started","Initiator":"b-1","InitiatorInstallId":"install-a",)"
                                       R"("Builders":[{0}]}},"Builder":{0}}}}})",
                                       me));
            };
        });
        Sockets->Start();
    }
    ~SilentServer() { Sockets->Stop(); }

    Ref<Engine::WebSocketServer> Sockets =
        Make<Engine::WebSocketServer>(0, Engine::WebSocketServer::Interfaces::Loopback);
};

/// One device in a session, its keepalive and monitors running.
struct ConnectedManager {
    ConnectedManager() {
        VarnelJsonConfiguration document{.Version = "1.0"};
        document.SembraServices = std::vector<ServiceForEnvironment>{{"production", "http://127.0.0.1:9"}};
        document.SembraSocketServices =
            std::vector<ServiceForEnvironment>{{"production", Format("ws://127.0.0.1:{0}/ws", Server.Sockets->Port())}};
        Endpoints = Make<VarnelEndpoints>(ServiceBackend::PRODUCTION, *Make<VarnelConfiguration>(document));
        Connection = Make<WebSocketConnection>(WebSocketConnectionOptions{
            .EnableDebugLog = false, .IdentityHandler = Identity, .VarnelEndpoints = Endpoints});
        Manager = Make<ConnectionManager>(Connection, nullptr);
        Manager->JoinSessionWithSessionId("party-1", "900102");
        const Engine::BackgroundWork talking;
        for (int frame = 0; frame < 600 && !Connection->IsInSession(); ++frame) FrameLoop::RunFrame(16ms);
        if (!Connection->IsInSession()) throw std::runtime_error("The device never got into its session.");
    }
    ~ConnectedManager() {
        Manager->Dispose();
        Connection->Dispose();
    }

    SilentServer Server;
    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "install-a");
    Ref<VarnelEndpoints> Endpoints;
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

double FrameMs() {
    return Bench::MedianMs([] {
               for (int frame = 0; frame < FRAMES; ++frame) FrameLoop::RunFrame(16ms);
           }) /
           FRAMES;
}

/// What a connected manager adds to each frame, against an idle frame of the lighthouse's step screen.
double ConnectedManagerShareOfAnIdleFrame() {
    const LighthouseScreen lighthouse;
    const double idle = FrameMs();
    const ConnectedManager device;
    const double withDevice = FrameMs();
    return std::max(0.0, withDevice - idle) / idle * 100;
}

const Bench::Figure IDLE_MANAGER{"a connected manager's cost per idle frame, % of the lighthouse's idle frame",
                                 Bench::Goal::AtMost, 2, ConnectedManagerShareOfAnIdleFrame};

} // namespace
} // namespace QudaPlatform::CoBuilding
