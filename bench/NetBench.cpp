#include <chrono>
#include <stdexcept>
#include <thread>

#include "Bench.h"
#include "engine/async/FrameLoop.h"
#include "engine/core/Limits.h"
#include "engine/net/Http.h"
#include "engine/net/WebSocket.h"
#include "engine/net/WebSocketServer.h"
#include "engine/text/Format.h"

using namespace Engine;

namespace {

/// A client joined to a server on loopback, whose frames a handler counts on the frame loop.
struct Loopback {
    /// With the most events that one dispatch raises, which also bounds what the link lets wait.
    explicit Loopback(std::size_t mostEventsPerDispatch = Limits::MOST_WEBSOCKET_EVENTS_A_FRAME) {
        Socket->MostEventsPerDispatch = mostEventsPerDispatch;
        Server->AddService("/Feed", [](WebSocketConnection&) {});
        Server->Start();
        Socket->SetURL(Format("ws://127.0.0.1:{0}/Feed", Server->Port()));
        Socket->MessageReceived += [this](WebSocketLinkId, ByteView bytes) {
            ++Received;
            ReceivedBytes += bytes.size();
        };
        Socket->Connect();
        const auto isJoined = [this] {
            return Socket->State() == WebSocketState::Open && !Server->Connections("/Feed").empty();
        };
        // The client's end opening and the server's taking the connection are the steps closer.
        const auto joining = [this] {
            return std::size_t{Socket->State() == WebSocketState::Open} + Server->Connections("/Feed").size();
        };
        if (!Bench::AwaitProgress(isJoined, joining, [] { FrameLoop::RunFrame(); }))
            throw std::runtime_error(Format("The client never joined the server on loopback: it stayed {0} for {1} s.",
                                            Socket->State(), Bench::QUIET_LIMIT.count()));
        ServerEnd = Server->Connections("/Feed").at(0);
    }

    ~Loopback() { Server->Stop(); }

    /// Runs real-time frames, as fast as they come, until the server's frames have all been handled; a row that
    /// cannot measure says why.
    void AwaitReceived(std::size_t count) const {
        if (!Bench::AwaitProgress([&] { return Received == count; }, [&] { return Received; },
                                  [] { FrameLoop::RunFrame(); }))
            throw std::runtime_error(Format("The handler was given {0} of the {1} frames sent, and no more for {2} s.",
                                            Received, count, Bench::QUIET_LIMIT.count()));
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
    // A single pass shows that the frames come through, not how fast.
    const int count = Bench::IsOnce() ? 2'000 : 200'000;
    Loopback loopback;
    const std::string text(1024, 'k');
    const auto start = std::chrono::steady_clock::now();
    for (int index = 0; index < count; ++index) loopback.ServerEnd->Send(text);
    loopback.AwaitReceived(count);
    return count / Seconds(std::chrono::steady_clock::now() - start).count();
}

const Bench::Figure THROUGHPUT{"1 KB text frames from the server to a handler on the frame loop, per second",
                               Bench::Goal::AtLeast, 50'000, FramesPerSecond};

double AllocationsOfDispatch() {
    constexpr std::size_t COUNT = 1'000;
    // A frame of the co-building connection raises fewer; this one measures what raising costs, a frame at a time.
    Loopback loopback(COUNT);
    const std::string text(1024, 'k');
    // A first round, so that the queues have grown to their size.
    for (std::size_t index = 0; index < COUNT; ++index) loopback.ServerEnd->Send(text);
    loopback.AwaitReceived(COUNT);

    // A loaded machine may take longer to bring the frames over than a pause allows: then the frame raised only some,
    // they are handled, and the round goes again after a longer pause. Longer pauses that bring no more of them over
    // mean that the link has stopped reading while nothing takes its frames.
    std::size_t mostFound = 0;
    Seconds pausedSinceMore{};
    for (Seconds pause = 500ms;; pause *= 2) {
        const std::size_t before = loopback.Received;
        loopback.IsDispatching = false;
        for (std::size_t index = 0; index < COUNT; ++index) loopback.ServerEnd->Send(text);
        std::this_thread::sleep_for(pause);
        FrameLoop::RunFrame();
        loopback.IsDispatching = true;
        const std::size_t allocations = Bench::CountAllocations([] { FrameLoop::RunFrame(); });
        // Only a frame that raised all of them counts.
        const std::size_t found = loopback.Received - before;
        if (found == COUNT) return static_cast<double>(allocations);
        loopback.AwaitReceived(before + COUNT);
        if (found > mostFound) {
            mostFound = found;
            pausedSinceMore = {};
            continue;
        }
        pausedSinceMore += pause;
        if (pausedSinceMore > Bench::QUIET_LIMIT)
            throw std::runtime_error(Format("A frame found at most {0} of the {1} frames waiting, and {2:F0} s of "
                                            "longer pauses brought no more of them over.",
                                            mostFound, COUNT, pausedSinceMore.count()));
    }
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
