// What a co-building server sends once its WebSocket handshake has been answered: frames of any kind, of text,
// binary, ping and close with any code, and whatever is no frame at all, read by the client link until it ends.

#include "engine/async/FrameLoop.h"
#include "engine/net/WebSocket.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/RawServer.h"

#include <chrono>
#include <thread>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace std::chrono_literals;
    constexpr Engine::Seconds FRAME = 20ms;
    // The link's own time limits run on the real clock: its handshake's, and the peer's answer to a close.
    constexpr auto LONGEST = std::chrono::seconds(10);
    static Fuzzing::RawServer server(true);
    server.Answer(std::string(Fuzzing::AsText(data, size)));

    const auto socket = Engine::Make<Engine::WebSocket>();
    socket->SetURL("ws://127.0.0.1:" + std::to_string(server.Port()) + "/session");
    socket->HandshakeTimeout = 2s;
    std::size_t received = 0;
    socket->MessageReceived +=
        [&received](Engine::WebSocketLinkId, Engine::ByteView frame) { received += frame.size(); };
    const Engine::Task<> link = socket->Connect();
    for (const auto start = std::chrono::steady_clock::now();
         !link.IsCompleted() && std::chrono::steady_clock::now() - start < LONGEST;) {
        Engine::FrameLoop::WaitForBackgroundWork(FRAME);
        socket->DispatchMessageQueue();
        Engine::FrameLoop::RunFrame(FRAME);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A link that outlived its time is a hang; the close must still end it.
    if (!link.IsCompleted()) std::abort();
    socket->Destroy();
    Engine::FrameLoop::RunFrame(FRAME);
    return 0;
}
