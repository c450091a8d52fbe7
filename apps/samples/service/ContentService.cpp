#include "samples/service/ContentService.h"

#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "samples/service/Routes.h"

#include <httplib.h>

#include <condition_variable>
#include <thread>

namespace QudaPlatform::Samples {

using namespace Engine;

namespace {

constexpr const char* LOOPBACK = "127.0.0.1";
/// Well above the number of downloads that the library runs at once.
constexpr int CONNECTIONS = 40;
/// A service that runs for days forgets the older half of its log at this length.
constexpr std::size_t LONGEST_LOG = 100'000;
/// Packing this much at the highest quality takes a few milliseconds.
constexpr std::size_t LARGEST_PACKED = 16 * 1024;

void Send(httplib::Response& response, Answer answer, Fault::Damage harm) {
    std::string& body = answer.Body;
    if (harm == Fault::Damage::Truncate) body.resize(body.size() / 2);
    for (std::size_t i = 0; harm == Fault::Damage::Corrupt && i < body.size(); i += 7) body[i] ^= 0x55;
    if (harm == Fault::Damage::Disconnect) {
        return response.set_content_provider(body.size(), answer.ContentType,
                                             [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                 sink.write(body.data(), body.size() / 2);
                                                 return false;
                                             });
    }
    // A small answer goes out packed, as the content service's are, so that every start still unpacks a few. Given a
    // whole body, the server library packs it anew for every request at its highest Brotli quality: seconds for a
    // large instructions file, which therefore goes out as it is, as from a file server.
    if (body.size() <= LARGEST_PACKED) return response.set_content(body, answer.ContentType);
    const std::size_t size = body.size();
    response.set_content_provider(
        size, answer.ContentType,
        [body = std::move(body)](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
            return sink.write(body.data() + offset, length);
        });
}

} // namespace

class ContentService::Server {
public:
    Server(std::shared_ptr<ContentSource> content, int port) : _content(std::move(content)) {
        const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
            Handle(request, response);
        };
        _http.Get(".*", handler).Post(".*", handler).Delete(".*", handler);
        _http.new_task_queue = [] { return new httplib::ThreadPool(CONNECTIONS); };
        // An idle connection would occupy a thread, and hold up the stop.
        _http.set_keep_alive_max_count(1).set_tcp_nodelay(true);
        Origin = fmt::format("http://{}:{}", LOOPBACK, Bind(port));
        _listener = std::thread([this] { _http.listen_after_bind(); });
        while (!_http.is_running()) std::this_thread::yield();
    }

    ~Server() {
        ClearFaults();
        _http.stop();
        _listener.join();
    }

    void ClearFaults() {
        const std::scoped_lock lock(Mutex);
        Faults.clear();
        ++_clearings;
        _cleared.notify_all();
    }

    std::string Origin;
    /// Guards the public members below it.
    std::mutex Mutex;
    std::vector<Fault> Faults;
    std::vector<LoggedRequest> Log;
    std::vector<std::function<std::optional<Answer>(std::string_view)>> Extensions;
    std::vector<std::pair<std::string, std::string>> Replacements;
    int Open = 0;
    int MostOpen = 0;

private:
    int Bind(int port) {
        // The default options would let a second service share the port unnoticed.
        _http.set_socket_options([this](socket_t socket) {
            const int yes = 1;
            setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
            _socket = socket;
        });
        const int bound =
            port == 0 ? _http.bind_to_any_port(LOOPBACK) : (_http.bind_to_port(LOOPBACK, port) ? port : -1);
        if (bound < 0) throw IOException(fmt::format("Cannot listen on port {}.", port));
        // The library's own queue holds five connections, and each one beyond it would wait a second to try again.
        listen(_socket, SOMAXCONN);
        return bound;
    }

