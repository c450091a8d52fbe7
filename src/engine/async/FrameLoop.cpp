/*
 * Drives the engine a frame at a time and keeps its clocks. RunFrame claims the calling thread as
 * the main one, advances the clock, runs posted work, then goes through the stages in order,
 * running the handlers of each before resuming its waits. Other threads come in through Post and
 * the count of background work, which share a mutex with the condition that WaitForBackgroundWork
 * sleeps on. The frame clock itself has no lock. Simulation replaces the machine's clocks with
 * stored values that move only when told to.
 */
#include "engine/async/FrameLoop.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/async/MainThreadReads.h"
#include "engine/async/Wait.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

using SystemClock = std::chrono::system_clock;

double MachineSeconds() { return Seconds(std::chrono::steady_clock::now().time_since_epoch()).count(); }
double MachineCalendar() { return Seconds(SystemClock::now().time_since_epoch()).count(); }

// Delta and Now are capped and scaled, the unscaled pair is neither. FixedNow follows Now in whole
// steps, and the remainder waits for a later frame.
struct FrameClock {
    float Delta = 0;
    float UnscaledDelta = 0;
    float Scale = 1;
    double Now = 0;
    double UnscaledNow = 0;
    double FixedNow = 0;
    int FrameCount = 0;
};
FrameClock frame;

/// Each wall clock is the machine's reading plus an offset; a simulated one is the offset alone.
struct WallClocks {
    std::atomic<bool> IsSimulated = false;
    // Makes Time::Real start near 0: if the machine reads 5000 here, it gives 3 when the machine
    // reads 5003.
    std::atomic<double> RealOffset = -MachineSeconds();
    std::atomic<double> CalendarOffset = 0;
};

struct Loop {
    WallClocks Clocks;
    // Sized by the last stage, so EndOfFrame must remain the final enumerator.
    std::array<Event<>, static_cast<int>(FrameStage::EndOfFrame) + 1> Stages;
    Event<> Started, Unloading;
    Event<bool> PauseChanged, FocusChanged;
    std::atomic<std::thread::id> MainThread = std::this_thread::get_id();
    std::atomic<std::uint64_t> ReadOnMainThread = 0;
    // On the clock of Time::Real. Starting at 0, it makes the first frame as long as the time
    // since the loop was created.
    double LastFrameStart = 0;
    int TargetFrameRate = -1;
    bool IsInFrame = false;

    std::mutex Mutex;
    std::condition_variable Changed;
    std::vector<std::function<void()>> Posted;
    int BackgroundWorkCount = 0;
};

/// Never destructed: other threads and other statics may still reach it while the process ends.
Loop& TheLoop() {
    static Loop& loop = *new Loop;
    return loop;
}

void RunPostedWork() {
    std::vector<std::function<void()>> posted;
    {
        const std::lock_guard lock(TheLoop().Mutex);
        // Swapped out under the lock but run outside it, so that work can call Post without a
        // deadlock. What it posts waits for the next frame.
        posted.swap(TheLoop().Posted);
    }
    for (const auto& work : posted) Guarded(work);
}

void RunStages(FrameStage first, FrameStage last) {
    for (int index = static_cast<int>(first); index <= static_cast<int>(last); ++index) {
        TheLoop().Stages[index].ForEach([](const Action<>& handler) { Guarded(handler); });
        Detail::ResumeWaits(static_cast<FrameStage>(index));
    }
}

void RunFixedSteps() {
    // Handlers of the fixed stages read the fixed step from Time::Delta; the frame's own length
    // comes back afterwards.
    const float frameDelta = std::exchange(frame.Delta, Time::FIXED_DELTA);
    // With a step of 0.02, say, FixedNow at 0 and Now at 0.05, two steps run and 0.01 is left
    // over. The small tolerance keeps rounding in the sums from putting off a step that is due.
    while (frame.FixedNow + Time::FIXED_DELTA <= frame.Now + 1e-6) {
        frame.FixedNow += Time::FIXED_DELTA;
        RunStages(FrameStage::FixedUpdate, FrameStage::Physics);
    }
    frame.Delta = frameDelta;
}

void AdvanceFrameClock() {
    const double start = Time::Real();
    const double length = start - std::exchange(TheLoop().LastFrameStart, start);
    // The cap bounds how many fixed steps a long stall can bring. With a cap of 0.1, say, and a
    // scale of 2, a frame of 0.5 seconds adds 0.2 to Now but 0.5 to UnscaledNow.
    const double scaled = std::min<double>(length, Time::MAXIMUM_DELTA) * frame.Scale;
    frame.UnscaledDelta = static_cast<float>(length);
    frame.Delta = static_cast<float>(scaled);
    frame.UnscaledNow += length;
    frame.Now += scaled;
    ++frame.FrameCount;
}

void ChangeBackgroundWork(int change) {
    const std::lock_guard lock(TheLoop().Mutex);
    TheLoop().BackgroundWorkCount += change;
    // Lets WaitForBackgroundWork check its condition again.
    TheLoop().Changed.notify_all();
}

// Creates the loop while statics are initialized, so that MainThread starts as the loading thread
// and not as whichever thread first happens to call in.
[[maybe_unused]] const Loop& LOADED_ON_MAIN_THREAD = TheLoop();

} // namespace

