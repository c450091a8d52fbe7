/*
 * Runs an HTTP server on a thread of its own and turns each request into a recorded entry and an
 * answer that the test has chosen. Handle asks AnswerTo for the answer, then sends it whole, in
 * endless chunks or in two halves, as its delivery says. The test's thread and the server's
 * threads share the routes and the recorded requests under one lock, and an atomic flag holds back
 * the second half of stalled answers.
 */
#include "support/engine/LoopbackServer.h"

#include <httplib.h>

#include <map>
#include <thread>

namespace Testing {

// The handler and the content providers keep its address, so it must stay in place until the
// server's thread has been joined.
struct LoopbackServer::State {
    Answer AnswerTo(const httplib::Request& received) {
        Request request{received.method, received.path, received.target, {}, received.body};
        for (const auto& [name, value] : received.headers) request.Headers.Set(name, value);

        std::unique_lock lock(Lock);
        // Recorded before the route is looked up, so requests that end in 404 are counted too.
        Requests.push_back(request);
        const auto route = Routes.find(request.Path);
        if (route == Routes.end()) return {.Status = 404};
        // The function is copied and the lock given up before the call, since it may take long or
        // call the server's own methods, which take the same lock. Several threads may run the
        // same function at once.
        const auto answer = route->second;
        lock.unlock();
        return answer(request);
    }

    void Handle(const httplib::Request& received, httplib::Response& response) {
        const Answer answer = AnswerTo(received);
        response.status = answer.Status;
        for (const auto& [name, value] : answer.Headers.Fields()) response.set_header(name, value);
        const std::string type = answer.Headers.Find("Content-Type").value_or("application/octet-stream");
        if (answer.How == Delivery::Whole) return response.set_content(answer.Body, type);
        if (answer.How == Delivery::Endless || answer.How == Delivery::Trickle) {
            // The provider never reports an end, so it is called again until a write fails. It
            // holds its own copy of the body, because the answer is gone once Handle returns.
            return response.set_chunked_content_provider(
                type,
                [body = answer.Body, trickles = answer.How == Delivery::Trickle](std::size_t, httplib::DataSink& sink) {
                    if (trickles) std::this_thread::sleep_for(std::chrono::milliseconds(100));
                    return sink.write(body.data(), body.size());
                });
        }
        // The full length is announced in advance, so a client can tell that a cut answer is
        // incomplete: of 5 bytes it gets 2, and a stalled answer sends the other 3 later.
        response.set_content_provider(answer.Body.size(), type,
                                      [this, answer](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          const std::size_t half = answer.Body.size() / 2;
                                          if (!sink.write(answer.Body.data(), half) || answer.How == Delivery::Cut)
                                              return false;
                                          // Blocks only while the flag is false, so an answer that
                                          // starts after the release does not stop here.
                                          IsReleased.wait(false);
                                          return sink.write(answer.Body.data() + half, answer.Body.size() - half);
                                      });
    }

    httplib::Server Server;
    int Port = 0;
    std::thread Thread;
    std::atomic<bool> IsReleased = false;
    std::mutex Lock;
    std::map<std::string, std::function<Answer(const Request&)>> Routes;
    std::vector<Request> Requests;
};

LoopbackServer::LoopbackServer() : _state(std::make_unique<State>()) {
    constexpr int THREADS = 32;
    httplib::Server& server = _state->Server;
    const httplib::Server::Handler handler = std::bind_front(&State::Handle, _state.get());
    // The pattern matches any path, which leaves the choice of route to AnswerTo.
    server.Get(".*", handler).Post(".*", handler).Put(".*", handler).Delete(".*", handler);
    // A stalled answer occupies its thread until the release, so there must be enough of them for
    // other requests to get through. The server takes ownership of the pool.
    server.new_task_queue = [] { return new httplib::ThreadPool(THREADS); };
    // An idle connection would hold up the end of the test.
    server.set_keep_alive_max_count(1);
    server.set_keep_alive_timeout(60);
    server.set_read_timeout(60);
    // The port is bound before the thread starts, so it is known by the time that Url needs it.
    _state->Port = server.bind_to_any_port("127.0.0.1");
    if (_state->Port < 0) throw std::runtime_error("No loopback port is free.");
    _state->Thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();
}

// The order matters: a stalled answer would keep its thread waiting and the server from ending, so
// it is released first. The join then makes sure that nothing uses the state as it is destroyed.
LoopbackServer::~LoopbackServer() {
    Release();
    _state->Server.stop();
    _state->Thread.join();
}

std::string LoopbackServer::Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(_state->Port) + path;
}

void LoopbackServer::Serve(const std::string& path, Answer answer) {
    ServeWith(path, [answer = std::move(answer)](const Request&) { return answer; });
}

// A later call for the same path replaces the earlier answer, while a request already being
// answered keeps its copy.
void LoopbackServer::ServeWith(const std::string& path, std::function<Answer(const Request&)> answer) {
    const std::lock_guard lock(_state->Lock);
    _state->Routes[path] = std::move(answer);
}

void LoopbackServer::Release() {
    // Set before the waiters are woken, or they would find it still false and go back to sleep.
    _state->IsReleased = true;
    _state->IsReleased.notify_all();
}

// Gives a copy, which the test can walk through while more requests arrive.
std::vector<LoopbackServer::Request> LoopbackServer::Requests() const {
    const std::lock_guard lock(_state->Lock);
    return _state->Requests;
}

int LoopbackServer::CountOf(const std::string& path) const {
    return static_cast<int>(std::ranges::count(Requests(), path, &Request::Path));
}

} // namespace Testing
