#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "engine/net/Http.h"

namespace Engine {

/// What the network thread and the sender share of a request in flight.
class HttpTransfer {
public:
    using Completion = std::function<void(HttpResponse)>;

    /// The completion runs once, on the network thread, also for an aborted request.
    static std::shared_ptr<HttpTransfer> Start(HttpRequest request, Completion completion);

    void Abort();
    bool IsAborted() const { return _isAborted; }

    std::atomic<float> DownloadProgress = 0;
    std::atomic<float> UploadProgress = 0;

private:
    std::atomic<bool> _isAborted = false;
};

} // namespace Engine