namespace Time {

float Delta() { return frame.Delta; }
float UnscaledDelta() { return frame.UnscaledDelta; }
double Now() { return frame.Now; }
double UnscaledNow() { return frame.UnscaledNow; }
int FrameCount() { return frame.FrameCount; }
float Scale() { return frame.Scale; }
void SetScale(float scale) { frame.Scale = std::max(scale, 0.0f); }
bool IsSimulated() { return TheLoop().Clocks.IsSimulated; }

double Real() { return TheLoop().Clocks.RealOffset + (IsSimulated() ? 0 : MachineSeconds()); }

SystemClock::time_point Calendar() {
    const Seconds sinceEpoch(TheLoop().Clocks.CalendarOffset + (IsSimulated() ? 0 : MachineCalendar()));
    // A double that holds the present seconds since 1970 resolves about a quarter of a
    // microsecond, so finer digits would be noise.
    return SystemClock::time_point(std::chrono::round<std::chrono::microseconds>(sinceEpoch));
}

void Simulate() {
    WallClocks& clocks = TheLoop().Clocks;
    if (clocks.IsSimulated) return;
    // Continues from the start of the last frame, not from this instant, so the first simulated
    // frame has exactly the length asked for: from 8.0, an advance of 0.5 gives 0.5.
    clocks.RealOffset = TheLoop().LastFrameStart;
    // Stops the calendar at the present moment, keeping any shift made by SetCalendar.
    clocks.CalendarOffset += MachineCalendar();
    clocks.IsSimulated = true;
}

void Advance(Seconds time) {
    TheLoop().Clocks.RealOffset += time.count();
    TheLoop().Clocks.CalendarOffset += time.count();
}

void SetCalendar(SystemClock::time_point date) {
    // On the machine's clock the current reading is taken off, so the calendar shows `date` now
    // and runs on from there.
    TheLoop().Clocks.CalendarOffset =
        Seconds(date.time_since_epoch()).count() - (IsSimulated() ? 0 : MachineCalendar());
}

} // namespace Time

namespace FrameLoop {

void RunFrame() {
    // A frame inside a callback would free objects that the callback's callers still use.
    if (TheLoop().IsInFrame) return Log::Error("A frame cannot be run from inside a frame.");
    TheLoop().IsInFrame = true;
    // Comes before any callback, so that IsMainThread holds in all that the frame runs.
    ClaimMainThread();
    AdvanceFrameClock();
    RunPostedWork();
    RunStages(FrameStage::Input, FrameStage::FirstFrame);
    RunFixedSteps();
    RunStages(FrameStage::Update, FrameStage::EndOfFrame);
    CollectObjects();
    TheLoop().IsInFrame = false;
}

// Simulation stays on afterwards: a plain RunFrame then has a length of 0 unless Advance is called
// before it.
void RunFrame(Seconds length) {
    Time::Simulate();
    Time::Advance(length);
    RunFrame();
}

Event<>& At(FrameStage stage) { return TheLoop().Stages[static_cast<int>(stage)]; }

void Post(std::function<void()> work) {
    const std::lock_guard lock(TheLoop().Mutex);
    TheLoop().Posted.push_back(std::move(work));
    TheLoop().Changed.notify_all();
}

bool IsMainThread() { return TheLoop().MainThread.load() == std::this_thread::get_id(); }
void ClaimMainThread() { TheLoop().MainThread = std::this_thread::get_id(); }

std::uint64_t BytesReadOnMainThread() { return TheLoop().ReadOnMainThread.load(std::memory_order_relaxed); }

void CountRead(std::size_t bytes) {
    // Relaxed order is enough for a tally that publishes no other data.
    if (IsMainThread()) TheLoop().ReadOnMainThread.fetch_add(bytes, std::memory_order_relaxed);
}

int TargetFrameRate() { return TheLoop().TargetFrameRate; }
void SetTargetFrameRate(int framesPerSecond) { TheLoop().TargetFrameRate = framesPerSecond; }

Event<>& Started() { return TheLoop().Started; }
Event<>& Unloading() { return TheLoop().Unloading; }
Event<bool>& PauseChanged() { return TheLoop().PauseChanged; }
Event<bool>& FocusChanged() { return TheLoop().FocusChanged; }

void WaitForBackgroundWork(Seconds limit) {
    Loop& loop = TheLoop();
    std::unique_lock lock(loop.Mutex);
    // Sleeping releases the mutex, so other threads can post meanwhile. Posted work is only
    // noticed here; the next frame runs it.
    loop.Changed.wait_for(lock, limit, [&] { return loop.BackgroundWorkCount == 0 || !loop.Posted.empty(); });
}

bool HasBackgroundWork() {
    const std::lock_guard lock(TheLoop().Mutex);
    // An answer that is posted but has not run yet still counts as outstanding.
    return TheLoop().BackgroundWorkCount > 0 || !TheLoop().Posted.empty();
}

} // namespace FrameLoop

// Keeps the action, because the destructor needs it to take the handler off again.
FrameHook::FrameHook(FrameStage stage, Action<> action) : _stage(stage), _action(std::move(action)) {
    FrameLoop::At(_stage) += _action;
}

FrameHook::~FrameHook() { FrameLoop::At(_stage) -= _action; }

BackgroundWork::BackgroundWork() { ChangeBackgroundWork(1); }
// A copy adds its own count, since its destructor will take one off.
BackgroundWork::BackgroundWork(const BackgroundWork&) : BackgroundWork() {}
BackgroundWork::~BackgroundWork() { ChangeBackgroundWork(-1); }

} // namespace Engine
