/*
 * Implements cancellation as one state that a source and its tokens share, while registrations
 * refer to it weakly. The first cancel sets the flag and then runs the callbacks in the order in
 * which they were registered. A real-time deadline takes effect through whichever comes first, a
 * query of the token or the timer that the state holds.
 */
#include "engine/async/Cancellation.h"

#include <atomic>
#include <cmath>
#include <deque>
#include <vector>

#include "engine/async/FrameLoop.h"
#include "engine/async/Wait.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"

namespace Engine {

// The two atomics are what a query from another thread reads. The other members have no lock and
// belong to the main thread.
struct Detail::CancellationState {
    std::atomic<bool> IsCancelled = false;
    /// On the real clock; infinite without a deadline.
    std::atomic<double> RealDeadline = INFINITY;
    std::deque<Action<>> Callbacks;
    std::vector<CancellationRegistration> Links;
    /// Held only so that the timer ends with the state.
    Task<> Timer;
};

namespace {

using State = Detail::CancellationState;

// Taken by value, so that the state outlives callbacks that drop the last source or token. The
// exchange lets one caller through; a repeated or nested cancel returns at once.
void CancelState(const std::shared_ptr<State> state) {
    if (!state || state->IsCancelled.exchange(true)) return;
    // One at a time, because a callback may unregister those behind it.
    while (!state->Callbacks.empty()) {
        const Action<> callback = std::move(state->Callbacks.front());
        state->Callbacks.pop_front();
        Guarded(callback);
    }
    state->Timer = {};
}

} // namespace

CancellationRegistration::CancellationRegistration() = default;
CancellationRegistration::CancellationRegistration(std::weak_ptr<State> state, Action<> callback)
    : _state(std::move(state)), _callback(std::move(callback)) {}
CancellationRegistration::CancellationRegistration(CancellationRegistration&& other) noexcept = default;
CancellationRegistration::~CancellationRegistration() { Dispose(); }

// Disposes first, or the callback held so far would stay registered with nothing left to remove
// it.
CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    Dispose();
    _state = std::move(other._state);
    _callback = std::move(other._callback);
    return *this;
}

void CancellationRegistration::Dispose() {
    // Emptying `_state` makes a second call do nothing, and a state that is already gone needs no
    // removal.
    if (const auto state = std::exchange(_state, {}).lock()) RemoveFirst(state->Callbacks, _callback);
    _callback = nullptr;
}

bool CancellationToken::IsCancellationRequested() const {
    if (!_state) return false;
    if (_state->IsCancelled) return true;
    const double deadline = _state->RealDeadline;
    if (deadline == INFINITY || Time::Real() < deadline) return false;
    // Callbacks run on the main thread only; another thread just learns of it.
    if (FrameLoop::IsMainThread()) CancelState(_state);
    return true;
}

void CancellationToken::ThrowIfCancellationRequested() const {
    if (IsCancellationRequested()) throw OperationCanceledException();
}

CancellationRegistration CancellationToken::Register(Action<> callback) const {
    if (!_state) return {};
    if (IsCancellationRequested()) {
        // Runs unguarded, unlike the callbacks in CancelState, so what it throws reaches the
        // caller.
        callback();
        return {};
    }
    _state->Callbacks.push_back(callback);
    return {_state, std::move(callback)};
}

CancellationTokenSource::CancellationTokenSource() { _token._state = std::make_shared<State>(); }

CancellationTokenSource CancellationTokenSource::Linked(std::initializer_list<CancellationToken> tokens) {
    CancellationTokenSource source;
    const std::weak_ptr<State> state = source._token._state;
    // The new state owns the links and the callbacks refer to it weakly, so dropping the linked
    // source unregisters them. The captured `token` keeps its own state alive while the link
    // stands. A token that is already cancelled cancels the new source right here.
    for (const CancellationToken& token : tokens)
        source._token._state->Links.push_back(token.Register([state, token] { CancelState(state.lock()); }));
    return source;
}

void CancellationTokenSource::Cancel() const { CancelState(_token._state); }

void CancellationTokenSource::CancelAfter(Seconds time) const {
    if (IsCancellationRequested()) return;
    // Otherwise the deadline of an earlier CancelAfterRealTime would still count.
    _token._state->RealDeadline = INFINITY;
    const double deadline = Time::UnscaledNow() + time.count();
    // The state owns the timer, so a strong pointer in its condition would keep both alive in a
    // cycle.
    _token._state->Timer = WaitUntil([state = std::weak_ptr(_token._state), deadline] {
        const bool isDue = Time::UnscaledNow() >= deadline;
        if (isDue) CancelState(state.lock());
        return isDue;
    });
}

void CancellationTokenSource::CancelAfterRealTime(Seconds time) const {
    if (IsCancellationRequested()) return;
    _token._state->RealDeadline = Time::Real() + time.count();
    _token._state->Timer = WaitUntil([state = std::weak_ptr(_token._state)] {
        CancellationToken token;
        token._state = state.lock();
        // The query itself cancels once the deadline has passed; a state that is gone just ends
        // the wait.
        return !token._state || token.IsCancellationRequested();
    });
}

CancellationToken CancellationTokenSource::Renew() {
    // The fresh source is in place before the old one is cancelled, so callbacks inside Cancel
    // already see it. If one of them renews again, this call returns a token that is cancelled by
    // then, not the newest one.
    const CancellationTokenSource previous = std::exchange(*this, {});
    const CancellationToken token = Token();
    previous.Cancel();
    return token;
}

} // namespace Engine
