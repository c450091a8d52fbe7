/*
 * Connects and upgrades to a WebSocket in the constructor, then writes and reads one whole message
 * per call; each step blocks the calling thread and throws on failure.
 */
#pragma once

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <string>

namespace Testing {

/// A blocking client of a server on loopback.
struct WebSocketClient {
    using Tcp = boost::asio::ip::tcp;

    WebSocketClient(int port, const std::string& target) {
        Stream.next_layer().connect(Tcp::endpoint(boost::asio::ip::address_v4::loopback(), port));
        Stream.handshake("localhost", target);
    }

    void Send(const std::string& text) { Stream.write(boost::asio::buffer(text)); }

    std::string Receive() {
        boost::beast::flat_buffer buffer;
        Stream.read(buffer);
        return boost::beast::buffers_to_string(buffer.data());
    }

    // Declared before the stream, which is built on it and has to be destroyed first.
    boost::asio::io_context Context;
    boost::beast::websocket::stream<Tcp::socket, false> Stream{Context};
};

} // namespace Testing
