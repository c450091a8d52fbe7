/*
 * Separates the wish for an orientation from the means of turning the screen. `OrientationManager`
 * sends its requests through the interface, and `InterfaceEvents` reads the current orientation
 * from it; the default implementation forwards to `Screen`.
 */
#pragma once

#include "engine/async/Task.h"
#include "engine/device/Screen.h"

namespace QudaPlatform {
using namespace Engine;

/// Whoever really turns the screen.
class IOrientationHandler {
public:
    virtual ~IOrientationHandler() = default;

    virtual ScreenOrientation GetCurrentOrientation() = 0;
    // Completion doesn't mean that the screen has turned: the default implementation finishes as
    // soon as the request is handed over.
    virtual Task<> SetOrientation(ScreenOrientation orientation) = 0;
    // Callers have to ask this themselves, as the default setters don't look at the lock.
    virtual bool GetIsLocked() = 0;
    virtual void LockOrientation() = 0;
    virtual void UnlockOrientation() = 0;
    virtual Task<> SetAutoRotationModes(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                        bool landscapeRight) = 0;
};

/// Turns the screen through the engine's own settings.
class DefaultOrientationHandler : public Object, public virtual IOrientationHandler {
public:
    ScreenOrientation GetCurrentOrientation() override;
    Task<> SetOrientation(ScreenOrientation orientation) override;
    bool GetIsLocked() override { return _isLocked; }
    void LockOrientation() override;
    /// Auto-rotation comes back with the orientation manager's next refresh.
    void UnlockOrientation() override { _isLocked = false; }
    Task<> SetAutoRotationModes(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                bool landscapeRight) override;

private:
    // Changed only by locking and unlocking; `OrientationManager::Refresh` does nothing while it
    // is true.
    bool _isLocked = false;
};

} // namespace QudaPlatform
