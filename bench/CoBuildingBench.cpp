/*
 * Measures how fast the co-building connection takes in server frames, with no network in between.
 * FrameFeed takes the socket's place and holds frames until it is asked to dispatch them;
 * FedConnection opens a WebSocketConnection over it and moves the frames along by running the
 * frame loop. One figure sends many small frames, the other a single packed history. Both throw
 * when their listeners heard too little, so frames that got lost cannot pass for speed.
 */
#include "Bench.h"
#include "co-building/configuration/VarnelEndpoints.h"
#include "co-building/manager/IdentityHandler.h"
#include "co-building/web-socket/WebSocketConnection.h"
#include "support/co-building/TestEndpoints.h"

namespace {

using namespace QudaPlatform;
using namespace QudaPlatform::CoBuilding;
using namespace Engine;

/// A socket inside the process that hands the connection the frames that it is given, when the connection asks.
class FrameFeed final : public Object, public virtual IWebSocket {
public:
    // Frames for the next dispatch, which takes them all and leaves the list empty.
    std::vector<std::string> Waiting;

    WebSocketState State() const override { return _state; }
    WebSocketLinkId CurrentLink() const override { return _link; }
    void SetURL(std::string) override {}
    void SetHeaders(HttpHeaders) override {}
    // The state is Open at once, but the event waits for the next dispatch. The task that is
    // returned ends when the link closes, not when it opens.
    Task<> Connect() override {
        ++_link;
        _state = WebSocketState::Open;
        _opening = true;
        return _ended.GetTask();
    }
    Task<> SendText(std::string) override { return {}; }
    Task<> Close() override {
        _closing = true;
        return _ended.GetTask();
    }
    void DispatchMessageQueue() override {
        // Each flag is cleared before its event is raised, so a request made by a handler is not
        // wiped out afterwards. A Close called from the Opened handler, for example, is carried
        // out at the end of this same dispatch, after the waiting frames.
        if (std::exchange(_opening, false)) Opened(_link);
        // The loop runs over a list taken out of Waiting, so a handler may add frames without
        // disturbing it; those go out at the next dispatch.
        for (const std::string& frame : std::exchange(Waiting, {})) MessageReceived(_link, AsBytes(frame));
        if (!std::exchange(_closing, false)) return;
        _state = WebSocketState::Closed;
        Closed(_link, WebSocketCloseCode::Normal, "");
        _ended.TrySetResult();
    }

private:
    WebSocketState _state = WebSocketState::Closed;
    WebSocketLinkId _link = 0;
    bool _opening = false;
    bool _closing = false;
    TaskCompletionSource<> _ended;
};

/// The device's connection, open over a frame feed: every frame goes the whole way from the socket through the
/// handlers and the session copy to the listeners.
struct FedConnection {
    FedConnection() {
        Endpoints = Testing::EndpointsAt("http://127.0.0.1:9", "ws://127.0.0.1:9");
        Connection = Make<WebSocketConnection>(WebSocketConnectionOptions{
            .EnableDebugLog = false,
            .IdentityHandler = Identity,
            .VarnelEndpoints = Endpoints,
            .WebSocketGenerationOverride = [feed = Feed] { return Ref<IWebSocket>(feed); },
        });
        Connection->SetConnectSessionId("s-1");
        Connection->DoConnect();
        // The feed reports its opening only when it dispatches, so a frame has to run before the
        // check below.
        FrameLoop::RunFrame(16ms);
        if (!Connection->IsConnected()) throw std::runtime_error("The connection did not open.");
    }
    ~FedConnection() { Connection->Dispose(); }

    /// The frames reach the connection at the next frame. A large or packed one is read on a worker and reaches its
    /// handler some frames later: then the frames go on until `heard` holds.
    void Deliver(std::vector<std::string> frames, const std::function<bool()>& heard = {}) const {
        // This replaces the list instead of adding to it, so it counts on the earlier frames
        // having been taken.
        Feed->Waiting = std::move(frames);
        FrameLoop::RunFrame(16ms);
        // Without a condition a single frame is all that runs, and the caller has to check for
        // itself what arrived.
        if (!heard) return;
        // The worker's read holds the frames' wait for as long as it takes.
        const bool isHeard = Bench::AwaitOwed(
            heard, [] { return FrameLoop::HasBackgroundWork(); },
            [] {
                FrameLoop::WaitForBackgroundWork(16ms);
                FrameLoop::RunFrame(16ms);
            });
        if (!isHeard)
            throw std::runtime_error(
                Format("The frame had not reached its handler {0} frames after its last work.", Bench::IDLE_STEPS));
    }
    IWebSocketEventMediator& Mediator() const { return Connection->EventMediator(); }

