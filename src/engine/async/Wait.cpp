/*
 * Turns the frame loop into tasks. `Begin` pairs a source task with a condition and files it under
 * a frame stage; `ResumeWaits` asks the conditions of one stage and finishes the tasks whose
 * answer has come.
 */
#include "engine/async/Wait.h"

#include <array>

namespace Engine {
namespace {

using Detail::SharedTask;
using Detail::TaskState;

/// Frame lengths do not add up exactly, and a wait should not last a frame longer for that.
constexpr double CLOCK_TOLERANCE = 1e-6;

struct Wait {
    SharedTask Task;
    Callback<bool()> Condition;
    bool EndsWhen;
};

std::vector<Wait>& WaitsAt(FrameStage stage) {
    // One list per stage, which needs `EndOfFrame` to be the highest stage.
    static auto& waits = *new std::array<std::vector<Wait>, static_cast<int>(FrameStage::EndOfFrame) + 1>;
    return waits[static_cast<int>(stage)];
}

Task<> Begin(FrameStage stage, Callback<bool()> condition, const CancellationToken& token, bool endsWhen = true) {
    const SharedTask task = TaskState::Create(TaskState::Kind::Source);
    task->CancelOn(token);
    WaitsAt(stage).push_back({task, std::move(condition), endsWhen});
    return Task<>(task);
}

Task<> DelayOn(double (*clock)(), Seconds time, const CancellationToken& token) {
    const double deadline = clock() + time.count() - CLOCK_TOLERANCE;
    const int frame = Time::FrameCount();
    // The frame test keeps a delay of zero from ending in the frame that began it: begun in frame
    // 7, it ends in frame 8 at the earliest.
    return Begin(FrameStage::Waits, [=] { return Time::FrameCount() > frame && clock() >= deadline; }, token);
}

// Taken by value, because a condition or a continuation may begin another wait and so move the
// list's elements.
void Poll(const Wait wait) {
    // The list and this copy hold one reference each.
    const bool isAbandoned = wait.Task.use_count() == 2 && !wait.Task->HasContinuations();
    if (isAbandoned || !wait.Condition) wait.Task->Cancel();
    // Also passes over a wait that its token or a scope has ended since the last turn.
    if (!wait.Task->IsPending()) return;
    try {
        if (wait.Condition() == wait.EndsWhen) wait.Task->Succeed();
    } catch (...) {
        // A throwing condition fails its own wait and leaves the others their turn.
        wait.Task->Fail(std::current_exception());
    }
}

} // namespace

Task<> Delay(Seconds time, CancellationToken token) { return DelayOn(&Time::Now, time, token); }
Task<> Delay(float seconds, CancellationToken token) { return Delay(Seconds(seconds), token); }
Task<> DelayUnscaled(Seconds time, CancellationToken token) { return DelayOn(&Time::UnscaledNow, time, token); }

Task<> NextFrame(CancellationToken token) { return DelayFrames(1, token); }

Task<> DelayFrames(int count, CancellationToken token) {
    // In frame 7 a count of 1 gives 8. A count of zero is met at the stage's next turn.
    return Begin(FrameStage::Waits, [last = Time::FrameCount() + count] { return Time::FrameCount() >= last; }, token);
}

Task<> NextStage(FrameStage stage, CancellationToken token) {
    return Begin(stage, [] { return true; }, token);
}
Task<> EndOfFrame(CancellationToken token) { return NextStage(FrameStage::EndOfFrame, token); }

Task<> WaitUntil(Callback<bool()> condition, CancellationToken token) {
    return Begin(FrameStage::Waits, std::move(condition), token);
}

Task<> WaitWhile(Callback<bool()> condition, CancellationToken token) {
    return Begin(FrameStage::Waits, std::move(condition), token, false);
}

void Detail::ResumeWaits(FrameStage stage) {
    std::vector<Wait>& waits = WaitsAt(stage);
    // Waits that begin meanwhile are added behind, and have their first turn the next time round.
    for (std::size_t index = 0, count = waits.size(); index < count; ++index) Poll(waits[index]);
    // Removal comes after the loop, so that the indexes stay valid while continuations run.
    std::erase_if(waits, [](const Wait& wait) { return !wait.Task->IsPending(); });
}

} // namespace Engine
