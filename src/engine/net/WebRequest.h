#pragma once

#include <memory>

#include "engine/async/Task.h"
#include "engine/net/Http.h"

namespace Engine {

class HttpTransfer;

/// A request that never blocks the frame. Await `Send`, or poll `IsDone`; either way it ends on the frame loop.
class WebRequest final : public Object {
public:
    explicit WebRequest(HttpRequest request) : Request(std::move(request)) {}

    /// The short form, for those who need neither progress nor `Abort`.
    static Task<HttpResponse> Fetch(HttpRequest request, CancellationToken token = {});

    /// Ends without throwing, whatever the result. Cancelling the token aborts the request and cancels the task.
    Task<> Send(CancellationToken token = {});
    /// Ends a running request at once, as a connection error.
    void Abort();

    bool IsDone() const { return _response.Result != HttpResult::InProgress; }
    const HttpResponse& Response() const { return _response; }
    /// From 0 to 1; 0 while the size is unknown.
    float DownloadProgress() const;
    float UploadProgress() const;

    /// May be changed until it is sent.
    HttpRequest Request;

private:
    void OnDestroy() override { Abort(); }
    void Finish(HttpResponse response);

    HttpResponse _response;
    std::shared_ptr<HttpTransfer> _transfer;
    /// How the network thread's answer finds this request; it is only followed on the main thread.
    std::shared_ptr<WebRequest*> _recipient;
    std::optional<TaskCompletionSource<>> _done;
};

} // namespace Engine
