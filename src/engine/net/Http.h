#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/async/Time.h"
#include "engine/core/Describe.h"
#include "engine/text/Bytes.h"

namespace Engine {

/// Header fields in the order in which their names were first set. Names are compared without regard to case. Setting
/// and finding a field take the same time however many there are.
class HttpHeaders {
public:
    using Field = std::pair<std::string, std::string>;

    HttpHeaders() = default;
    HttpHeaders(std::initializer_list<Field> fields);

    /// Replaces the value of a field of the same name, which keeps its place.
    void Set(std::string name, std::string value);
    std::optional<std::string> Find(std::string_view name) const;
    const std::vector<Field>& Fields() const { return _fields; }

private:
    std::vector<Field> _fields;
    /// By the name in lower case, where the field is in `_fields`.
    std::unordered_map<std::string, std::size_t> _places;
};

struct HttpRequest {
    /// An "http" or "https" address; or a "file" address or a plain path of a file in one of the library's own folders
    /// (see `Folders`, and `AssetPath`), where a symbolic link leads no further out.
    std::string Url;
    std::string Method = "GET";
    HttpHeaders Headers = {};
    Bytes Body = {};
    /// For the whole request, in real time; zero for none.
    Seconds Timeout{0};
    /// The largest body that is taken in, after any content encoding is undone; a larger one fails the request as a
    /// body that cannot be decoded does. Zero takes `Limits::LARGEST_BODY`.
    std::size_t LargestBody = 0;
    /// An answer that comes slower than `Limits::SLOWEST_BYTES_PER_SECOND` for this long fails as a time-out does;
    /// without it, `Limits::SLOW_ANSWER_TIMEOUT`; zero for no such bound.
    std::optional<Seconds> SlowAnswerTimeout;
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
