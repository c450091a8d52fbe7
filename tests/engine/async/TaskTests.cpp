/*
 * Exercises tasks, cancellation, semaphores, worker threads, routines and the frame loop on a
 * clock that the tests move themselves. Work is started first, then frames are run or a result is
 * awaited, and the outcome is compared with recorded steps, captured log lines or counts of what
 * is still pending. Many checks are made before a frame runs, because whether something happens
 * inside a call or at the next frame is part of what is tested. State such as the step list, the
 * time scale and the live object count is shared by the whole process, so tests clear it, restore
 * it or compare it with an earlier value.
 */
#include "engine/async/MainThreadReads.h"
#include "engine/async/Routine.h"
#include "engine/async/Semaphore.h"
#include "engine/async/Workers.h"
#include "engine/core/ScopeExit.h"
#include "engine/json/JsonValue.h"
#include "engine/xml/Xml.h"
#include "support/engine/Frames.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

namespace Engine {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::IsEmpty;

/// Each test that reads it empties it first, since the tests before it in the process may have added to it.
std::vector<std::string> steps;

struct Worker : Object {
    // Runs up to the wait inside the call itself, so "begun" is noted before the caller goes on.
    // "ended" comes from the scope's end and so is noted after a cancellation too.
    Task<int> Work(Seconds time, CancellationToken token = {}) {
        steps.push_back("begun");
        const ScopeExit ended([] { steps.push_back("ended"); });
        co_await Delay(time, token);
        // Read after the wait, so a change made to Answer in the meantime shows in the result.
        co_return Answer;
    }

    Routine Outer() {
        co_await Inner();
        steps.push_back("outer");
    }

    Routine Inner() {
        const ScopeExit ended([] { steps.push_back("unwound"); });
        steps.push_back("inner");
        // With the initial 42 this never ends by itself, so either a test sets Answer to 0 or the
        // routine is ended from outside.
        co_await WaitUntil([this] { return Answer == 0; });
    }

