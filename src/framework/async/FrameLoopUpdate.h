#pragma once

#include "engine/async/Wait.h"

namespace QudaPlatform {

using namespace Engine;

/// Calls an action once a frame, for an owner that is no component. It stops when it is destructed.
class FrameLoopUpdate : public virtual IDisposable {
public:
    /// Replaces whatever ran before.
    void StartUpdating(Action<> updateAction, FrameStage updateTiming = FrameStage::Update);
    void StopUpdating() { _hook.reset(); }
    void Dispose() override { StopUpdating(); }

private:
    struct Hook {
        Hook(FrameStage stage, Action<> action);
        ~Hook();

        /// Shared with the frame's snapshot of its handlers, which may still call a hook that was just removed.
        std::shared_ptr<Action<>> Current;
        FrameHook Registration;
    };

    std::optional<Hook> _hook;
};

} // namespace QudaPlatform
