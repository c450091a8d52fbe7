/*
 * Asks an address whether it can be reached, either as a task or by blocking, and turns addresses
 * into file names. The task runs a request against a timer of its own and the caller's token, and
 * whichever comes first decides. The blocking form leaves the time limit to the request itself.
 */
#include "content/loading/NetworkUtils.h"

#include <algorithm>

#include "engine/async/Wait.h"
#include "engine/core/ScopeExit.h"
#include "engine/net/WebRequest.h"
#include "engine/storage/Settings.h"
#include "framework/logging/QudaPlatformLogCategories.h"
#include "framework/logging/TavoLogger.h"

namespace QudaPlatform {

namespace {

using QudaPlatformLogCategories::Loaders;

constexpr std::size_t LONGEST_FILE_NAME = 255;

HttpRequest Probe(std::string url, bool useGet) { return {.Url = std::move(url), .Method = useGet ? "GET" : "HEAD"}; }

Task<> CancelAfterScaled(float seconds, CancellationTokenSource target, CancellationToken abandon) {
    co_await Delay(seconds, abandon);
    target.Cancel();
}

} // namespace

std::string NetworkUtils::WebSiteEndPoint() { return Settings::GetString("origins.probe") + "/go/313"; }

Task<bool> NetworkUtils::HasInternetConnection(float timeout, CancellationToken cancelToken,
                                               std::string webSiteEndPoint, bool useGet) {
    const CancellationTokenSource timedOut;
    const CancellationTokenSource finished;
    // Runs on every way out, so that the timer does not go on counting once the request is over.
    const ScopeExit stopTimer([&] { finished.Cancel(); });
    CancelAfterScaled(timeout, timedOut, finished.Token()).Forget();
    const auto either = CancellationTokenSource::Linked({timedOut.Token(), cancelToken});

    try {
        const HttpResponse response = co_await WebRequest::Fetch(Probe(webSiteEndPoint, useGet), either.Token());
        // An error status such as 404 still shows that a server answered, so only a failed
        // connection counts as offline.
        co_return response.Result != HttpResult::ConnectionError;
    } catch (const OperationCanceledException&) {
        // The linked token does not tell which side cancelled, so both are asked. If both did, the
        // time-out is the one that is logged.
        if (timedOut.IsCancellationRequested())
            TavoLogger::LogWarning(Loaders, "HasInternetConnection timed out after {0} seconds!", timeout);
        else if (cancelToken.IsCancellationRequested())
            TavoLogger::LogWarning(Loaders, "HasInternetConnection canceled!");
    } catch (const std::exception&) {
        TavoLogger::LogWarning(Loaders, "Connection Error");
    }
    co_return false;
}

bool NetworkUtils::HasInternetConnectionSync(float timeout, std::string webSiteEndPoint, bool useGet) {
    HttpRequest request = Probe(std::move(webSiteEndPoint), useGet);
    request.Timeout = Seconds(timeout);
    // A limit of zero or less gives false without sending a request.
    return timeout > 0 && SendBlocking(std::move(request)).IsSuccess();
}

std::string NetworkUtils::CleanUrl(std::string_view url) {
    if (const std::size_t scheme = url.find("://"); scheme != std::string_view::npos) url.remove_prefix(scheme + 3);
    std::string name(url.substr(0, LONGEST_FILE_NAME));
    std::ranges::replace_if(name, [](char character) { return character == '/' || character == '\0'; }, '_');
    return name;
}

} // namespace QudaPlatform
