/*
 * Turns a caller's address into an absolute http or https one and sends a GET to it with the
 * client's stored headers. The headers and the disposed flag are touched only under the lock of
 * the shared state. A request resolves its address first, so a bad address throws even on a
 * disposed client.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

#include "engine/core/Limits.h"
#include "engine/net/WebRequest.h"
#include "engine/text/Format.h"
#include "engine/text/Strings.h"

namespace Engine {

// The last segment of the base path gives way to a relative reference: from "/v1/users", "items"
// leads to "/v1/items", and from "/v1/users/" to "/v1/users/items".
Uri ResolveUri(const Uri& base, std::string_view reference) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    const auto set = [&](std::string_view text) {
        const std::string escaped = Uri::Escape(Strings::TrimView(text), "\"<>\\^`{|}");
        // The flag lets curl take schemes that it cannot transfer itself, so refusing them is left
        // to the caller.
        return curl_url_set(url.get(), CURLUPART_URL, escaped.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK;
    };
    // A reference set over an address is resolved against it.
    if (!set(base.AbsoluteUri()) || !set(reference))
        throw FormatException(Format("The text '{0}' is no address relative to '{1}'.", reference, base.AbsoluteUri()));
    char* text = nullptr;
    if (curl_url_get(url.get(), CURLUPART_URL, &text, 0) != CURLUE_OK)
        throw FormatException(Format("The text '{0}' is no address.", reference));
    // Curl allocated the text, so curl frees it, also when `Parse` throws.
    const std::unique_ptr<char, decltype(&curl_free)> owner(text, curl_free);
    return Uri::Parse(text);
}

struct HttpClient::State {
    const std::optional<Uri> BaseAddress;
    mutable std::mutex Lock;
    HttpHeaders Headers;
    bool Disposed = false;
};

HttpClient::HttpClient(std::optional<std::string> baseAddress)
    : _state(std::make_shared<State>(baseAddress ? std::optional(Uri::Parse(*baseAddress)) : std::nullopt)) {}

// Needs no lock, as the address is const; the reference lives as long as the shared state.
const std::optional<Uri>& HttpClient::BaseAddress() const { return _state->BaseAddress; }

HttpHeaders HttpClient::DefaultHeaders() const {
    const std::scoped_lock lock(_state->Lock);
    return _state->Headers;
}

void HttpClient::SetDefaultHeader(std::string name, std::string value) const {
    const std::scoped_lock lock(_state->Lock);
    _state->Headers.Set(std::move(name), std::move(value));
}

void HttpClient::RemoveDefaultHeader(std::string_view name) const {
    const std::scoped_lock lock(_state->Lock);
    HttpHeaders kept;
    // Names match whatever their case; a name that is not there leaves the same fields.
    for (const auto& [key, value] : _state->Headers.Fields())
        if (!Strings::EqualsIgnoreCase(key, name)) kept.Set(key, value);
    _state->Headers = std::move(kept);
}

Uri HttpClient::Resolve(std::string_view address) const {
    const std::optional<Uri> absolute = Uri::TryParse(address);
    // A leading slash counts as relative even where `TryParse` accepts the text.
    const bool relative = !absolute || address.starts_with('/');
    if (relative && !_state->BaseAddress)
        throw ArgumentException(Format("The address '{0}' is relative, and the client has no base address.", address));
    const Uri uri = relative ? ResolveUri(*_state->BaseAddress, address) : *absolute;
    // Only the network: a file address would let a server's answer read the device's files.
    if (uri.Scheme != "http" && uri.Scheme != "https")
        throw ArgumentException(Format("Only http and https addresses are requested, not '{0}'.", uri.Scheme));
    return uri;
}

Task<HttpResponse> HttpClient::GetAsync(std::string address, CancellationToken token, std::size_t largestBody) const {
    const std::shared_ptr<State> state = _state;
    HttpRequest request{
        .Url = Resolve(address).AbsoluteUri(), .Timeout = Limits::HTTP_CLIENT_TIMEOUT, .LargestBody = largestBody};
    {
        // The block ends before the `co_await`: a lock held across it would block every change of
        // a header until the answer came.
        const std::scoped_lock lock(state->Lock);
        if (state->Disposed) throw ObjectDisposedException("The HTTP client has been disposed.");
        request.Headers = state->Headers;
    }
    HttpResponse response = co_await WebRequest::Fetch(std::move(request), token);
    // Comes before the check for failure, so that a cancelled request ends as cancelled and not as
    // failed.
    token.ThrowIfCancellationRequested();
    // A 404 is returned to the caller, while a 200 whose body was refused for its size throws.
    if (response.StatusCode == 0 || response.Result == HttpResult::DataProcessingError)
        throw HttpRequestException(Format("The request to '{0}' failed: {1}", address, response.Error));
    co_return response;
}

void HttpClient::Dispose() const {
    const std::scoped_lock lock(_state->Lock);
    _state->Disposed = true;
}

} // namespace Engine
