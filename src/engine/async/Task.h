#pragma once

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/async/TaskState.h"
#include "engine/core/Event.h"

namespace Engine {

template <class T = void>
class Task;

/// A task of any result type.
class AnyTask {
public:
    AnyTask();
    explicit AnyTask(Detail::SharedTask state);
    AnyTask(const AnyTask& other);
    AnyTask& operator=(const AnyTask& other);
    ~AnyTask();

    TaskStatus Status() const;
    bool IsCompleted() const { return Status() != TaskStatus::Pending; }
    /// Why it failed or was cancelled; null otherwise.
    std::exception_ptr Error() const;

    /// Calls back when the task ends in any way; at once when it has.
    void OnCompleted(Action<> callback) const;
    /// Says that nobody will wait for the task. A failure is logged.
    void Forget() const;
    /// The same, but a failure goes to the handler instead of the log. A cancellation goes to neither.
    void Forget(Action<std::exception_ptr> onError) const;

    /// Ends when this does but never throws: it gives the failure, or null. For work that must await after a failure.
    Task<std::exception_ptr> Settled() const;
    /// Gives true instead of throwing when the task is cancelled.
    Task<bool> SuppressCancellation() const;

    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<> awaiter) const;

    const Detail::SharedTask& State() const { return _state; }

protected:
    void* Value() const;
    Detail::SharedTask Cancellable(const CancellationToken& token) const;
    Detail::SharedTask Limited(Seconds time) const;

private:
    Detail::SharedTask _state;
};

/// The result of a coroutine on the frame loop, or of a `TaskCompletionSource`. A default task is a finished one.
///
/// A coroutine starts at once, and its awaiters, of which there may be many, resume inside the call that ends it.
/// It keeps the object whose member it is alive. Take parameters by value, and never make a capturing lambda one.
template <class T>
class Task : public AnyTask {
public:
    Task() = default;
    explicit Task(Detail::SharedTask state) : AnyTask(std::move(state)) {}
    /// Any task can be waited for without its result.
    Task(const AnyTask& other)
        requires std::is_void_v<T>
        : AnyTask(other) {}

    /// The result of a finished task, or its exception.
    T Result() const {
        [[maybe_unused]] void* value = Value();
        if constexpr (!std::is_void_v<T>) {
            if constexpr (std::is_default_constructible_v<T>) {
                if (!value) return T{};
            }
            if constexpr (std::is_copy_constructible_v<T>)
                return Require(static_cast<T*>(value));
            else
                return std::move(Require(static_cast<T*>(value)));
        }
    }

    /// Abandons the wait when the token is cancelled. The task itself runs on.
    Task WithCancellation(const CancellationToken& token) const { return Task(Cancellable(token)); }
    /// Abandons the wait with a `TimeoutException` after that much unscaled time.
    Task WithTimeout(Seconds time) const { return Task(Limited(time)); }

    T await_resume() const { return Result(); }

    struct promise_type : Detail::Promise<T> {
        using Detail::Promise<T>::Promise;
        Task get_return_object() { return Task(this->_state); }
    };
};

/// Finishes a task from outside. The first finish wins. Copies share the task.
template <class T = void>
class TaskCompletionSource {
public:
    TaskCompletionSource() : TaskCompletionSource(Detail::TaskState::Kind::Source) {}
    /// The task is cancelled when the token is.
    explicit TaskCompletionSource(const CancellationToken& token) : TaskCompletionSource() { _state->CancelOn(token); }
    /// A source that no `TaskScope` cancels, for what outlives an experience.
    static TaskCompletionSource Lasting() { return TaskCompletionSource(Detail::TaskState::Kind::LastingSource); }

    Task<T> GetTask() const { return Task<T>(_state); }
    bool IsCompleted() const { return !_state->IsPending(); }

    bool TrySetResult() const
        requires std::is_void_v<T>
    {
        return _state->Succeed();
    }
    template <class U = T>
    bool TrySetResult(U&& value) const {
        return _state->Succeed(std::make_shared<T>(std::forward<U>(value)));
    }
    bool TrySetException(std::exception_ptr error) const { return _state->Fail(std::move(error)); }
    bool TrySetCanceled() const { return _state->Cancel(); }

    /// A callback that finishes the task: `Hide(done.Completer()); co_await done.GetTask();`.
    auto Completer() const {
        if constexpr (std::is_void_v<T>)
            return Action<>([source = *this] { source.TrySetResult(); });
        else
            return Action<T>([source = *this](T value) { source.TrySetResult(std::move(value)); });
    }

private:
    explicit TaskCompletionSource(Detail::TaskState::Kind kind) : _state(Detail::TaskState::Create(kind)) {}

    Detail::SharedTask _state;
};

template <class T>
Task<T> FromResult(T value) {
    const TaskCompletionSource<T> source;
    source.TrySetResult(std::move(value));
    return source.GetTask();
}

/// Ends when all have succeeded, or with the first that has not. Read the results from the tasks.
Task<> WhenAll(const std::vector<Task<>>& tasks);
template <class T>
    requires(!std::is_void_v<T>)
Task<> WhenAll(const std::vector<Task<T>>& tasks) {
    return WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));
}

/// Gives the index of the first task to end, or ends with its exception. The others run on.
Task<int> WhenAny(const std::vector<Task<>>& tasks);

/// An event whose handlers are tasks. Raising it starts them all and gives the last one's task.
template <class... Arguments>
using AsyncEvent = Multicast<Task<>(Arguments...)>;

/// Reports how far a task has come, usually from 0 to 1. An empty one reports to nobody.
template <class T = float>
using Progress = Action<T>;

/// Marks a point in time, so that what was begun after it can be ended together.
class TaskScope {
public:
    TaskScope();

    /// Cancels every wait begun since, and with them the tasks that wait. The calling task and its awaiters go on.
    void CancelPending() const;

private:
    std::uint64_t _firstId;
};

int PendingTaskCount();

} // namespace Engine
