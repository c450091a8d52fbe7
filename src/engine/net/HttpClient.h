#pragma once

#include <memory>
#include <optional>

#include "engine/async/Task.h"
#include "engine/core/Exception.h"
#include "engine/net/Http.h"
#include "engine/text/Uri.h"

namespace Engine {

struct ObjectDisposedException : InvalidOperationException {
    using InvalidOperationException::InvalidOperationException;
};

/// The address that `reference` names from `base`, by the rules of RFC 3986: an absolute one stands as it is, one that
/// starts with "/" replaces the path. Throws `FormatException` for what is no reference.
Uri ResolveUri(const Uri& base, std::string_view reference);

/// A response that a caller did not accept, or a request that got no response at all.
class HttpRequestException : public Exception {
public:
    /// The status of the response; absent when there was none.
    HttpRequestException(std::string message, std::optional<int> statusCode = {})
        : Exception(std::move(message)), StatusCode(statusCode) {}

    std::optional<int> StatusCode;
};

/// A client of one web service: relative addresses resolve against its base address, and its default headers go with
/// every request. Its settings may be read and changed from any thread; its requests are tasks on the main thread.
/// Copies share one client.
class HttpClient {
public:
    /// With a base address, relative addresses may be sent. Throws `FormatException` unless it is absolute.
    explicit HttpClient(std::optional<std::string> baseAddress = {});

    const std::optional<Uri>& BaseAddress() const;
    HttpHeaders DefaultHeaders() const;
    /// Replaces a default header of that name.
    void SetDefaultHeader(std::string name, std::string value) const;
    void RemoveDefaultHeader(std::string_view name) const;

    /// The address that a request for `address` goes to: an http or https address, or one relative to the base.
    /// Throws `ArgumentException` for any other, and `FormatException` for what is no address.
    Uri Resolve(std::string_view address) const;

    /// Sends a GET and ends with the whole response, whatever its status; a response that did not arrive, or did not
    /// arrive within `Limits::HTTP_CLIENT_TIMEOUT`, throws `HttpRequestException`. So does one whose body is larger
    /// than `largestBody`, as a request has it. Cancelling the token aborts the request. After `Dispose`, throws
    /// `ObjectDisposedException`.
    Task<HttpResponse> GetAsync(std::string address, CancellationToken token = {}, std::size_t largestBody = 0) const;

    /// Later requests fail; those under way run to their end.
    void Dispose() const;

private:
    struct State;
    std::shared_ptr<State> _state;
};

} // namespace Engine
