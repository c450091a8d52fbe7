#include "AgentRoot.h"
#include "Bench.h"
#include "SampleProduct.h"
#include "agents/step-screen/BaseTimelineViewControl.h"
#include "content/launch/QudaAppSettings.h"
#include "support/co-building/ScriptedCoBuildingServer.h"
#include "timeline/TimelineContext.h"
#include "timeline/TimelineFactory.h"
#include "timeline/data/TimelineData.h"
#include "timeline/playback/InstructionsTimeline.h"

namespace QudaPlatform::CoBuilding {
namespace {

constexpr int FRAMES = 5000;
constexpr int RUNS = 21;
/// What the reachability probe asks.
constexpr auto PROBE = "/api/v1/Configuration";

/// A server that takes the device into a started session and then only acknowledges what it is sent, as the
/// co-building server answers every action; or, when it is silent, says nothing more, as the co-building server says
/// nothing to a keepalive. Its REST endpoint answers every reachability probe.
struct QuietServer {
    explicit QuietServer(bool isSilent = false) {
        Scripted.OnAction = [this, isSilent](Testing::ScriptedCoBuildingServer::Peer& peer, const std::string& action,
                                             const JsonValue&) {
            // The join is answered by the device's own way in.
            if (isSilent || action == "joinsession") return;
            Scripted.Send(peer, R"({"MessageType":"responsemessage","Message":{"IsSuccess":true,"StatusCode":200}})");
        };
    }

    Testing::ScriptedCoBuildingServer Scripted;
};

/// One device in a session, its keepalive and monitors running.
struct ConnectedManager {
    explicit ConnectedManager(QuietServer& server) : Device(Make<Testing::TestDevice>(server.Scripted, "install-a")) {
        // Its wait gives up only once nothing has been on its way for a while, however slow the machine.
        Device->JoinStartedSession("party-1", "b-1");
        // Past the first keepalive, so that the frames measured are idle ones.
        for (int frame = 0; frame < 120; ++frame) FrameLoop::RunFrame(16ms);
    }
    ~ConnectedManager() { Device->Destroy(); }

    Ref<Testing::TestDevice> Device;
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
    QuietServer server;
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
    QuietServer server(true);
    const ConnectedManager device(server);
    const int minutes = Bench::IsOnce() ? 2 : 10;
    const int before = server.Scripted.Rest.CountOf(PROBE);
    for (int frame = 0; frame < minutes * 3750; ++frame) {
        FrameLoop::WaitForBackgroundWork(16ms);
        FrameLoop::RunFrame(16ms);
    }
    return static_cast<double>(server.Scripted.Rest.CountOf(PROBE) - before) / minutes;
}

// A keepalive every 30 s, and a probe for each: two a minute.
const Bench::Figure IDLE_PROBES{"an idle device's reachability probes a minute, against a server silent to keepalives",
                                Bench::Goal::AtMost, 3, ProbesAMinuteOfAnIdleDevice};

} // namespace
} // namespace QudaPlatform::CoBuilding
