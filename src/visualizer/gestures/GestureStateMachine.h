#pragma once

#include <memory>

#include "engine/core/Collections.h"
#include "visualizer/gestures/GestureInputField.h"

namespace QudaPlatform {

class BaseGestureState;

/// What a recogniser reports. The first argument is always a position in screen pixels.
struct GestureEvents {
    /// Any gesture begins.
    Event<Vector2> TouchStartedAction;
    /// The recogniser itself never raises it.
    Event<Vector2> TouchEndedEvent;
    /// Every release outside a gesture, also the second of a double tap.
    Event<Vector2> SingleTapEvent;
    Event<Vector2> DoubleTapEvent;

    /// One finger drags; the delta is in inches.
    Event<Vector2> SwipeStartedEvent;
    Event<Vector2, Vector2> SwipeEvent;
    Event<Vector2> SwipeEndedEvent;

    /// Two fingers drag against each other; the amount is in centimetres, and positive when they spread.
    Event<Vector2> PinchStartedEvent;
    Event<Vector2, float> PinchEvent;
    Event<Vector2> PinchEndedEvent;

    /// Two fingers drag together; the delta is in inches.
    Event<Vector2> PanStartedEvent;
    Event<Vector2, Vector2> PanEvent;
    Event<Vector2> PanEndedEvent;

    void RemoveAllOf(const Object* owner);
};

/// Recognises taps, swipes, pans and pinches in the samples that its owner feeds it.
class GestureStateMachine : public Object, public virtual IDisposable {
public:
    static constexpr float DoubleTapDuration = 0.5f;

    /// The last two samples of a pointer that is down.
    struct InputData {
        GestureInputData previous;
        GestureInputData current;
    };
    /// By pointer id, in the order of pressing.
    using Inputs = OrderedMap<int, InputData>;

    GestureEvents Events;

    GestureStateMachine();
    ~GestureStateMachine() override;

    virtual void SetGestureInput(const GestureInputData& sample);
    virtual void ChangeState(BaseGestureState& newState);
    /// Null once that pointer has lifted.
    const InputData* GetLatestTouch() const { return Find(activeInputs, latestTouch); }
    Vector2 GetLatestsReleasePosition() const { return _latestReleasePosition; }
    void Dispose() final { OnDispose(); }

protected:
    virtual void OnDispose() {}

    Inputs activeInputs;
    int latestTouch = 0;
    std::unique_ptr<BaseGestureState> idleState;
    std::unique_ptr<BaseGestureState> orbitState;
    std::unique_ptr<BaseGestureState> panState;
    std::unique_ptr<BaseGestureState> pinchState;
    BaseGestureState* currentState;

private:
    friend class BaseGestureState;

    void OnRelease(const GestureInputData& sample);

    float _latestReleaseTime = Math::MIN_FLOAT;
    Vector2 _latestReleasePosition;
};

using IGestureStateMachine = GestureStateMachine;

} // namespace QudaPlatform
