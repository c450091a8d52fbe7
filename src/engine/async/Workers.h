#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

#include "engine/async/Task.h"

namespace Engine {

namespace Detail {
Task<> RunJob(std::function<void()> job);
}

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

/// Calls `work` for every index below `count`, on this thread and the workers, and returns when all are done.
void ParallelFor(int count, const std::function<void(int)>& work);

} // namespace Engine
