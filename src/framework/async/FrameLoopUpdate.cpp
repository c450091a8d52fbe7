/*
 * Keeps at most one frame hook, whose registered callback reaches the action through a shared
 * pointer.
 */
#include "framework/async/FrameLoopUpdate.h"

namespace QudaPlatform {

FrameLoopUpdate::Hook::Hook(FrameStage stage, Action<> action)
    : Current(std::make_shared<Action<>>(std::move(action))),
      Registration(stage, [current = Current] { (*current)(); }) {}

FrameLoopUpdate::Hook::~Hook() { *Current = nullptr; }

void FrameLoopUpdate::StartUpdating(Action<> updateAction, FrameStage updateTiming) {
    // Destructs the old hook before the new one registers.
    _hook.emplace(updateTiming, std::move(updateAction));
}

} // namespace QudaPlatform
