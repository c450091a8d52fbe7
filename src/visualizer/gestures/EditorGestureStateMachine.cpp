/*
 * Lets a mouse raise the same gesture events as fingers. The idle and pan states of the base
 * machine are replaced by ones that judge a single pointer, whose id tells which button is held.
 * The wheel takes another path: a component polled in every frame reports its turn to OnWheel,
 * which raises the pinch events directly and leaves the current state alone.
 */
#include "visualizer/gestures/EditorGestureStateMachine.h"

#include "engine/input/Input.h"
#include "engine/scene/ObjectTemplate.h"
#include "framework/helpers/ScreenHelpers.h"
#include "visualizer/gestures/GestureStates.h"

namespace QudaPlatform {
namespace {

constexpr float TURN_PER_NOTCH = 0.1f;
constexpr float PINCH_PER_TURN = 3;

/// Reports in every frame how far the mouse wheel has turned.
class EditorPinchRecognizer final : public Component {
public:
    Event<float> WheelRead;

private:
    // Zero is reported too, because that is how OnWheel learns that the wheel has stopped.
    void OnUpdate() override { WheelRead(Input::ScrollDelta().y * TURN_PER_NOTCH); }
};

const RegisteredTemplate PINCH_RECOGNIZER{"EditorPinchRecognizer",
                                          [](SceneObject& root) { root.AddComponent<EditorPinchRecognizer>(); }};

class MouseIdleState final : public IdleState {
public:
    using IdleState::IdleState;

    void Advance(GestureStateMachine& machine) override {
        const InputData* latest = machine.GetLatestTouch();
        if (!latest || !latest->current.IsDragging()) return;
        const int pointer = latest->current.PointerId;
        const bool pans =
            pointer == MousePointerId(PointerButton::Right) || pointer == MousePointerId(PointerButton::Middle);
        pans ? GoPan(machine) : GoOrbit(machine);
    }
};

class MousePanState final : public PanState {
public:
    using PanState::PanState;

    // The base pan needs two dragging pointers, so this one follows the latest pointer alone. The
    // inherited Enter calls it right after the start event.
    void Advance(GestureStateMachine& machine) override {
        const InputData* latest = machine.GetLatestTouch();
        if (!latest || !latest->current.IsDragging()) return GoIdle(machine);
        machine.Events.PanEvent(latest->current.Position, latest->current.Delta / Utils::GetScreenDpi());
    }
};

} // namespace

void EditorGestureStateMachine::Construct() {
    GestureStateMachine::Construct();
    idleState = std::make_unique<MouseIdleState>(activeInputs);
    panState = std::make_unique<MousePanState>(activeInputs);
    // The base constructor pointed this at the idle state that was replaced above, so without this
    // line it would dangle.
    currentState = idleState.get();

    auto* recognizer = PINCH_RECOGNIZER.Instantiate<EditorPinchRecognizer>();
    recognizer->WheelRead += Bind(this, &EditorGestureStateMachine::OnWheel);
    _pinchRecognizer = recognizer->GetSceneObject();
}

void EditorGestureStateMachine::SetGestureInput(const GestureInputData& sample) {
    if (!_isWheelPinching) GestureStateMachine::SetGestureInput(sample);
}

// Compares this frame with the last one to find the start and the end. Turns of 0, 0.1, 0.1 and 0
// raise nothing, then start and pinch, then pinch, then end; each 0.1 becomes an amount of 0.3.
void EditorGestureStateMachine::OnWheel(float turn) {
    const bool wasPinching = std::exchange(_isWheelPinching, turn != 0);
    const Vector2 position = Input::PointerPosition();
    if (_isWheelPinching && !wasPinching) Events.PinchStartedEvent(position);
    if (_isWheelPinching)
        Events.PinchEvent(position, turn * PINCH_PER_TURN);
    else if (wasPinching)
        Events.PinchEndedEvent(position);
}

void EditorGestureStateMachine::OnDispose() {
    // The exchange leaves null behind, so disposing a second time, as when OnDestroy follows
    // Dispose, does nothing.
    if (SceneObject* recognizer = std::exchange(_pinchRecognizer, nullptr)) recognizer->Destroy();
}

} // namespace QudaPlatform
