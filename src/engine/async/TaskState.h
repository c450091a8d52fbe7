#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>
#include <vector>

#include "engine/async/Cancellation.h"

namespace Engine {

enum class TaskStatus { Pending, Succeeded, Faulted, Canceled };

namespace Detail {

class TaskState;
using SharedTask = std::shared_ptr<TaskState>;

/// The outcome that a task's producer and its awaiters share. It knows nothing of the result's type.
class TaskState : public std::enable_shared_from_this<TaskState> {
public:
    /// A source is finished from outside; a derived task ends when those that it waits for do.
    enum class Kind { Source, Derived, LastingSource };

    static SharedTask Create(Kind kind);
    explicit TaskState(Kind kind);
    ~TaskState();

    TaskStatus Status() const { return _status; }
    bool IsPending() const { return _status == TaskStatus::Pending; }

    /// The first finish wins, and runs the continuations before it returns.
    bool Succeed(std::shared_ptr<void> value = nullptr);
    bool Fail(std::exception_ptr error);
    bool Cancel();
    bool FinishLike(TaskState& other);
    void CancelOn(const CancellationToken& token);

    /// Runs at once when the task has finished.
    void OnFinished(Action<> continuation);
    void RemoveContinuation(const Action<>& continuation);
    bool HasContinuations() const { return !_continuations.empty(); }

    /// Asking for the outcome observes it: a failure that nobody asked for is logged when the task goes.
    void* Value();
    const std::exception_ptr& Error();

private:
    friend struct PendingTasks;
    bool Finish(TaskStatus status);

    std::uint64_t _id;
    Kind _kind;
    TaskStatus _status = TaskStatus::Pending;
    bool _isObserved = false;
    std::shared_ptr<void> _value;
    std::exception_ptr _error;
    std::vector<Action<>> _continuations;
    CancellationRegistration _cancellation;
};

/// What the promises of all task coroutines share.
class PromiseBase {
public:
    PromiseBase();
    /// The first argument of a member coroutine is its object, which the task keeps alive.
    template <class First, class... Rest>
    explicit PromiseBase(First& first, Rest&...) : PromiseBase() {
        if constexpr (requires { sizeof(First); }) {
            if constexpr (std::is_polymorphic_v<First>) _owner = ObjectBehind(&first);
        }
    }
    ~PromiseBase();

    std::suspend_never initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept;
    void unhandled_exception() noexcept;

protected:
    SharedTask _state;
    std::shared_ptr<void> _value;

private:
    std::exception_ptr _error;
    Ref<const Object> _owner;
};

template <class T>
struct Promise : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_value(T value) { _value = std::make_shared<T>(std::move(value)); }
};

template <>
struct Promise<void> : PromiseBase {
    using PromiseBase::PromiseBase;
    void return_void() {}
};

} // namespace Detail

} // namespace Engine
