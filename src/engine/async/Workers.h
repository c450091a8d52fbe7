#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/async/Task.h"

namespace Engine {

namespace Detail {
Task<> RunJob(std::function<void()> job, bool ownThread = false, CancellationToken token = {});
void AwaitOnMainThread(const std::function<AnyTask()>& start, const std::function<void(const AnyTask&)>& take);
} // namespace Detail

/// Runs `work` on a worker thread, and resumes its awaiters on the main thread with the result or the exception.
/// It must capture by value and touch no object, handle, event or task: it may run on after its task is cancelled.
template <class Work, class Result = std::invoke_result_t<Work&>>
Task<Result> RunOnWorker(Work work) {
    if constexpr (std::is_void_v<Result>) {
        co_await Detail::RunJob(std::move(work));
    } else {
        const auto result = std::make_shared<std::optional<Result>>();
        co_await Detail::RunJob([result, work = std::move(work)]() mutable { result->emplace(work()); });
        co_return std::move(**result);
    }
}

/// The same on a thread of its own, for work that blocks, such as waiting for a request or a slot. When the token is
/// cancelled before the thread begins, the work never runs and the task is cancelled.
template <class Work, class Result = std::invoke_result_t<Work&>>
Task<Result> RunOnThread(Work work, CancellationToken token = {}) {
    if constexpr (std::is_void_v<Result>) {
        co_await Detail::RunJob(std::move(work), true, std::move(token));
    } else {
        const auto result = std::make_shared<std::optional<Result>>();
        co_await Detail::RunJob([result, work = std::move(work)]() mutable { result->emplace(work()); }, true,
                                std::move(token));
        co_return std::move(**result);
    }
}

/// For work on another thread: has `start` begin a task on the main thread at the next frame, and blocks until that
/// ends, giving its result or throwing its exception. The main thread itself must not call it: it would wait for
/// itself, and gets an `InvalidOperationException` instead.
template <class Start, class Result = decltype(std::declval<std::invoke_result_t<Start&>>().Result())>
Result AwaitOnMainThread(Start start) {
    const auto begin = [&start]() -> AnyTask { return start(); };
    if constexpr (std::is_void_v<Result>) {
        Detail::AwaitOnMainThread(begin, [](const AnyTask& task) { Task<>(task).Result(); });
    } else {
        std::optional<Result> result;
        Detail::AwaitOnMainThread(
            begin, [&result](const AnyTask& task) { result.emplace(Task<Result>(task.State()).Result()); });
        return std::move(*result);
    }
}

/// Calls `work` for every index below `count`, on this thread and the workers, and returns when all are done.
void ParallelFor(int count, const std::function<void(int)>& work);

/// For the end of the process, before its folders go: returns once the jobs that the workers have begun have ended,
/// and the workers with them. Jobs still waiting, and later ones, never run; `ParallelFor` works on its caller alone.
void StopWorkers();

} // namespace Engine
