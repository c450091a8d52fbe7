#include <chrono>
#include <thread>

#include "Bench.h"
#include "engine/async/FrameLoop.h"
#include "engine/net/Http.h"
#include "engine/net/WebSocket.h"
#include "engine/net/WebSocketServer.h"
#include "engine/text/Format.h"

using namespace Engine;

namespace {

/// What a figure is when it could not be measured: it meets no target of fewer allocations.
constexpr double FAILED = 1e9;

/// A client joined to a server on loopback, whose frames a handler counts on the frame loop.
struct Loopback {
    Loopback() {
        Server->AddService("/Feed", [](WebSocketConnection&) {});
        Server->Start();
        Socket->SetURL(Format("ws://127.0.0.1:{0}/Feed", Server->Port()));
        Socket->MessageReceived += [this](ByteView bytes) {
            ++Received;
            ReceivedBytes += bytes.size();
        };
        Socket->Connect();
        RunUntil([&] { return Socket->State() == WebSocketState::Open && !Server->Connections("/Feed").empty(); });
        ServerEnd = Server->Connections("/Feed").at(0);
    }

    ~Loopback() { Server->Stop(); }

    /// Real-time frames, as fast as they come.
    static bool RunUntil(const std::function<bool()>& condition, Seconds limit = 30s) {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() > end) return false;
            FrameLoop::RunFrame();
        }
        return true;
    }

    Ref<WebSocketServer> Server = Make<WebSocketServer>(0, WebSocketServer::Interfaces::Loopback);
    Ref<WebSocket> Socket = Make<WebSocket>();
    Ref<WebSocketConnection> ServerEnd;
    bool IsDispatching = true;
    FrameHook Dispatch{FrameStage::Update, [this] {
                           if (IsDispatching) Socket->DispatchMessageQueue();
                       }};
    std::size_t Received = 0;
    std::size_t ReceivedBytes = 0;
};

double FramesPerSecond() {
    constexpr int COUNT = 200'000;
    Loopback loopback;
    const std::string text(1024, 'k');
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < COUNT; ++index) loopback.ServerEnd->Send(text);
    if (!Loopback::RunUntil([&] { return loopback.Received == COUNT; })) return 0;
    return COUNT / Seconds(std::chrono::steady_clock::now() - start).count();
}

const Bench::Figure THROUGHPUT{"1 KB text frames from the server to a handler on the frame loop, per second",
                               Bench::Goal::AtLeast, 50'000, FramesPerSecond};

double AllocationsOfDispatch() {
    constexpr std::size_t COUNT = 1'000;
    Loopback loopback;
    const std::string text(1024, 'k');
    // A first round, so that the queues have grown to their size.
    for (std::size_t index = 0; index < COUNT; ++index) loopback.ServerEnd->Send(text);
    if (!Loopback::RunUntil([&] { return loopback.Received == COUNT; })) return FAILED;

    loopback.IsDispatching = false;
    for (std::size_t index = 0; index < COUNT; ++index) loopback.ServerEnd->Send(text);
    std::this_thread::sleep_for(500ms);
    FrameLoop::RunFrame();
    loopback.IsDispatching = true;
    const std::size_t allocations = Bench::CountAllocations([] { FrameLoop::RunFrame(); });
    // Only a frame that raised all of them counts.
    return loopback.Received == 2 * COUNT ? static_cast<double>(allocations) : FAILED;
}

const Bench::Figure DISPATCH{"frame that dispatches 1,000 queued 1 KB frames, allocations (their text: 1,000)",
                             Bench::Goal::AtMost, 1'000, AllocationsOfDispatch};

/// A server may send a million header lines; kept by name, they cost a step each, not a step for each field before.
double ManyHeaderLines() {
    constexpr int LINES = 200'000;
    return Bench::MedianMs(
        [] {
            HttpHeaders received;
            for (int line = 0; line < LINES; ++line) received.Set(Format("X-{0}", line % (LINES / 2)), "1");
        },
        3);
}

const Bench::Figure HEADERS{"200,000 header lines of 100,000 names kept, ms", Bench::Goal::AtMost, 500,
                            ManyHeaderLines};

} // namespace
