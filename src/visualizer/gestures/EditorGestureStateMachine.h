#pragma once

#include "visualizer/gestures/GestureStateMachine.h"

namespace QudaPlatform {

/// The recogniser for a mouse: the left button swipes, the other two pan, and the wheel pinches.
class EditorGestureStateMachine final : public GestureStateMachine {
public:
    void SetGestureInput(const GestureInputData& sample) override;

private:
    void Construct() override;
    void OnDispose() override;
    void OnDestroy() override { Dispose(); }
    void OnWheel(float turn);

    Handle<SceneObject> _pinchRecognizer;
    bool _isWheelPinching = false;
};

} // namespace QudaPlatform
