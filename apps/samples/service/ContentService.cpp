#include "samples/service/ContentService.h"

#include "engine/core/Collections.h"
#include "engine/core/ScopeExit.h"
#include "engine/storage/Settings.h"
#include "engine/text/Strings.h"
#include "samples/service/Routes.h"

#include <httplib.h>

#include <condition_variable>
#include <map>
#include <mutex>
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

/// What a body that is made as it goes out is written in at a time.
constexpr std::size_t PIECE = 64 * 1024;

/// The body packed with gzip, followed by zeros up to `size` within the packing.
const std::string& PackedBomb(const std::string& body, std::size_t size) {
    static std::mutex lock;
    static std::map<std::pair<std::string, std::size_t>, std::string> made;
    const std::scoped_lock held(lock);
    auto [place, isNew] = made.try_emplace({body, size});
    if (!isNew) return place->second;
    httplib::detail::gzip_compressor packer;
    const auto keep = [&packed = place->second](const char* data, std::size_t length) {
        packed.append(data, length);
        return true;
    };
    packer.compress(body.data(), body.size(), false, keep);
    const std::string zeros(1 << 20, '\0');
    for (std::size_t done = body.size(); done < size; done += zeros.size())
        packer.compress(zeros.data(), std::min(zeros.size(), size - done), false, keep);
    packer.compress(nullptr, 0, true, keep);
    return place->second;
}

/// Waits for that long unless the faults are cleared first; says whether they were.
using Pause = std::function<bool(std::chrono::milliseconds)>;

void Send(httplib::Response& response, Answer answer, const Fault& fault, const Pause& pause) {
    std::string& body = answer.Body;
    const Fault::Damage harm = fault.Harm;
    if (harm == Fault::Damage::Truncate) body.resize(body.size() / 2);
    for (std::size_t i = 0; harm == Fault::Damage::Corrupt && i < body.size(); i += 7) body[i] ^= 0x55;
    if (harm == Fault::Damage::Disconnect) {
        return response.set_content_provider(body.size(), answer.ContentType,
                                             [body](std::size_t, std::size_t, httplib::DataSink& sink) {
                                                 sink.write(body.data(), body.size() / 2);
                                                 return false;
                                             });
    }
    if (harm == Fault::Damage::Endless) {
        return response.set_chunked_content_provider(answer.ContentType, [body](std::size_t, httplib::DataSink& sink) {
            return sink.write(body.data(), body.size());
        });
    }
    if (harm == Fault::Damage::Trickle) {
        const std::size_t size = body.size();
        return response.set_content_provider(
            size, answer.ContentType,
            [body = std::move(body), pause](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                const bool isCleared = pause(std::chrono::seconds(1));
                return sink.write(body.data() + offset, isCleared ? length : 1);
            });
    }
    if (harm == Fault::Damage::Bomb) {
        // A type that the server library would not pack again.
        response.set_header("Content-Encoding", "gzip");
        const std::string& packed = PackedBomb(body, fault.Size);
        return response.set_content_provider(
            packed.size(), "application/octet-stream",
            [&packed](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                return sink.write(packed.data() + offset, std::min(length, PIECE));
            });
    }
    if (harm == Fault::Damage::Padded) {
        const std::size_t size = std::max(fault.Size, body.size());
        return response.set_content_provider(size, answer.ContentType,
                                             [body = std::move(body), spaces = std::string(PIECE, ' ')](
                                                 std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                                                 if (offset < body.size())
                                                     return sink.write(body.data() + offset,
                                                                       std::min(length, body.size() - offset));
                                                 return sink.write(spaces.data(), std::min(length, spaces.size()));
                                             });
    }
    if (harm == Fault::Damage::ManyHeaders && fault.Size > 0) {
        // One field whose value holds the other lines, as a hostile server would write them.
        std::string lines = "1";
        lines.reserve(fault.Size * 14);
        for (std::size_t line = 1; line < fault.Size; ++line) lines += "\r\nX-Filler: 1";
        response.headers.emplace("X-Filler", std::move(lines));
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
            const int clearings = Clearings();
            Send(response, std::move(*answer), fault, [this, clearings](std::chrono::milliseconds time) {
                std::unique_lock lock(Mutex);
                return _cleared.wait_for(lock, time, [&] { return _clearings != clearings; });
            });
        } catch (const std::exception& error) {
            response.status = 500;
            fmt::print(stderr, "Cannot answer {}: {}\n", request.target, error.what());
        }
    }

    int Clearings() {
        const std::scoped_lock lock(Mutex);
        return _clearings;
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
