/*
 * Passes orientation requests straight to the engine's `Screen` and keeps a lock flag beside them.
 */
#include "ui-kit/display/OrientationHandler.h"

namespace QudaPlatform {

ScreenOrientation DefaultOrientationHandler::GetCurrentOrientation() { return Screen::Orientation(); }

Task<> DefaultOrientationHandler::SetOrientation(ScreenOrientation orientation) {
    // Returns without waiting for the turn; `OrientationManager` adds its own delay and looks
    // again.
    Screen::SetOrientation(orientation);
    co_return;
}

void DefaultOrientationHandler::LockOrientation() {
    _isLocked = true;
    // Pins the orientation the screen has now, then turns off all four auto-rotation directions.
    Screen::SetOrientation(Screen::Orientation());
    Screen::SetAutoRotation({false, false, false, false});
}

Task<> DefaultOrientationHandler::SetAutoRotationModes(bool portrait, bool portraitUpsideDown, bool landscapeLeft,
                                                       bool landscapeRight) {
    Screen::SetAutoRotation({portrait, portraitUpsideDown, landscapeLeft, landscapeRight});
    co_return;
}

} // namespace QudaPlatform
