/*
 * Carries work off the main thread and its outcome back. `RunJob` hands a job to the pool or to a
 * thread of its own, then posts the result to the frame loop, so the task is finished there and
 * not on the worker. `AwaitOnMainThread` goes the other way and blocks its caller, while
 * `ParallelFor` shares out indexes between its caller and the pool.
 */
#include "engine/async/Workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <latch>
#include <mutex>
#include <thread>

#include "engine/async/FrameLoop.h"
#include "engine/core/Exception.h"

namespace Engine {
namespace {

class WorkerPool {
public:
    static WorkerPool& Instance() {
        static WorkerPool pool;
        return pool;
    }

    int Size() const { return static_cast<int>(_threads.size()); }

    void Stop() {
        // All threads are told before the first join, so they wind down together. They stay in the
        // vector, so `Size` does not change.
        for (std::jthread& thread : _threads) thread.request_stop();
        for (std::jthread& thread : _threads)
            if (thread.joinable()) thread.join();
    }

    // A job must not be empty, which would end the worker's loop, nor let an exception out, which
    // would end the process.
    void Enqueue(std::function<void()> job) {
        const std::lock_guard lock(_mutex);
        _jobs.push_back(std::move(job));
        _hasJobs.notify_one();
    }

private:
    WorkerPool() {
        // Leaves one hardware thread for the caller: 16 gives 7 workers, 4 gives 3, and an unknown
        // count, reported as 0, gives 2.
        const unsigned size = std::clamp(std::thread::hardware_concurrency(), 3u, 8u) - 1;
        for (unsigned index = 0; index < size; ++index)
            _threads.emplace_back([this](std::stop_token stop) {
                while (const auto job = NextJob(stop)) job();
            });
    }

    std::function<void()> NextJob(const std::stop_token& stop) {
        std::unique_lock lock(_mutex);
        _hasJobs.wait(lock, stop, [this] { return !_jobs.empty(); });
        // A stop goes before the queue, so jobs that still wait are not begun.
        if (stop.stop_requested()) return nullptr;
        std::function<void()> job = std::move(_jobs.front());
        _jobs.pop_front();
        return job;
    }

    std::mutex _mutex;
    std::condition_variable_any _hasJobs;
    std::deque<std::function<void()>> _jobs;
    // Declared last and so destroyed first: the threads are joined while the mutex and the queue
    // still exist.
    std::vector<std::jthread> _threads;
};

struct Job {
    std::function<void()> Work;
    TaskCompletionSource<> Done;
    std::exception_ptr Error;
    BackgroundWork Pending;
};

struct ParallelRun {
    ParallelRun(int count, const std::function<void(int)>& work) : Count(count), Work(work), Done(count) {}

    void TakePart() {
        // The atomic step gives each index to one thread. A helper that starts late gets an index
        // past the end and never touches `Work`, whose target may be gone by then.
        for (int index = Next++; index < Count; index = Next++) {
            try {
                Work(index);
            } catch (...) {
                // Only the first failure writes `Error`; the remaining indexes still run.
                if (!HasFailed.exchange(true)) Error = std::current_exception();
            }
            // Counts failed indexes too, or the caller would wait for ever.
            Done.count_down();
        }
    }

    const int Count;
    const std::function<void(int)>& Work;
    std::latch Done;
    std::atomic<int> Next = 0;
    std::atomic<bool> HasFailed = false;
    std::exception_ptr Error;
};

} // namespace

Task<> Detail::RunJob(std::function<void()> work, bool ownThread, CancellationToken token) {
    auto job = std::make_shared<Job>(std::move(work));
    const Task<> task = job->Done.GetTask();
    auto run = [job = std::move(job), token = std::move(token)]() mutable {
        // Asked once, as the thread begins; a later cancellation does not interrupt the work.
        const bool isCancelled = token.IsCancellationRequested();
        try {
            if (!isCancelled) job->Work();
        } catch (...) {
            job->Error = std::current_exception();
        }
        // The job travels back whole, so that its task and its captures end on the main thread.
        FrameLoop::Post([job = std::move(job), isCancelled] {
            // Each of these does nothing if a `TaskScope` has cancelled the task meanwhile.
            if (isCancelled)
                job->Done.TrySetCanceled();
            else if (job->Error)
                job->Done.TrySetException(job->Error);
            else
                job->Done.TrySetResult();
        });
    };
    if (ownThread)
        std::thread(std::move(run)).detach();
    else
        WorkerPool::Instance().Enqueue(std::move(run));
    return task;
}

void Detail::AwaitOnMainThread(const std::function<AnyTask()>& start, const std::function<void(const AnyTask&)>& take) {
    if (FrameLoop::IsMainThread()) throw InvalidOperationException("The main thread cannot wait for its own task.");
    // Shared, because the main thread may still be inside `finish` when the waiting thread wakes
    // and returns.
    struct Meeting {
        std::mutex Mutex;
        std::condition_variable Ended;
        bool IsOver = false;
        std::exception_ptr Error;
    };
    const auto meeting = std::make_shared<Meeting>();
    const auto finish = [meeting](std::exception_ptr error) {
        const std::lock_guard lock(meeting->Mutex);
        meeting->Error = std::move(error);
        meeting->IsOver = true;
        meeting->Ended.notify_one();
    };
    // This thread waits until `finish`, so the main thread may use what the two functions refer to.
    FrameLoop::Post([&start, &take, finish] {
        try {
            const AnyTask task = start();
            // Holding the state keeps the task alive after `task` goes out of scope, until it ends
            // and its continuations are released.
            task.OnCompleted([&take, finish, state = task.State()] {
                try {
                    take(AnyTask(state));
                    finish(nullptr);
                } catch (...) {
                    finish(std::current_exception());
                }
            });
        } catch (...) {
            finish(std::current_exception());
        }
    });
    std::unique_lock lock(meeting->Mutex);
    // The flag covers an end that comes before this wait begins, as well as spurious wake-ups.
    meeting->Ended.wait(lock, [&] { return meeting->IsOver; });
    if (meeting->Error) std::rethrow_exception(meeting->Error);
}

void StopWorkers() { WorkerPool::Instance().Stop(); }

void ParallelFor(int count, const std::function<void(int)>& work) {
    if (count <= 0) return;
    const auto run = std::make_shared<ParallelRun>(count, work);
    // The caller counts as one participant: 10 indexes and 7 workers give 7 helpers, a single
    // index gives none.
    for (int extra = std::min(count - 1, WorkerPool::Instance().Size()); extra > 0; --extra)
        WorkerPool::Instance().Enqueue([run] { run->TakePart(); });
    run->TakePart();
    // Helpers may still be working on indexes they took, even when the caller finds none left.
    run->Done.wait();
    if (run->Error) std::rethrow_exception(run->Error);
}

} // namespace Engine
