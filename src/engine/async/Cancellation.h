#pragma once

#include <initializer_list>
#include <memory>

#include "engine/async/Time.h"
#include "engine/core/Callback.h"

namespace Engine {

namespace Detail {
struct CancellationState;
}

/// Keeps a callback registered with a token until it is disposed or goes out of scope.
class [[nodiscard]] CancellationRegistration {
public:
    CancellationRegistration();
    CancellationRegistration(std::weak_ptr<Detail::CancellationState> state, Action<> callback);
    CancellationRegistration(CancellationRegistration&& other) noexcept;
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    ~CancellationRegistration();

    void Dispose();

private:
    std::weak_ptr<Detail::CancellationState> _state;
    Action<> _callback;
};

/// The listening end of a cancellation. A default token is never cancelled.
class CancellationToken {
public:
    CancellationToken() = default;

    /// Any thread may ask these two.
    bool IsCancellationRequested() const;
    void ThrowIfCancellationRequested() const;

    bool CanBeCanceled() const { return _state != nullptr; }
    /// The callback runs inside `Cancel`, or at once when that has already happened.
    CancellationRegistration Register(Action<> callback) const;

private:
    friend class CancellationTokenSource;
    std::shared_ptr<Detail::CancellationState> _state;
};

/// The end that cancels. Copies share one cancellation, and dropping a source cancels nothing.
class CancellationTokenSource {
public:
    CancellationTokenSource();
    /// A source that is also cancelled by any of the tokens.
    static CancellationTokenSource Linked(std::initializer_list<CancellationToken> tokens);

    CancellationToken Token() const { return _token; }
    bool IsCancellationRequested() const { return _token.IsCancellationRequested(); }

    /// Whatever waits on the token resumes inside this call.
    void Cancel() const;
    /// Counts unscaled time. A later call replaces the earlier one.
    void CancelAfter(Seconds time) const;
    /// Counts real time, which runs on while the app is paused; `Time::Advance` moves it in tests. From the deadline
    /// on the token reads as cancelled, and its callbacks run at the next frame or query on the main thread. A later
    /// call replaces the earlier one, of either kind.
    void CancelAfterRealTime(Seconds time) const;
    /// Cancels, starts afresh and gives the new token: for an operation of which only the latest may run.
    CancellationToken Renew();

private:
    CancellationToken _token;
};

} // namespace Engine