    // The identity and the feed are made by these initialisers before the constructor's body runs,
    // which needs both to build the connection.
    Ref<ManualIdentityHandler> Identity = Make<ManualIdentityHandler>("", "", "Builder", true, "i-1");
    Ref<VarnelEndpoints> Endpoints;
    Ref<FrameFeed> Feed = Make<FrameFeed>();
    Ref<WebSocketConnection> Connection;
};

std::vector<std::string> SmallFrames() {
    const std::string session =
        R"({"Id":"s-1","ProductNumber":"60101","State":"Started","Initiator":"b-1","InitiatorInstallId":"i-1",)"
        R"("MaxBuilders":8,"Builders":[{"Id":"b-1","InstallId":"i-1","BuilderIndex":0,"AvatarIndex":2},)"
        R"({"Id":"b-2","InstallId":"i-2","BuilderIndex":1,"AvatarIndex":5}]})";
    return {
        R"({"ProtocolVersion":"3.0","MessageType":"buildstep","Message":{"StepId":"root-4","StepName":"4",)"
        R"("MultiBuildIndex":-1,"Progress":12,"ProgressDecimals":12.5,"BagsToOpen":[2]}})",
        R"({"ProtocolVersion":"3.0","MessageType":"avatarchanged","Message":{"Session":)" + session +
            R"(,"Builder":{"Id":"b-2","InstallId":"i-2","AvatarIndex":5}}})",
        R"({"ProtocolVersion":"3.0","MessageType":"nostepsavailable","Message":{"Type":"none"}})",
        R"({"ProtocolVersion":"3.0","MessageType":"subbuildcompleted","Message":{"SubBuildId":"wheel","StepId":"w-3",)"
        R"("BuilderId":"b-2","InstallId":"i-2"}})",
    };
}

double FramesPerSecond() {
    const FedConnection device;
    int heard = 0;
    device.Mediator().OnBuildMessage += [&](const std::string&, const auto&) { ++heard; };
    device.Mediator().OnSessionMessage += [&](const std::string&, const auto&, const auto&) { ++heard; };
    device.Mediator().OnSimpleMessage += [&](const std::string&) { ++heard; };
    device.Mediator().OnSubbuildMessage += [&](const std::string&, const auto&) { ++heard; };

    const std::vector<std::string> kinds = SmallFrames();
    const int count = Bench::IsOnce() ? 1'000 : 20'000;
    std::vector<std::string> frames;
    // The kinds take turns, so 20,000 frames hold 5,000 of each of the four.
    for (int index = 0; index < count; ++index) frames.push_back(kinds[index % kinds.size()]);
    const double ms = Bench::MedianMs([&] { device.Deliver(frames); });
    if (heard < count) throw std::runtime_error("Frames did not reach the listeners.");
    // Milliseconds become seconds first: 20,000 frames in 400 ms are 50,000 a second, just the
    // target.
    return count / (ms / 1000);
}

/// A history of 1,000 steps, as the server packs it.
std::string CompressedHistory() {
    std::string steps;
    for (int index = 0; index < 1'000; ++index) {
        if (index > 0) steps += ',';
        // The numbers follow from the index: step 250 has progress 25, decimals 25.5 and bag 3.
        // Over 1,000 steps the progress runs from 0 to 99 and the bags from 1 to 10.
        steps += Format(R"({{"StepId":"root-{0}","StepName":"{0}","MultiBuildIndex":-1,"Progress":{1},)"
                        R"("ProgressDecimals":{1}.5,"CompletedAt":"2030-01-01T10:00:00Z","BagsToOpen":[{2}],)"
                        R"("Receive":[{{"SubBuildId":"wheel-{0}","FromBuilderId":"b-2","InstallId":"i-2"}}]}})",
                        index, index / 10, index / 100 + 1);
    }
    const std::string payload = R"({"BuilderInstallId":"i-1","StepHistory":[)" + steps + "]}";
    return ProtocolJson::PackFrame(
        JsonValue::Object({{"MessageType", "stephistory"}, {"Message", JsonValue::Parse(payload)}}));
}

double DecodeHistoryMs() {
    const FedConnection device;
    std::size_t steps = 0;
    int histories = 0;
    device.Mediator().OnBuildHistoryResponseMessage += [&](const auto& history) {
        steps = history->StepHistory.size();
        ++histories;
    };
    // Packed once, outside the timed part, so the figure holds none of the cost of building or
    // compressing it.
    const std::string frame = CompressedHistory();
    // From the socket to the handler, the worker's read included.
    const double ms = Bench::MedianMs([&] {
        // The listener's count goes on from run to run. Noting it here makes each run wait for its
        // own history and not be satisfied by an earlier one.
        const int before = histories;
        device.Deliver({frame}, [&] { return histories > before; });
    });
    // Holds the size of the last history heard, since each one overwrites it.
    if (steps != 1'000) throw std::runtime_error("The history lost steps.");
    return ms;
}

const Bench::Figure FRAMES{"co-building server frames parsed, merged and dispatched, per second", Bench::Goal::AtLeast,
                           50'000, FramesPerSecond};
const Bench::Figure HISTORY{"co-building Brotli history of 1,000 steps decoded, ms", Bench::Goal::AtMost, 20,
                            DecodeHistoryMs};

} // namespace
