/*
 * Turns pointer events into timed samples, once an optional processor has had the chance to claim
 * them.
 */
#include "visualizer/gestures/GestureInputField.h"

#include "content/device/DeviceUtils.h"
#include "engine/async/Time.h"

namespace QudaPlatform {

bool GestureInputData::IsDragging() const {
    constexpr float LEAST_CENTIMETRES = 0.005f;
    // At 40 pixels per centimetre, a delta of one pixel is 0.025 centimetres and counts.
    return TouchType == InputType::Drag && Delta.Magnitude() / DeviceUtils::ScreenPixelsPerCm() > LEAST_CENTIMETRES;
}

void GestureInputField::Report(PointerEventData& event, GestureInputData::InputType type) {
    if (_inputProcessor) {
        _inputProcessor->ProcessInput(event);
        if (event.Used) return;
    }
    TouchEvent(GestureInputData::From(event, type, static_cast<float>(Time::Now())));
}

} // namespace QudaPlatform
