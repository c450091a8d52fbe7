/*
 * Runs one HTTP transfer as an awaitable task. Send starts the transfer, whose callback posts the
 * response to the frame loop, where Finish stores it and completes the task that Send awaits.
 * Abort ends through Finish too, and whichever comes first clears the shared recipient, so a later
 * answer is dropped.
 */
#include "engine/net/WebRequest.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/ScopeExit.h"
#include "engine/net/HttpTransfer.h"

namespace Engine {

Task<HttpResponse> WebRequest::Fetch(HttpRequest request, CancellationToken token) {
    const Ref<WebRequest> webRequest = Make<WebRequest>(std::move(request));
    co_await webRequest->Send(token);
    co_return std::move(webRequest->_response);
}

Task<> WebRequest::Send(CancellationToken token) {
    if (_done) throw InvalidOperationException("The request has already been sent.");
    // Runs on every way out from here, a cancelled wait included; after an ordinary end IsDone is
    // already true and Abort does nothing.
    const ScopeExit abortIfCancelled([this] { Abort(); });
    _done.emplace(token);
    if (!_done->IsCompleted()) {
        _recipient = std::make_shared<WebRequest*>(this);
        _transfer =
            HttpTransfer::Start(Request, [recipient = _recipient, work = BackgroundWork()](HttpResponse response) {
                FrameLoop::Post([recipient, response = std::move(response)]() mutable {
                    if (*recipient) (*recipient)->Finish(std::move(response));
                });
            });
    }
    co_await _done->GetTask();
}

void WebRequest::Abort() {
    if (!_done || IsDone()) return;
    if (_transfer) _transfer->Abort();
    Finish({.Result = HttpResult::ConnectionError, .Error = "Request aborted"});
}

void WebRequest::Finish(HttpResponse response) {
    if (_recipient) *_recipient = nullptr;
    // Stored before the task completes, since awaiters can resume inside TrySetResult and read the
    // response there.
    _response = std::move(response);
    _done->TrySetResult();
}

float WebRequest::DownloadProgress() const {
    if (_response.IsSuccess()) return 1;
    return _transfer ? _transfer->DownloadProgress.load() : 0;
}

float WebRequest::UploadProgress() const {
    if (_response.IsSuccess()) return 1;
    return _transfer ? _transfer->UploadProgress.load() : 0;
}

} // namespace Engine
