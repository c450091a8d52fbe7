#include <chrono>
#include <stdexcept>
#include <thread>

#include "Bench.h"
#include "engine/async/FrameLoop.h"
#include "engine/net/Http.h"
#include "engine/net/WebSocket.h"
#include "engine/net/WebSocketServer.h"
#include "engine/text/Format.h"

using namespace Engine;

namespace {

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
        if (!RunUntil([&] { return Socket->State() == WebSocketState::Open && !Server->Connections("/Feed").empty(); }))
            throw std::runtime_error("The client never joined the server on loopback.");
        ServerEnd = Server->Connections("/Feed").at(0);
    }

    ~Loopback() { Server->Stop(); }

    /// Runs frames until the server's frames have all been handled; a row that cannot measure says why.
    void AwaitReceived(std::size_t count) const {
        if (!RunUntil([&] { return Received == count; }))
            throw std::runtime_error(Format("The handler was given {0} of the {1} frames sent.", Received, count));
    }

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
    loopback.AwaitReceived(COUNT);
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
    loopback.AwaitReceived(COUNT);

    // A loaded machine may take longer to bring the frames over than a pause allows: then the frame raised only some,
    // they are handled, and the round goes again after a longer pause.
    for (auto pause = 500ms; pause <= 8s; pause *= 2) {
        const std::size_t before = loopback.Received;
        loopback.IsDispatching = false;
        for (std::size_t index = 0; index < COUNT; ++index) loopback.ServerEnd->Send(text);
        std::this_thread::sleep_for(pause);
        FrameLoop::RunFrame();
        loopback.IsDispatching = true;
        const std::size_t allocations = Bench::CountAllocations([] { FrameLoop::RunFrame(); });
        // Only a frame that raised all of them counts.
        if (loopback.Received == before + COUNT) return static_cast<double>(allocations);
        loopback.AwaitReceived(before + COUNT);
    }
    throw std::runtime_error("No frame found all of the 1,000 frames waiting, even after 8 s.");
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
