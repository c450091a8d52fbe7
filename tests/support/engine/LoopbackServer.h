#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/Http.h"

namespace Testing {

/// A real HTTP server on a free loopback port, which answers as the test tells it to and with 404 otherwise.
class LoopbackServer {
public:
    struct Request {
        std::string Method;
        std::string Path;
        /// The path and the query as they were sent.
        std::string Target;
        Engine::HttpHeaders Headers;
        std::string Body;
    };

    enum class Delivery {
        Whole,
        /// Half the body is sent, and the rest after `Release`.
        Stalled,
        /// Half the body is sent, and then the connection is cut.
        Cut,
        /// The body is sent again and again, without a length, until the client stops reading.
        Endless,
        /// As `Endless`, but a tenth of a second apart: slowly, yet faster than a client gives up on a slow answer.
        Trickle,
    };

    struct Answer {
        std::string Body = {};
        int Status = 200;
        Engine::HttpHeaders Headers = {};
        Delivery How = Delivery::Whole;
    };

    LoopbackServer();
    ~LoopbackServer();

    /// "http://127.0.0.1:port" followed by the path.
    std::string Url(const std::string& path = {}) const;

    /// Answers every method on the path. A function runs on the server's threads.
    void Serve(const std::string& path, Answer answer);
    void ServeWith(const std::string& path, std::function<Answer(const Request&)> answer);
    /// Lets stalled answers finish, now and from now on.
    void Release();

    /// What has arrived so far, in order.
    std::vector<Request> Requests() const;
    int CountOf(const std::string& path) const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace Testing