    int Answer = 42;
    // Declared last and so destroyed first, while Answer, which a waiting routine reads, still
    // exists.
    RoutineSet Routines;
};

// Fails one frame later rather than in the call, which leaves the caller time to attach a handler
// or to drop the task.
Task<> Fail() {
    co_await NextFrame();
    throw FormatException("broken");
}

TEST(Task, StartsAtOnceAndKeepsItsObjectAliveUntilItEnds) {
    steps.clear();
    // Compared with an earlier count, as other objects in the process may be alive already.
    const int before = LiveObjectCount();
    const Task<int> task = Make<Worker>()->Work(1s);
    EXPECT_THAT(steps, ElementsAre("begun"));
    // At 60 frames a second, 59 frames fall just short of the one-second delay and the next one
    // completes it.
    RunFrames(59);
    EXPECT_FALSE(task.IsCompleted());
    RunFrames();
    EXPECT_EQ(task.Result(), 42);
    // The task is still held here, so holding a finished task must not keep its worker alive.
    EXPECT_EQ(LiveObjectCount(), before);
    EXPECT_EQ(PendingTaskCount(), 0);
}

TEST(Task, ResumesInsideTheCancelCallEvenThroughADroppedLinkedSource) {
    steps.clear();
    const CancellationTokenSource source;
    // The linked source is a temporary that is gone after this statement, yet its token must still
    // pass on the cancel of the source it was linked to.
    const Task<int> task = Make<Worker>()->Work(1s, CancellationTokenSource::Linked({{}, source.Token()}).Token());
    source.Cancel();
    EXPECT_THAT(steps, ElementsAre("begun", "ended"));
    EXPECT_THROW(task.Result(), OperationCanceledException);
}

TEST(Task, AnAbandonedWaitLeavesTheInnerTaskRunning) {
    const CancellationTokenSource source;
    source.CancelAfter(0.5s);
    const Task<int> inner = Make<Worker>()->Work(2s);
    // The cancellation after 0.5 s comes back as true instead of being thrown, and it ends only
    // this wait.
    EXPECT_TRUE(Await(inner.WithCancellation(source.Token()).SuppressCancellation()));
    EXPECT_THROW(Await(inner.WithTimeout(0.5s)), TimeoutException);
    // Index 1 is the next frame. The inner task has run for about 1 s of its 2 s by now.
    EXPECT_EQ(Await(WhenAny({inner, NextFrame()})), 1);
    EXPECT_EQ(Await(inner.WithTimeout(5s)), 42);
    EXPECT_EQ(PendingTaskCount(), 0);
}

TEST(Task, TheFirstFinishWinsAndReachesEveryAwaiter) {
    const TaskCompletionSource<std::string> source;
    const Task<> both = WhenAll({source.GetTask(), source.GetTask()});
    // Completes both awaiters within the call, with no frame in between.
    source.Completer()("first");
    EXPECT_TRUE(both.IsCompleted());
    EXPECT_FALSE(source.TrySetResult("second"));
    EXPECT_EQ(source.GetTask().Result(), "first");
}

TEST(Task, OnlyAFailureThatNobodyObservesIsLogged) {
    const LogCapture log;
    // The failure must come through within the limit of 1 s, without waiting for the delay of 9 s.
    EXPECT_THROW(Await(WhenAll({Delay(9s), Fail()}), 1s), FormatException);
    // Settled hands the failure over as a value, which counts as observing it.
    EXPECT_EQ(MessageOf(Await(Fail().Settled())), "broken");
    EXPECT_THAT(log.Errors(), IsEmpty());
    // Dropped here and forgotten on the next line, so that each of the two failures is logged
    // once.
    Fail();
    Fail().Forget();
    RunFrames();
    EXPECT_EQ(log.CountOf("FormatException: broken"), 2);
}

TEST(Task, AFailureOfAForgottenTaskGoesToItsHandlerAndACancellationNowhere) {
    const LogCapture log;
    std::vector<std::string> handled;
    const auto handler = [&](std::exception_ptr error) { handled.push_back(MessageOf(error)); };
    Fail().Forget(handler);
    const CancellationTokenSource source;
    Delay(1s, source.Token()).Forget(handler);
    // Cancels the delay before its time, and the handler must hear only of the failure that the
    // next frame brings.
    source.Cancel();
    RunFrames();
    EXPECT_THAT(handled, ElementsAre("broken"));
    EXPECT_THAT(log.Errors(), IsEmpty());
}

TEST(Task, WhenAnyEndsWithTheFirstWhileTheOthersRunOn) {
    steps.clear();
    const Ref<Worker> slow = Make<Worker>();
    const Task<int> slowWork = slow->Work(2s);
    const Task<int> any = WhenAny({slowWork, Delay(0.5s)});
    EXPECT_EQ(Await(any), 1);
    EXPECT_FALSE(slowWork.IsCompleted());
    // Changed while the work is still waiting. Getting 7 shows that it was left to run to its own
    // end.
    slow->Answer = 7;
    EXPECT_EQ(Await(slowWork), 7);
    EXPECT_THAT(steps, ElementsAre("begun", "ended"));
}

TEST(CancellationTokenSource, ARealTimeDeadlinePassesWhileNoFrameRuns) {
    const CancellationTokenSource wallClock, unattended, frameClock, replaced;
    wallClock.CancelAfterRealTime(5s);
    unattended.CancelAfterRealTime(5s);
    frameClock.CancelAfter(5s);
    replaced.CancelAfterRealTime(5s);
    // Takes the place of the deadline of 5 s, so this source must still be uncancelled after 6 s.
    replaced.CancelAfterRealTime(1h);
    int heard = 0;
    const auto registration = wallClock.Token().Register([&] { ++heard; });
    const Task<> waiting = Delay(1h, unattended.Token());
    RunFor(4s);
    EXPECT_FALSE(wallClock.IsCancellationRequested());

    // The app is away: no frame runs, but the deadline passes and is seen by the next question.
    Time::Advance(2s);
    // The frame clock has counted only the 4 s for which frames ran.
    EXPECT_FALSE(frameClock.IsCancellationRequested());
    EXPECT_TRUE(wallClock.IsCancellationRequested());
    // The question above cancelled the source, and its callback was called before any frame ran.
    EXPECT_EQ(heard, 1);
    // Nobody has asked this source, so its waiter learns of the passed deadline only when a frame
    // runs.
    EXPECT_FALSE(waiting.IsCompleted());
    RunFrames();
    EXPECT_EQ(waiting.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(replaced.IsCancellationRequested());

    // Unscaled time takes over again from a later call.
    replaced.CancelAfter(1s);
    // Well past the replaced deadline of 1 h. The new one counts frames, and none has run.
    Time::Advance(2h);
    EXPECT_FALSE(replaced.IsCancellationRequested());
}

TEST(AsyncSemaphore, ServesWaitersInOrderAndPassesOverCancelledOnes) {
    EXPECT_THROW(AsyncSemaphore(-1), ArgumentOutOfRangeException);
    const AsyncSemaphore slots(1);
    // Takes the only slot, so the three waits below have to queue.
    EXPECT_TRUE(slots.WaitAsync().IsCompleted());
    const CancellationTokenSource source;
    const Task<> cancelled = slots.WaitAsync(source.Token());
    const Task<> second = slots.WaitAsync();
    const Task<> third = slots.WaitAsync();
    source.Cancel();
    EXPECT_EQ(cancelled.Status(), TaskStatus::Canceled);

    slots.Release();
    // The slot skips the cancelled waiter and goes to the next in line, who resumes inside
    // Release.
    EXPECT_TRUE(second.IsCompleted());
    EXPECT_FALSE(third.IsCompleted());
    // From another thread the waiter resumes on the main thread, at the next frame.
    std::thread([slots] { slots.Release(); }).join();
    EXPECT_FALSE(third.IsCompleted());
    RunFrames();
    EXPECT_TRUE(third.IsCompleted());
    slots.Release();
    // The one slot went from the first wait to the second and third and is now free. The cancelled
    // wait took none.
    EXPECT_EQ(slots.CurrentCount(), 1);
}

Task<int> Doubled(int item) {
    // Fetch asks for this from a thread of its own, but the task itself must run on the main
    // thread.
    EXPECT_TRUE(FrameLoop::IsMainThread());
    co_await Delay(0.1s);
    co_return item * 2;
}

/// The fetch of one item, as a client does it: on a thread of its own, awaiting the main thread's answer.
int Fetch(AsyncSemaphore slots, std::atomic<int>& inFlight, std::atomic<int>& mostInFlight, int item) {
    const int now = ++inFlight;
    // Raises the recorded peak to now unless another thread has got there first. A failed exchange
    // loads the current peak into most, so the condition is tested afresh: with now at 3 and most
    // at 2, another thread's 3 ends the loop.
    for (int most = mostInFlight; now > most && !mostInFlight.compare_exchange_weak(most, now);) {
    }
    const int answer = AwaitOnMainThread([item] { return Doubled(item); });
    // Counted down before the slot is released. The other way round, the next fetch could start
    // while this one still counts, and the peak could exceed the limit.
    --inFlight;
    slots.Release();
    return answer;
}

Task<std::vector<int>> FetchAll(int count, int limit, CancellationToken token) {
    const AsyncSemaphore slots(limit);
    // Static, so that the threads' references stay valid even if this coroutine ends before they
    // do.
    static std::atomic<int> inFlight = 0, mostInFlight = 0;
    std::vector<Task<int>> fetches;
    for (int item = 0; item < count; ++item) {
        // The slot is taken before the thread is started and given back by Fetch, so no more than
        // limit fetches are in flight.
        co_await slots.WaitAsync(token);
        // The semaphore is captured by value, and its copies share one count.
        fetches.push_back(RunOnThread([slots, item] { return Fetch(slots, inFlight, mostInFlight, item); }, token));
    }
    co_await WhenAll(fetches);
    std::vector<int> answers;
    for (const Task<int>& fetch : fetches) answers.push_back(fetch.Result());
    EXPECT_LE(mostInFlight, limit);
    // Also asks for some overlap, since fetches run one after another would meet the limit
    // trivially.
    EXPECT_GE(mostInFlight, 2);
    co_return answers;
}

TEST(Workers, ThreadsOfTheirOwnWaitForSlotsAndForTheMainThread) {
    const std::vector<int> answers = Await(FetchAll(12, 3, {}));
    ASSERT_EQ(answers.size(), 12u);
    for (int item = 0; item < 12; ++item) EXPECT_EQ(answers[item], item * 2);
    // The main thread cannot wait here for its own next frame, so the call is refused.
    EXPECT_THROW(AwaitOnMainThread([] { return NextFrame(); }), InvalidOperationException);
    // The failure travels from the main thread to the worker and back through the awaited task.
    EXPECT_THROW(Await(RunOnThread([] { AwaitOnMainThread([] { return Fail(); }); })), FormatException);

    const CancellationTokenSource source;
    source.Cancel();
    bool ran = false;
    const Task<> never = RunOnThread([&ran] { ran = true; }, source.Token());
    EXPECT_THROW(Await(never), OperationCanceledException);
    EXPECT_FALSE(ran);
}

Task<> Exit(TaskScope scope) {
    co_await NextFrame();
    // Called from inside a task begun after the scope. The wait that follows must still go
    // through, or Exit would end as cancelled.
    scope.CancelPending();
    co_await NextFrame();
}

TEST(TaskScope, CancelsWhatWasBegunInItButNotTheTaskThatEndsIt) {
    // Begun before the scope, so it must be spared. Awaiting it at the end would throw if it had
    // been cancelled.
    const Task<> earlier = Delay(1s);
    const TaskScope scope;
    const Task<int> pending = Make<Worker>()->Work(1h);
    const auto lasting = TaskCompletionSource<>::Lasting();
    Await(Exit(scope).WithTimeout(1s));
    EXPECT_EQ(pending.Status(), TaskStatus::Canceled);
    EXPECT_FALSE(lasting.IsCompleted());
    Await(earlier);
}

TEST(Routine, NestsAndEndsWithItsOwner) {
    steps.clear();
    Ref<Worker> finishing = Make<Worker>();
    finishing->Routines.Start(finishing->Outer());
    // Inner is already waiting by now, and the next frame finds the condition true.
    finishing->Answer = 0;
    RunFrames();
    // Inner's scope is left before Outer goes on, hence "unwound" ahead of "outer".
    EXPECT_THAT(std::exchange(steps, {}), ElementsAre("inner", "unwound", "outer"));

    Ref<Worker> leaving = Make<Worker>();
    const Routine routine = leaving->Routines.Start(leaving->Outer());
    // Drops the last reference while Inner is waiting. Its scope must still unwind, but Outer must
    // not go on to note its step.
    leaving = nullptr;
    RunFrames(3);
    EXPECT_FALSE(routine.IsRunning());
    EXPECT_THAT(steps, ElementsAre("inner", "unwound"));
    EXPECT_EQ(PendingTaskCount(), 0);
}

TEST(Workers, BringResultsAndFailuresBackToTheMainThread) {
    EXPECT_FALSE(Await(RunOnWorker([] { return FrameLoop::IsMainThread(); })));
    EXPECT_THROW(Await(RunOnWorker([] { throw IOException("full"); })), IOException);

    std::vector<int> squares(100);
    // Each call writes only the element of its own index, so the vector needs no lock.
    ParallelFor(100, [&](int index) { squares[index] = index * index; });
    EXPECT_EQ(std::accumulate(squares.begin(), squares.end(), 0), 328350);
    EXPECT_THROW(ParallelFor(8, [](int) { throw IOException("full"); }), IOException);
}

// What a frame reads is counted on the main thread alone, whether the text reads or fails, so that a document read on a
// worker adds nothing to it.
TEST(Workers, ReadOnlyWhatTheMainThreadReadsIntoItsCount) {
    const std::string json = R"({"parts":[1,2,3]})";
    const std::string xml = "<parts><part id='1'/></parts>";
    const std::uint64_t before = FrameLoop::BytesReadOnMainThread();
    JsonValue::Parse(json);
    XmlDocument::Parse(xml);
    EXPECT_THROW(JsonValue::Parse("[1,"), JsonException);
    // The 3 is the length of the broken text "[1,", which counts although it fails to parse.
    EXPECT_EQ(FrameLoop::BytesReadOnMainThread() - before, json.size() + xml.size() + 3);

    const std::uint64_t onWorker = FrameLoop::BytesReadOnMainThread();
    EXPECT_EQ(Await(RunOnWorker([&] { return JsonValue::Parse(json)["parts"].Size(); })), 3u);
    EXPECT_TRUE(Await(RunOnWorker([&] { return XmlDocument::Parse(xml).Root().Name() == "parts"; })));
    EXPECT_EQ(FrameLoop::BytesReadOnMainThread(), onWorker);
}

TEST(FrameLoop, LogsAThrowingCallbackAndGoesOn) {
    steps.clear();
    const LogCapture log;
    // Registered ahead of the other hook, so that one runs only if the loop survives the
    // exception.
    const FrameHook failing(FrameStage::Update, [] { throw InvalidOperationException("oops"); });
    const FrameHook following(FrameStage::Update, [] { steps.push_back("update"); });
    // The thread is joined before a frame runs, so both posts are waiting by then and must run in
    // order, ahead of the first update.
    std::thread([] {
        FrameLoop::Post([] { steps.push_back("first"); });
        FrameLoop::Post([] { steps.push_back("second"); });
    }).join();
    RunFrames(2);
    EXPECT_THAT(steps, ElementsAre("first", "second", "update", "update"));
    EXPECT_EQ(log.CountOf("InvalidOperationException: oops"), 2);
}

TEST(Time, ScalesTheFrameClockAndItsFixedStepsButNotTheOthers) {
    int fixedSteps = 0;
    const FrameHook counting(FrameStage::FixedUpdate, [&] { ++fixedSteps; });
    const auto date = Time::Calendar();
    const double start = Time::UnscaledNow();
    Time::SetScale(0.5f);
    // At half speed one second of frame time takes two seconds of unscaled and calendar time,
    // while the fixed steps follow the scaled second: 50 steps of 0.02 s.
    Await(Delay(1s));
    // The scale holds for the whole process, so it is put back for the tests that follow.
    Time::SetScale(1);
    EXPECT_EQ(fixedSteps, 50);
    EXPECT_NEAR(Time::UnscaledNow() - start, 2, 1e-3);
    EXPECT_NEAR(Seconds(Time::Calendar() - date).count(), 2, 1e-3);
}

} // namespace
} // namespace Engine
