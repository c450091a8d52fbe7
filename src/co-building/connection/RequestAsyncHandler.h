#pragma once

#include <string>

#include "co-building/web-socket/IWebSocketConnection.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Wait.h"

namespace QudaPlatform::CoBuilding {

/// Why a question ended without its answer. `Unreadable`: the answer came in a form that the device cannot take.
enum class RequestFailure { NotConnected, Canceled, Timeout, AlreadyRequesting, Unreadable };

/// The reason that logs and callers read for each failure.
constexpr const char* ReasonOf(RequestFailure failure) {
    switch (failure) {
    case RequestFailure::NotConnected: return "not connected";
    case RequestFailure::Canceled: return "canceled";
    case RequestFailure::Timeout: return "timeout";
    case RequestFailure::AlreadyRequesting: return "already requesting";
    case RequestFailure::Unreadable: return "unreadable answer";
    }
    return "";
}

/// One question to the server that waits for one kind of answer, with a time-out.
template <class T>
class IRequestAsyncHandler : public virtual IDisposable {
public:
    /// Returns at once; one of the two callbacks follows, either of which may be empty. `requestOnlineSkipCache`
    /// asks the server even when the handler could answer from what it has.
    virtual void RequestAsync(Action<T> onComplete, Action<RequestFailure> onFailed,
                              bool requestOnlineSkipCache = false) = 0;
    /// As above, with the failure told by its reason.
    void RequestAsync(Action<T> onComplete, Action<std::string> onFailed, bool requestOnlineSkipCache = false) {
        RequestAsync(std::move(onComplete),
                     Action<RequestFailure>([onFailed](RequestFailure failure) { onFailed(ReasonOf(failure)); }),
                     requestOnlineSkipCache);
    }
    /// The waiting request fails with "canceled".
    virtual void ForceStopRequest() = 0;
    virtual bool IsWaitingForResponse() const = 0;

    /// Milliseconds of wall-clock time.
    int DefaultTimeoutMs = 10000;
};

/// Sends the question, listens for the reply, and checks once a frame whether it came or the time ran out.
template <class T>
class RequestAsyncHandler : public Object, public virtual IRequestAsyncHandler<T> {
public:
    static constexpr auto RequestFailedNotConnected = ReasonOf(RequestFailure::NotConnected);
    static constexpr auto RequestFailedCanceled = ReasonOf(RequestFailure::Canceled);
    static constexpr auto RequestFailedTimeout = ReasonOf(RequestFailure::Timeout);
    static constexpr auto RequestFailedAlreadyRequesting = ReasonOf(RequestFailure::AlreadyRequesting);

    explicit RequestAsyncHandler(Handle<IWebSocketConnection> webSocketConnection)
        : _webSocketConnection(std::move(webSocketConnection)) {}

    using IRequestAsyncHandler<T>::RequestAsync;
    void RequestAsync(Action<T> onComplete, Action<RequestFailure> onFailed, bool requestOnlineSkipCache) override {
        if (!_ignoreConnectedCheck && !(_webSocketConnection && _webSocketConnection->IsConnected()))
            return onFailed(RequestFailure::NotConnected);
        if (!requestOnlineSkipCache && PreRequest(onComplete)) return;
        if (IsWaitingForResponse()) return onFailed(RequestFailure::AlreadyRequesting);

        _cancellationTokenSource.emplace();
        _cancellationTokenSource->CancelAfter(std::chrono::milliseconds(this->DefaultTimeoutMs));
        ResponseHandler();
        RequestInitiator();
        Wait(*_cancellationTokenSource, ++_request, std::move(onComplete), std::move(onFailed)).Forget();
    }

    void ForceStopRequest() override {
        if (_cancellationTokenSource) _cancellationTokenSource->Cancel();
        _canceled = true;
    }

    bool IsWaitingForResponse() const override { return _cancellationTokenSource.has_value(); }

    void Dispose() override {
        ForceStopRequest();
        Clean();
    }

protected:
    /// Answers from what the handler has, and then gives true; false sends the question.
    virtual bool PreRequest(const Action<T>& onComplete) = 0;
    virtual void RequestInitiator() = 0;
    /// Forgets the last answer and starts listening.
    virtual void ResponseHandler() = 0;
    /// Forgets the answer and stops listening.
    virtual void OnCleanup() = 0;
    virtual bool IsRequestSuccess() const = 0;
    virtual T GetRequestResult() const = 0;
    /// The answer came and was refused: the request fails at once, without waiting out its time-out.
    virtual bool IsRequestRefused() const { return false; }

    Handle<IWebSocketConnection> _webSocketConnection;
    bool _ignoreConnectedCheck = false;

private:
    Task<> Wait(CancellationTokenSource source, int request, Action<T> onComplete, Action<RequestFailure> onFailed) {
        while (true) {
            co_await NextStage(FrameStage::Update);
            // A later request, or a disposal, has taken the handler over; this wait only reports.
            const bool isCurrent = request == _request && _cancellationTokenSource.has_value();
            if (source.IsCancellationRequested()) {
                const bool canceled = isCurrent && _canceled;
                if (isCurrent) Clean();
                onFailed(canceled ? RequestFailure::Canceled : RequestFailure::Timeout);
                co_return;
            }
            if (isCurrent && IsRequestSuccess()) {
                _cancellationTokenSource.reset();
                _canceled = false;
                onComplete(GetRequestResult());
                // The callback may have asked again.
                if (request == _request && !_cancellationTokenSource) Clean();
                co_return;
            }
            // A good answer read in the same frame as a refused one wins.
            if (isCurrent && IsRequestRefused()) {
                Clean();
                onFailed(RequestFailure::Unreadable);
                co_return;
            }
        }
    }

    void Clean() {
        _cancellationTokenSource.reset();
        _canceled = false;
        OnCleanup();
    }

    std::optional<CancellationTokenSource> _cancellationTokenSource;
    int _request = 0;
    bool _canceled = false;
};

} // namespace QudaPlatform::CoBuilding
