#pragma once

#include <coroutine>
#include <memory>
#include <vector>

#include "engine/async/Wait.h"

namespace Engine {

namespace Detail {
struct RoutineState;
}

/// A coroutine that can be stopped where it waits. Unlike a task it does nothing until it is started, and it does not
/// keep its object alive: it ends with it. It can await any task, and other routines, which stop when it does.
class Routine {
public:
    Routine() = default;

    /// Runs up to the first wait. What the routine throws is logged and ends it.
    void Start() const;
    /// Nothing after the current wait runs; locals are destructed.
    void Stop() const;
    bool IsRunning() const;
    /// Ends when the routine does; cancelled when that is stopped.
    Task<> Completion() const;

    explicit operator bool() const { return _state != nullptr; }
    bool operator==(const Routine& other) const = default;

    class promise_type {
    public:
        Routine get_return_object();
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        template <class T>
        struct Awaiter {
            Task<T> Awaited;
            bool await_ready() const { return Awaited.IsCompleted(); }
            void await_suspend(std::coroutine_handle<promise_type> self) const { self.promise().WaitFor(Awaited); }
            T await_resume() const { return Awaited.Result(); }
        };

        template <class T>
        Awaiter<T> await_transform(Task<T> task) {
            return {std::move(task)};
        }
        Awaiter<void> await_transform(Routine nested);
        /// Whatever else can be awaited, such as a tween.
        template <class Awaitable>
            requires requires(Awaitable awaitable) { awaitable.operator co_await(); }
        auto await_transform(Awaitable awaitable) {
            return await_transform(awaitable.operator co_await());
        }

    private:
        void WaitFor(const AnyTask& task);

        Detail::RoutineState* _state = nullptr;
    };

private:
    std::shared_ptr<Detail::RoutineState> _state;
};

/// The routines that run on one object. They stop when it goes.
class RoutineSet {
public:
    RoutineSet() = default;
    RoutineSet(const RoutineSet&) = delete;
    RoutineSet& operator=(const RoutineSet&) = delete;
    ~RoutineSet() { StopAll(); }

    Routine Start(Routine routine);
    void StopAll();

private:
    std::vector<Routine> _routines;
};

} // namespace Engine
