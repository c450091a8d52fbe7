/*
 * Counts inactivity frame by frame: Tick adds to the counter of the current state, a full idle
 * count opens the popup, and closing it returns to waiting from zero. The popup request and the
 * final notice go to the parent. The second timer is an independent countdown that calls an
 * action.
 */
#include "co-building/manager/BuilderIdleTimer.h"

#include "agents/popups/IPopupManagerControl.h"
#include "agents/popups/Popup.h"
#include "engine/async/Time.h"

namespace QudaPlatform::CoBuilding {

void BuilderIdleTimer::Construct() {
    Object::Construct();
    _ticker.StartUpdating(Bind(this, &BuilderIdleTimer::Tick));
}

void BuilderIdleTimer::Interrupt() {
    if (std::exchange(_ignoreNextInterrupt, false)) return;
    if (_state == CheckState::Idle || _state == CheckState::IdleKick) ResetCounters();
}

void BuilderIdleTimer::ForceIdle() {
    _ignoreNextInterrupt = true;
    if (_state == CheckState::IdleKick) {
        if (_parent) _parent->Raise(BuilderIdleFinalTimerElapsed{});
    } else if (_state == CheckState::Idle) {
        EnterIdleKick();
    }
}

void BuilderIdleTimer::SetIdleTime(float milliseconds) {
    _idleMilliseconds = milliseconds;
    Interrupt();
}

void BuilderIdleTimer::Tick() {
    // Frame time comes in seconds, so a frame of 0.02 adds 20.
    const float elapsed = Time::Delta() * 1000;
    if (_state == CheckState::Idle) {
        _idleElapsed += elapsed;
        if (_idleElapsed >= _idleMilliseconds) EnterIdleKick();
    } else if (_state == CheckState::IdleKick) {
        _kickElapsed += elapsed;
        // Again on every frame, until the owner changes the state.
        if (_kickElapsed >= _kickMilliseconds && _parent) _parent->Raise(BuilderIdleFinalTimerElapsed{});
    }
}

void BuilderIdleTimer::EnterIdleKick() {
    // Clearing the counters and changing the state before the popup appears lets the next Tick
    // count the kick period instead of opening a second popup.
    ResetCounters();
    _state = CheckState::IdleKick;
    ShowPopup().Forget();
}

Task<> BuilderIdleTimer::ShowPopup() {
    co_await NextFrame();
    // The owner may have let the timer go during that frame.
    if (_isDisposed || !_parent) co_return;
    PopupArguments popup{.ExitApp = false, .PopupName = IDLE_POPUP};
    popup.OnPrimaryButtonClicked = Bind(this, &BuilderIdleTimer::CloseKickPopup);
    popup.OnCloseButtonClicked = Bind(this, &BuilderIdleTimer::CloseKickPopup);
    popup.OnPopUpSpawned = Bind(this, [this](Popup* shown, SceneObject*) { _popup = shown; });
    _parent->Raise(PopupEventArgument(std::move(popup)));
}

void BuilderIdleTimer::CloseKickPopup() {
    _popup = nullptr;
    ResetCounters();
    _state = CheckState::Idle;
}

void VexelSyncedTimer::Construct() {
    Object::Construct();
    _ticker.StartUpdating(Bind(this, &VexelSyncedTimer::Tick));
}

void VexelSyncedTimer::Tick() {
    if (!_running) return;
    _remaining -= Time::Delta();
    if (_remaining > 0) return;
    _action();
    // Zero keeps IsElapsed true after a single run. When repeating, Start refills the whole
    // interval and drops the overshoot: with 1 second and frames of 0.3, it fires after 1.2 and
    // then waits a full second again.
    _remaining = 0;
    if (_autoReset)
        Start();
    else
        _running = false;
}

} // namespace QudaPlatform::CoBuilding
