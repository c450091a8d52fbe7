/*
 * Sets the canvas scale to the product of the display's scale factor and the external display's,
 * on enabling and again whenever `InterfaceEvents` reports a change.
 */
#include "ui-kit/display/NativeDeviceConstantPixelScaler.h"

#include "ui-kit/display/DisplayUtility.h"
#include "ui-kit/display/InterfaceEvents.h"

namespace QudaPlatform {

void NativeDeviceConstantPixelScaler::OnEnable() {
    InterfaceEvents::Follow(this, Bind(this, &NativeDeviceConstantPixelScaler::UpdateScale));
    // The events tell only of changes, so the first scale is set here.
    UpdateScale();
}

void NativeDeviceConstantPixelScaler::OnDisable() { InterfaceEvents::Unfollow(this); }

void NativeDeviceConstantPixelScaler::UpdateScale() {
    UseConstantPixelSize(DisplayUtility::GetDisplayScaleFactor() * DisplayUtility::GetExternalDisplayScaleFactor());
}

} // namespace QudaPlatform