    void Handle(const httplib::Request& request, httplib::Response& response) {
        const Fault fault = Admit(request);
        const ScopeExit leave([this] {
            const std::scoped_lock lock(Mutex);
            --Open;
        });
        if (fault.Status) {
            response.status = *fault.Status;
            return;
        }
        try {
            std::optional<Answer> answer =
                fault.Body ? Answer{*fault.Body, "text/plain"} : Route(request.path, request.params);
            if (!answer) {
                response.status = 404;
                return;
            }
            if (answer->ContentType == "application/json") {
                answer->Body = Strings::Replace(answer->Body, WRITTEN_ORIGIN, Origin);
                const std::scoped_lock lock(Mutex);
                for (const auto& [written, actual] : Replacements)
                    answer->Body = Strings::Replace(answer->Body, written, actual);
            }
            Send(response, std::move(*answer), fault.Harm);
        } catch (const std::exception& error) {
            response.status = 500;
            fmt::print(stderr, "Cannot answer {}: {}\n", request.target, error.what());
        }
    }

    std::optional<Answer> Route(const std::string& path, const Query& query) {
        std::unique_lock lock(Mutex);
        const auto extensions = Extensions;
        lock.unlock();
        for (const auto& extension : extensions) {
            if (auto answer = extension(path)) return answer;
        }
        return Samples::Route(*_content, path, query);
    }

    /// Logs the request, and gives the fault that befalls it once that has held it up.
    Fault Admit(const httplib::Request& request) {
        LoggedRequest logged{request.method, request.target, {}, request.body};
        for (const auto& [name, value] : request.headers) logged.Headers[Strings::ToLower(name)] = value;

        std::unique_lock lock(Mutex);
        if (Log.size() == LONGEST_LOG) Log.erase(Log.begin(), Log.begin() + LONGEST_LOG / 2);
        Log.push_back(std::move(logged));
        MostOpen = std::max(MostOpen, ++Open);

        const auto match = std::find_if(Faults.rbegin(), Faults.rend(), [&](const Fault& fault) {
            return fault.Times != 0 && Strings::Contains(request.target, fault.Route);
        });
        if (match == Faults.rend()) return {};
        if (match->Times) --*match->Times;
        const Fault fault = *match;
        const auto isCleared = [this, before = _clearings] { return _clearings != before; };
        if (fault.Hold) _cleared.wait(lock, isCleared);
        _cleared.wait_for(lock, fault.Delay, isCleared);
        return fault;
    }

    std::shared_ptr<ContentSource> _content;
    httplib::Server _http;
    socket_t _socket = -1;
    std::thread _listener;
    std::condition_variable _cleared;
    int _clearings = 0;
};

ContentService::ContentService(std::shared_ptr<ContentSource> content, int port)
    : _server(std::make_unique<Server>(std::move(content), port)) {}

ContentService::~ContentService() = default;

const std::string& ContentService::Origin() const { return _server->Origin; }

void ContentService::BecomeLibraryOrigin() const {
    const JsonValue origins = Settings::Get("origins");
    for (const JsonMember& origin : origins.Members()) Settings::Set("origins." + origin.Key, Origin());
}

void ContentService::AddRoutes(std::function<std::optional<Answer>(std::string_view path)> routes) {
    const std::scoped_lock lock(_server->Mutex);
    _server->Extensions.push_back(std::move(routes));
}

void ContentService::Replace(std::string written, std::string actual) {
    const std::scoped_lock lock(_server->Mutex);
    _server->Replacements.emplace_back(std::move(written), std::move(actual));
}

void ContentService::Inject(Fault fault) {
    const std::scoped_lock lock(_server->Mutex);
    _server->Faults.push_back(std::move(fault));
}

void ContentService::ClearFaults() { _server->ClearFaults(); }

std::vector<LoggedRequest> ContentService::Requests(std::string_view targetContains) const {
    const std::scoped_lock lock(_server->Mutex);
    return Filter(_server->Log,
                  [&](const LoggedRequest& request) { return Strings::Contains(request.Target, targetContains); });
}

void ContentService::ClearRequests() {
    const std::scoped_lock lock(_server->Mutex);
    _server->Log.clear();
    _server->MostOpen = _server->Open;
}

int ContentService::OpenRequests() const {
    const std::scoped_lock lock(_server->Mutex);
    return _server->Open;
}

int ContentService::MostOpenRequests() const {
    const std::scoped_lock lock(_server->Mutex);
    return _server->MostOpen;
}

} // namespace QudaPlatform::Samples
