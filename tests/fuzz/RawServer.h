#pragma once

#include <atomic>
#include <mutex>
#include <string>
#include <thread>

namespace Fuzzing {

/// A server on loopback that answers each connection with the bytes that it was last given, once the request's head
/// has come: for the readers of what a server sends, which the library reads only off a socket.
class RawServer {
public:
    /// With `upgrade`, each connection is first answered as a WebSocket server answers its handshake.
    explicit RawServer(bool upgrade);
    ~RawServer();
    RawServer(const RawServer&) = delete;

    int Port() const { return _port; }
    void Answer(std::string bytes);

private:
    void Serve();
    void Handle(int connection);

    const bool _upgrade;
    int _listener = -1;
    int _port = 0;
    std::atomic<bool> _stopping = false;
    std::mutex _mutex;
    std::string _answer;
    std::thread _thread;
};

} // namespace Fuzzing
