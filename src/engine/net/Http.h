#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/async/Time.h"
#include "engine/core/Describe.h"
#include "engine/text/Bytes.h"

namespace Engine {

/// Header fields in the order in which they were set. Names are compared without regard to case.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    /// Replaces a field of the same name.
    void Set(std::string name, std::string value);
    std::optional<std::string> Find(std::string_view name) const;
    const std::vector<Field>& Fields() const { return _fields; }

private:
    std::vector<Field> _fields;
};

struct HttpRequest {
    /// An "http", "https" or "file" address, or a plain path.
    std::string Url;
    std::string Method = "GET";
    HttpHeaders Headers = {};
    Bytes Body = {};
    /// For the whole request, in real time; zero for none.
    Seconds Timeout{0};
};

enum class HttpResult {
    InProgress,
    Success,
    /// No complete answer: unreachable, cut off, timed out, aborted, or a missing file.
    ConnectionError,
    /// The answer's status is 400 or more.
    ProtocolError,
    /// The answer's body could not be decoded.
    DataProcessingError,
};

DESCRIBE_ENUM(HttpResult, InProgress, Success, ConnectionError, ProtocolError, DataProcessingError)

struct HttpResponse {
    HttpResult Result = HttpResult::InProgress;
    /// 0 where there is none, as for a file.
    int StatusCode = 0;
    /// Empty on success.
    std::string Error = {};
    /// Those of the last answer, after redirects.
    HttpHeaders Headers = {};
    Bytes Body = {};

    bool IsSuccess() const { return Result == HttpResult::Success; }
    /// The body without its byte-order mark.
    std::string Text() const;
};

/// Blocks the calling thread, which may be any, until the request has ended. The frame loop uses `WebRequest`.
HttpResponse SendBlocking(HttpRequest request);

} // namespace Engine
