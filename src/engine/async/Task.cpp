/*
 * Holds the outcome that a producer and its awaiters share, and builds the task operations on it.
 * Whoever ends a task first passes through `Finish`, which stores the status, leaves the registry
 * of pending tasks and runs the continuations. Coroutines get there through their promise, while
 * timeouts, `WhenAll` and the like attach a continuation to one state that ends another. The
 * registry and the states have no lock, so tasks must be made, awaited and finished on one thread.
 */
#include "engine/async/Task.h"

#include <map>

#include "engine/async/Wait.h"
#include "engine/core/Collections.h"
#include "engine/core/Log.h"

namespace Engine {
namespace Detail {

/// Every unfinished task, oldest first.
struct PendingTasks {
    // The pointers own nothing: `Finish` removes an entry, or the destructor does for a task
    // dropped while pending. Ids only grow, so the order of the keys is the order of creation.
    std::map<std::uint64_t, TaskState*> Tasks;
    std::uint64_t NextId = 0;

    static PendingTasks& Instance() {
        // Never destroyed, so that a task that dies during static destruction can still remove
        // itself.
        static auto& pending = *new PendingTasks;
        return pending;
    }

    // Gives owning references, because cancelling one source runs continuations that may change
    // `Tasks` or drop another source. With sources 3 and 7, a derived task 5 and `firstId` 4, the
    // result is 7 alone.
    std::vector<SharedTask> SourcesSince(std::uint64_t firstId) const {
        std::vector<SharedTask> sources;
        for (auto entry = Tasks.lower_bound(firstId); entry != Tasks.end(); ++entry)
            if (entry->second->_kind == TaskState::Kind::Source) sources.push_back(entry->second->shared_from_this());
        return sources;
    }
};

SharedTask TaskState::Create(Kind kind) { return std::make_shared<TaskState>(kind); }

TaskState::TaskState(Kind kind) : _id(PendingTasks::Instance().NextId++), _kind(kind) {
    PendingTasks::Instance().Tasks.emplace(_id, this);
}

TaskState::~TaskState() {
    if (IsPending()) PendingTasks::Instance().Tasks.erase(_id);
    // A cancellation has its own status and is not logged here.
    if (_status == TaskStatus::Faulted && !_isObserved) Log::Exception(_error);
}

bool TaskState::Succeed(std::shared_ptr<void> value) {
    if (!IsPending()) return false;
    _value = std::move(value);
    return Finish(TaskStatus::Succeeded);
}

bool TaskState::Fail(std::exception_ptr error) {
    if (!IsPending()) return false;
    _error = std::move(error);
    // A coroutine that lets an `OperationCanceledException` escape therefore ends as cancelled,
    // not as faulted.
    return Finish(ExceptionAs<OperationCanceledException>(_error) ? TaskStatus::Canceled : TaskStatus::Faulted);
}

bool TaskState::Cancel() {
    if (!IsPending()) return false;
    _error = std::make_exception_ptr(OperationCanceledException());
    return Finish(TaskStatus::Canceled);
}

// `other` must have finished. Its value is shared, not copied, and asking for its error observes
// it, so the duty to report a failure passes to this task.
bool TaskState::FinishLike(TaskState& other) {
    if (!IsPending()) return false;
    _value = other._value;
    _error = other.Error();
    return Finish(other._status);
}

bool TaskState::Finish(TaskStatus status) {
    // A continuation may drop the last reference to this state.
    const SharedTask self = shared_from_this();
    // The status changes before any continuation runs: one that tries to finish the task again
    // gets false, and one that adds another continuation has it run at once.
    _status = status;
    PendingTasks::Instance().Tasks.erase(_id);
    _cancellation.Dispose();
    // The list is emptied first, so a continuation that calls `RemoveContinuation` cannot disturb
    // the loop.
    for (const Action<>& continuation : std::exchange(_continuations, {})) Guarded(continuation);
    return true;
}

void TaskState::CancelOn(const CancellationToken& token) {
    if (!token.CanBeCanceled() || !IsPending()) return;
    // Holding the token keeps a linked source listening after its maker has dropped it.
    _cancellation = token.Register([this, token] { Cancel(); });
}

void TaskState::OnFinished(Action<> continuation) {
    if (IsPending())
        _continuations.push_back(std::move(continuation));
    else
        continuation();
}

void TaskState::RemoveContinuation(const Action<>& continuation) { RemoveFirst(_continuations, continuation); }

// Goes through `Error()`, so that reading a failed result also counts as observing it. The pointer
// belongs to the state, and is null for a task without a value.
void* TaskState::Value() {
    if (IsPending()) throw InvalidOperationException("The task has not finished.");
    if (Error()) std::rethrow_exception(_error);
    return _value.get();
}

const std::exception_ptr& TaskState::Error() {
    if (!IsPending()) _isObserved = true;
    return _error;
}

PromiseBase::PromiseBase() : _state(TaskState::Create(TaskState::Kind::Derived)) {}
PromiseBase::~PromiseBase() = default;

void PromiseBase::unhandled_exception() noexcept { _error = std::current_exception(); }

// The outcome is published here because the locals of the coroutine's body are gone by now, so
// awaiters resume after that cleanup. The frame then destroys itself; the result lives on in
// `_state`.
std::suspend_never PromiseBase::final_suspend() noexcept {
    if (_error)
        _state->Fail(_error);
    else
        _state->Succeed(std::move(_value));
    return {};
}

} // namespace Detail

namespace {

using Detail::SharedTask;
using Detail::TaskState;

/// A task that ends as `inner` does, unless something else ends it first.
SharedTask Following(const SharedTask& inner) {
    SharedTask outer = TaskState::Create(TaskState::Kind::Derived);
    // `source` is a bare pointer because a shared one, stored in its own continuation list, would
    // keep an unfinished task alive for good. It stays valid during the call, as `Finish` holds a
    // reference to itself.
    inner->OnFinished([outer, source = inner.get()] { outer->FinishLike(*source); });
    return outer;
}

Task<std::exception_ptr> AwaitOutcome(Task<> task) {
    try {
        co_await task;
    } catch (...) {
        co_return std::current_exception();
    }
    co_return nullptr;
}

Task<bool> AwaitUnlessCanceled(Task<> task) {
    try {
        co_await task;
    } catch (const OperationCanceledException&) {
        co_return true;
    }
    co_return false;
}

} // namespace

AnyTask::AnyTask() = default;
AnyTask::AnyTask(SharedTask state) : _state(std::move(state)) {}
AnyTask::AnyTask(const AnyTask& other) = default;
AnyTask& AnyTask::operator=(const AnyTask& other) = default;
AnyTask::~AnyTask() = default;

TaskStatus AnyTask::Status() const { return _state ? _state->Status() : TaskStatus::Succeeded; }
std::exception_ptr AnyTask::Error() const { return _state ? _state->Error() : nullptr; }
void* AnyTask::Value() const { return _state ? _state->Value() : nullptr; }

void AnyTask::OnCompleted(Action<> callback) const {
    if (_state)
        _state->OnFinished(std::move(callback));
    else
        callback();
}

void AnyTask::Forget() const {
    if (!_state) return;
    // Asking for the error here observes it, so the destructor does not log it again.
    _state->OnFinished([state = _state.get()] {
        if (state->Error()) Log::Exception(state->Error());
    });
}

void AnyTask::Forget(Action<std::exception_ptr> onError) const {
    if (!_state) return;
    _state->OnFinished([state = _state.get(), onError = std::move(onError)] {
        if (state->Status() == TaskStatus::Faulted) Guarded([&] { onError(state->Error()); });
    });
}

Task<std::exception_ptr> AnyTask::Settled() const { return AwaitOutcome(*this); }
Task<bool> AnyTask::SuppressCancellation() const { return AwaitUnlessCanceled(*this); }

// `await_ready` has already let a task without a state through, so `_state` is set here.
void AnyTask::await_suspend(std::coroutine_handle<> awaiter) const { _state->OnFinished(awaiter); }

// A cancelled token takes precedence over a finished task: the result is then a fresh state that
// does not follow this one. Without a reason to intervene, the task's own state is returned.
SharedTask AnyTask::Cancellable(const CancellationToken& token) const {
    if (!token.CanBeCanceled() || (IsCompleted() && !token.IsCancellationRequested())) return _state;
    const SharedTask outer = IsCompleted() ? TaskState::Create(TaskState::Kind::Derived) : Following(_state);
    outer->CancelOn(token);
    return outer;
}

// The task and a timer race to end `outer`. If the timer wins, the task's later outcome is
// ignored; if the task wins, the timer is cancelled, and its status test keeps it from reporting a
// timeout.
SharedTask AnyTask::Limited(Seconds time) const {
    if (IsCompleted()) return _state;
    const SharedTask outer = Following(_state);
    const SharedTask timer = DelayUnscaled(time).State();
    timer->OnFinished([outer, source = timer.get()] {
        if (source->Status() == TaskStatus::Succeeded)
            outer->Fail(std::make_exception_ptr(TimeoutException("The operation has timed out.")));
    });
    // `outer` and the timer hold each other until one ends and `Finish` empties its list.
    outer->OnFinished([timer] { timer->Cancel(); });
    return outer;
}

Task<> WhenAll(const std::vector<Task<>>& tasks) {
    if (tasks.empty()) return {};
    const SharedTask all = TaskState::Create(TaskState::Kind::Derived);
    const auto remaining = std::make_shared<std::size_t>(tasks.size());
    for (const Task<>& task : tasks) {
        task.OnCompleted([all, remaining, state = task.State().get()] {
            // A failure skips the countdown, so `remaining` cannot reach zero after it. Three
            // successes count 3, 2, 1, 0, and the last one ends `all`.
            if (state && state->Status() != TaskStatus::Succeeded)
                all->FinishLike(*state);
            else if (--*remaining == 0)
                all->Succeed();
        });
    }
    return Task<>(all);
}

Task<int> WhenAny(const std::vector<Task<>>& tasks) {
    if (tasks.empty()) throw ArgumentException("There is no task to wait for.");
    const SharedTask any = TaskState::Create(TaskState::Kind::Derived);
    for (int index = 0; index < Count(tasks); ++index) {
        // Tasks that have already ended call back inside this loop, so the lowest index among them
        // wins: pending, ended, ended gives 1.
        tasks[index].OnCompleted([any, index, state = tasks[index].State().get()] {
            if (state && state->Status() != TaskStatus::Succeeded)
                any->FinishLike(*state);
            else
                any->Succeed(std::make_shared<int>(index));
        });
    }
    return Task<int>(any);
}

// Reads the next id without using it up, so the very next task already belongs to the scope.
TaskScope::TaskScope() : _firstId(Detail::PendingTasks::Instance().NextId) {}

void TaskScope::CancelPending() const {
    // A cancelled task may wait again while it cleans up; one that never stops doing so must not hang the exit.
    constexpr int MAXIMUM_ROUNDS = 16;
    // Each round takes a new snapshot, which catches the waits that the previous round's
    // continuations began.
    for (int round = 0; round < MAXIMUM_ROUNDS; ++round)
        for (const SharedTask& source : Detail::PendingTasks::Instance().SourcesSince(_firstId)) source->Cancel();
}

int PendingTaskCount() { return Count(Detail::PendingTasks::Instance().Tasks); }

} // namespace Engine
