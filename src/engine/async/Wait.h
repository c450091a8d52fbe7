#pragma once

#include "engine/async/FrameLoop.h"
#include "engine/async/Task.h"

namespace Engine {

// Waits on the frame loop, for tasks and routines alike. None ends inside the call, unless its token is cancelled.

/// Scaled time.
Task<> Delay(Seconds time, CancellationToken token = {});
Task<> Delay(float seconds, CancellationToken token = {});
/// A whole number does not say its unit: write `250ms`.
Task<> Delay(int, CancellationToken token = {}) = delete;
Task<> DelayUnscaled(Seconds time, CancellationToken token = {});

Task<> NextFrame(CancellationToken token = {});
Task<> DelayFrames(int count, CancellationToken token = {});
/// The next time that the stage comes round, which may be later in this frame.
Task<> NextStage(FrameStage stage, CancellationToken token = {});
/// After this frame has been drawn.
Task<> EndOfFrame(CancellationToken token = {});

/// Asks once a frame for as long as anybody waits. When the condition's owner is gone, the wait is cancelled.
Task<> WaitUntil(Callback<bool()> condition, CancellationToken token = {});
Task<> WaitWhile(Callback<bool()> condition, CancellationToken token = {});

namespace Detail {
void ResumeWaits(FrameStage stage);
}

} // namespace Engine
