#pragma once

#include "samples/service/ContentSource.h"
#include "samples/service/Routes.h"

#include <chrono>
#include <memory>
#include <vector>

namespace QudaPlatform::Samples {

/// A request as the service received it.
struct LoggedRequest {
    std::string Method;
    /// The path and the query, as they were sent.
    std::string Target;
    /// By their names in lower case.
    std::map<std::string, std::string> Headers;
    std::string Body;
};

/// What goes wrong with the requests whose target contains `Route`.
struct Fault {
    enum class Damage {
        None,
        /// The first half of the file is sent as if it were all.
        Truncate,
        /// Bytes all through the file are changed.
        Corrupt,
        /// The connection closes halfway through the file.
        Disconnect,
        /// The file, and then it again and again without end, with no length given.
        Endless,
        /// One byte of the file a second, its length given, until the faults are cleared.
        Trickle,
        /// Packed with gzip, and within the packing followed by zeros up to `Size` bytes.
        Bomb,
        /// Followed by spaces up to `Size` bytes, which are announced; a JSON document stays valid.
        Padded,
        /// Comes after `Size` header lines.
        ManyHeaders,
    };

    std::string Route;
    /// Answers with this status and no file.
    std::optional<int> Status;
    /// Answers with this in place of the file.
    std::optional<std::string> Body;
    Damage Harm = Damage::None;
    /// Of `Bomb`, `Padded` and `ManyHeaders`.
    std::size_t Size = 0;
    std::chrono::milliseconds Delay{};
    /// Keeps the answer back until the faults are cleared: a slow server that no clock is involved in.
    bool Hold = false;
    /// How many requests it befalls; all of them without this.
    std::optional<int> Times;
};

/// Answers the library's requests on loopback as the content service does, from threads of its own.
class ContentService {
public:
    /// Port 0 takes any free one. Throws `IOException` when the port cannot be had.
    explicit ContentService(std::shared_ptr<ContentSource> content, int port = 0);
    ~ContentService();

    /// Such as "http://127.0.0.1:8313".
    const std::string& Origin() const;
    /// Makes every origin of the library's settings this service.
    void BecomeLibraryOrigin() const;

    /// Answers that come before the content's own, such as those of the co-building server; they are called on the
    /// service's threads.
    void AddRoutes(std::function<std::optional<Answer>(std::string_view path)> routes);
    /// In the JSON files that it serves, this text stands for `actual`, as the written origin stands for its own.
    void Replace(std::string written, std::string actual);

    /// Of the faults that match a request, the one added last befalls it.
    void Inject(Fault fault);
    /// Also lets the held and the delayed answers go.
    void ClearFaults();

    /// In the order of their arrival.
    std::vector<LoggedRequest> Requests(std::string_view targetContains = {}) const;
    void ClearRequests();
    /// How many requests are unanswered now, and the most that ever were since the log was cleared.
    int OpenRequests() const;
    int MostOpenRequests() const;

private:
    class Server;
    std::unique_ptr<Server> _server;
};

} // namespace QudaPlatform::Samples
