/*
 * Serves fixed bytes on a loopback port, whatever the client asks for. One thread takes
 * connections one after another: it reads the request's head, sends a WebSocket handshake first if
 * the server was made for upgrades, then the bytes last given to Answer. Those bytes are the state
 * shared with the caller's thread, under a mutex.
 */
#include "fuzz/RawServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/sha.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

#include "engine/text/Encoding.h"

namespace Fuzzing {
namespace {

constexpr std::size_t LARGEST_HEAD = 64 * 1024;
constexpr int WAIT_MILLISECONDS = 2000;

/// What the client sent up to the end of its head, or less when it stopped or took too long.
std::string ReadHead(int connection) {
    std::string head;
    char buffer[4096];
    // The whole head is searched each time, so an end mark split over two reads is still found.
    // The size is checked before a read, so the head may pass the limit by up to 4095 bytes. The
    // wait applies to each read, not to the total.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < LARGEST_HEAD) {
        pollfd wait{connection, POLLIN, 0};
        if (poll(&wait, 1, WAIT_MILLISECONDS) <= 0) break;
        const ssize_t read = recv(connection, buffer, sizeof buffer, 0);
        if (read <= 0) break;
        head.append(buffer, static_cast<std::size_t>(read));
    }
    return head;
}

std::string HandshakeAnswer(const std::string& head) {
    const std::string name = "Sec-WebSocket-Key: ";
    const std::size_t start = head.find(name);
    // Without a key header the key is empty, and the accept value is the hash of the fixed suffix
    // alone.
    std::string key = start == std::string::npos ? "" : head.substr(start + name.size());
    key = key.substr(0, key.find("\r\n")) + "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";
    unsigned char digest[SHA_DIGEST_LENGTH];
    SHA1(reinterpret_cast<const unsigned char*>(key.data()), key.size(), digest);
    return "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: " +
           Engine::ToBase64({digest, sizeof digest}) + "\r\n\r\n";
}

// A send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a closed peer into an
// error return, where SIGPIPE would end the process.
void SendAll(int connection, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t sent = send(connection, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        if (sent <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(sent));
    }
}

} // namespace

RawServer::RawServer(bool upgrade) : _upgrade(upgrade) {
    _listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    // The port is left at zero, so the system picks a free one, and getsockname reads it back.
    if (_listener < 0 || bind(_listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        listen(_listener, 16) != 0 || getsockname(_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no loopback port for the raw server");
    _port = ntohs(address.sin_port);
    _thread = std::thread(&RawServer::Serve, this);
}

RawServer::~RawServer() {
    // Set before the shutdown that wakes accept4, so that the loop sees it and ends.
    _stopping = true;
    shutdown(_listener, SHUT_RDWR);
    close(_listener);
    _thread.join();
}

void RawServer::Answer(std::string bytes) {
    const std::scoped_lock lock(_mutex);
    _answer = std::move(bytes);
}

void RawServer::Serve() {
    while (!_stopping) {
        const int connection = accept4(_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0) continue;
        Handle(connection);
        close(connection);
    }
}

void RawServer::Handle(int connection) {
    const std::string head = ReadHead(connection);
    std::string answer;
    {
        const std::scoped_lock lock(_mutex);
        // Copied so that the lock is not held while a slow client is served.
        answer = _answer;
    }
    if (_upgrade) SendAll(connection, HandshakeAnswer(head));
    SendAll(connection, answer);
    // The client's own close, or whatever else it still sends, is read and dropped until it lets go.
    shutdown(connection, SHUT_WR);
    // Closing with unread bytes could reset the connection and cost the client the end of the
    // answer.
    ReadHead(connection);
}

} // namespace Fuzzing
