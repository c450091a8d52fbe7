/*
 * Hands out a counted number of slots to asynchronous callers. WaitAsync takes a free slot at once
 * or joins a queue; Release gives the slot straight to the first waiter and raises the count only
 * when nobody is queued. Free slots and live waiters therefore never coexist.
 */
#include "engine/async/Semaphore.h"

#include <deque>
#include <mutex>

#include "engine/async/FrameLoop.h"

namespace Engine {

struct AsyncSemaphore::State {
    std::mutex Mutex;
    int Count;
    /// Only the main thread finishes them; a cancelled one stays until it is passed over.
    std::deque<TaskCompletionSource<>> Waiters;
};

AsyncSemaphore::AsyncSemaphore(int initialCount) {
    if (initialCount < 0) throw ArgumentOutOfRangeException("A semaphore cannot start with fewer than no slots.");
    _state = std::make_shared<State>();
    _state->Count = initialCount;
}

int AsyncSemaphore::CurrentCount() const {
    const std::lock_guard lock(_state->Mutex);
    return _state->Count;
}

Task<> AsyncSemaphore::WaitAsync(CancellationToken token) const {
    if (token.IsCancellationRequested()) {
        const TaskCompletionSource<> cancelled;
        cancelled.TrySetCanceled();
        return cancelled.GetTask();
    }
    const std::lock_guard lock(_state->Mutex);
    // Cancelled waiters would otherwise make the queue look occupied, and a caller would wait
    // although a slot is free.
    std::erase_if(_state->Waiters, [](const TaskCompletionSource<>& waiter) { return waiter.IsCompleted(); });
    if (_state->Count > 0 && _state->Waiters.empty()) {
        --_state->Count;
        return {};
    }
    const TaskCompletionSource<> waiter(token);
    _state->Waiters.push_back(waiter);
    return waiter.GetTask();
}

void AsyncSemaphore::Release() const {
    // Taken out under the lock but completed after it, because the code that resumes may call this
    // semaphore again and the mutex is not recursive.
    std::optional<TaskCompletionSource<>> first;
    {
        const std::lock_guard lock(_state->Mutex);
        if (_state->Waiters.empty()) {
            ++_state->Count;
            return;
        }
        first = std::move(_state->Waiters.front());
        _state->Waiters.pop_front();
    }
    // A waiter that was cancelled meanwhile passes the slot on.
    const auto handOver = [semaphore = *this, waiter = std::move(*first)] {
        // If A was cancelled and B is behind it, the second Release reaches B; with an empty queue
        // it raises the count.
        if (!waiter.TrySetResult()) semaphore.Release();
    };
    if (FrameLoop::IsMainThread())
        handOver();
    else
        FrameLoop::Post(handOver);
}

} // namespace Engine
