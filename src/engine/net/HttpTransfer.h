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
    /// For the end of the process, before its folders go: returns once the network thread has ended, so that no
    /// request reads a file or asks for a folder any more. What was under way ends without its completion; a request
    /// started later is aborted at once, its completion run by the caller.
    static void StopAll();
    /// What the bodies of the answers under way hold together. Past a small size they are kept outside the heap, and
    /// so outside its counts.
    static std::size_t BodyBytesUnderWay();

    void Abort();
    bool IsAborted() const { return _isAborted; }

    std::atomic<float> DownloadProgress = 0;
    std::atomic<float> UploadProgress = 0;

private:
    std::atomic<bool> _isAborted = false;
};

} // namespace Engine
