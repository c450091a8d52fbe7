#pragma once

#include <functional>
#include <optional>

#include "engine/async/Time.h"
#include "engine/core/Event.h"

namespace Engine {

/// The stages of a frame, in order. Posted work runs before the first, and objects are collected after the last.
enum class FrameStage {
    Input,
    FirstFrame,
    /// These two repeat for every fixed step that has come due.
    FixedUpdate,
    Physics,
    Update,
    /// Delays, next-frame waits and conditions resume here.
    Waits,
    Tweens,
    Animation,
    LateUpdate,
    LateTweens,
    /// Particles, audio and video follow the final poses.
    Media,
    Layout,
    BeforeRender,
    Render,
    EndOfFrame,
};

/// The loop has no thread of its own: the host drives it, a frame at a time.
namespace FrameLoop {

/// Runs one frame, as long as the time that has really passed since the last. It never throws.
void RunFrame();
/// Runs one frame of the given length on the simulated clock.
void RunFrame(Seconds length);

/// What runs at a stage of every frame. What one handler throws is logged, and the others still run.
Event<>& At(FrameStage stage);

/// Has `work` run on the main thread at the start of the next frame, first in, first out. Any thread may call it.
void Post(std::function<void()> work);

/// The main thread is the one that last ran a frame or claimed the role; at first, the one that loaded the library.
bool IsMainThread();
void ClaimMainThread();

/// The frame rate that the host is asked to keep; -1 for the display's own.
int TargetFrameRate();
void SetTargetFrameRate(int framesPerSecond);

/// Raised by whoever hosts the engine.
Event<>& Started();
Event<>& Unloading();
Event<bool>& PauseChanged();
Event<bool>& FocusChanged();

/// While background work is under way, waits for it to post something, but no longer than `limit`.
/// Whoever runs simulated frames calls it between them, so that simulated time does not outrun real work.
void WaitForBackgroundWork(Seconds limit);
bool HasBackgroundWork();

} // namespace FrameLoop

/// Runs a function at a stage of every frame for as long as it lives; as a constant at file scope, for good.
class FrameHook {
public:
    FrameHook(FrameStage stage, Action<> action);
    FrameHook(const FrameHook&) = delete;
    FrameHook& operator=(const FrameHook&) = delete;
    ~FrameHook();

private:
    FrameStage _stage;
    Action<> _action;
};

/// Held while another thread owes the main thread an answer. Any thread may make, copy and drop one.
class BackgroundWork {
public:
    BackgroundWork();
    BackgroundWork(const BackgroundWork&);
    BackgroundWork& operator=(const BackgroundWork&) = default;
    ~BackgroundWork();
};

} // namespace Engine
