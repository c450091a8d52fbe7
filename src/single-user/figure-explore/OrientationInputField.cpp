/*
 * Turns each drag's scaled pixel delta into centimetres with the sign reversed, and multiplies the
 * stored value by the clamped frame time in the late update.
 */
#include "single-user/figure-explore/OrientationInputField.h"

#include "content/device/DeviceUtils.h"
#include "engine/async/Time.h"
#include "ui-kit/display/DisplayUtility.h"

namespace QudaPlatform {

void OrientationInputField::OnDrag(PointerEventData& event) {
    _output = -event.Delta * DisplayUtility::GetDisplayScaleFactor() / DeviceUtils::ScreenPixelsPerCm();
}

void OrientationInputField::OnLateUpdate() { _output = _output * Math::Clamp01(Time::Delta()); }

} // namespace QudaPlatform
