#pragma once

#include "engine/async/Task.h"
#include "framework/agents/EventArgument.h"
#include "framework/async/FrameLoopUpdate.h"

namespace QudaPlatform {
class Popup;
}

namespace QudaPlatform::CoBuilding {

/// Tells the owner that the builder has stayed away after the idle popup: on every frame, until the owner acts.
struct BuilderIdleFinalTimerElapsed : EventArgument {};

/// Watches one builder for inactivity in frame time: shows the idle popup after the idle period, and reports a final
/// idle once the kick period has passed without an answer.
class BuilderIdleTimer final : public Object, public virtual IDisposable {
public:
    enum class CheckState { None, Idle, IdleKick, Disabled };

    static constexpr float TimeIdleMillisecondsDefault = 300000;
    static constexpr float TimeIdleKickMillisecondsDefault = 120000;
    static constexpr auto IDLE_POPUP = "IdleSembraPopup";

    BuilderIdleTimer(Handle<IMediator> parent, float idleMilliseconds = TimeIdleMillisecondsDefault,
                     float kickMilliseconds = TimeIdleKickMillisecondsDefault)
        : _parent(std::move(parent)), _idleMilliseconds(idleMilliseconds), _kickMilliseconds(kickMilliseconds) {}

    /// Counters are kept across a disable.
    void SetEnabled(bool enabled) { _state = enabled ? CheckState::Idle : CheckState::Disabled; }
    /// An interaction of the builder: the counts start again, and an open popup stays.
    void Interrupt();
    /// Goes to the popup at once, or reports the final idle when it is already up. The next interrupt is swallowed,
    /// being the interaction that asked for this.
    void ForceIdle();
    void SetIdleTime(float milliseconds);
    void Dispose() override {
        _isDisposed = true;
        _ticker.Dispose();
    }

    CheckState State() const { return _state; }

private:
    void Construct() override;
    void Tick();
    void EnterIdleKick();
    Task<> ShowPopup();
    void CloseKickPopup();
    void ResetCounters() { _idleElapsed = _kickElapsed = 0; }

    Handle<IMediator> _parent;
    float _idleMilliseconds;
    float _kickMilliseconds;
    float _idleElapsed = 0;
    float _kickElapsed = 0;
    CheckState _state = CheckState::Idle;
    Handle<Popup> _popup;
    bool _ignoreNextInterrupt = false;
    bool _isDisposed = false;
    FrameLoopUpdate _ticker;
};

using IBuilderIdleTimer = BuilderIdleTimer;

/// A countdown in frame time that calls its action when it runs out, once or again and again.
class VexelSyncedTimer final : public Object, public virtual IDisposable {
public:
    VexelSyncedTimer(float intervalSeconds, Action<> action, bool autoReset)
        : _interval(intervalSeconds), _remaining(intervalSeconds), _action(std::move(action)), _autoReset(autoReset) {}

    void Start() {
        _remaining = _interval;
        _running = true;
    }
    void Reset() { _remaining = _interval; }
    void Stop() { _running = false; }
    bool IsRunning() const { return _running; }
    bool IsElapsed() const { return _remaining <= 0; }
    void Dispose() override { _ticker.Dispose(); }

private:
    void Construct() override;
    void Tick();

    float _interval;
    float _remaining;
    Action<> _action;
    bool _autoReset;
    bool _running = false;
    FrameLoopUpdate _ticker;
};

} // namespace QudaPlatform::CoBuilding
