#pragma once

#include "visualizer/gestures/GestureStateMachine.h"

namespace QudaPlatform {

/// One state of a recogniser, with the tests that tell the gestures apart.
class BaseGestureState {
public:
    using InputData = GestureStateMachine::InputData;

    explicit BaseGestureState(const GestureStateMachine::Inputs& inputs) : _inputs(inputs) {}
    virtual ~BaseGestureState() = default;

    virtual void Enter(GestureStateMachine&) {}
    /// After every accepted sample.
    virtual void Advance(GestureStateMachine&) {}
    virtual void Exit(GestureStateMachine&) {}

protected:
    // These need two pointers.
    const InputData& FirstInput() const { return _inputs.values_container().at(0).second; }
    const InputData& SecondInput() const { return _inputs.values_container().at(1).second; }
    Vector2 GetCurrentTwoTouchCentre() const;
    Vector2 GetPreviousTwoTouchCentre() const;
    /// In centimetres.
    float GetCurrentTwoTouchDistance() const;
    float GetPreviousTwoTouchDistance() const;

    bool BothInputsDragging() const;
    bool IsOrbit(const GestureStateMachine& machine) const;
    bool IsPan() const;
    bool IsPinch() const;

    static const GestureInputData& LatestSample(const GestureStateMachine& machine) {
        return Require(machine.GetLatestTouch()).current;
    }
    /// Where the latest pointer is, or where it lifted.
    static Vector2 LatestPosition(const GestureStateMachine& machine);

    static void GoIdle(GestureStateMachine& machine) { machine.ChangeState(*machine.idleState); }
    static void GoOrbit(GestureStateMachine& machine) { machine.ChangeState(*machine.orbitState); }
    static void GoPan(GestureStateMachine& machine) { machine.ChangeState(*machine.panState); }
    static void GoPinch(GestureStateMachine& machine) { machine.ChangeState(*machine.pinchState); }

private:
    const GestureStateMachine::Inputs& _inputs;
};

/// Waits for the pointers to make a gesture.
class IdleState : public BaseGestureState {
public:
    using BaseGestureState::BaseGestureState;
    void Advance(GestureStateMachine& machine) override;
    void Exit(GestureStateMachine& machine) override;
};

/// One finger drags.
class SwipeState final : public BaseGestureState {
public:
    using BaseGestureState::BaseGestureState;
    void Enter(GestureStateMachine& machine) override;
    void Advance(GestureStateMachine& machine) override;
    void Exit(GestureStateMachine& machine) override;
};

/// Two fingers drag together.
class PanState : public BaseGestureState {
public:
    using BaseGestureState::BaseGestureState;
    void Enter(GestureStateMachine& machine) override;
    void Advance(GestureStateMachine& machine) override;
    void Exit(GestureStateMachine& machine) override;
};

/// Two fingers drag against each other.
class PinchState final : public BaseGestureState {
public:
    using BaseGestureState::BaseGestureState;
    void Enter(GestureStateMachine& machine) override;
    void Advance(GestureStateMachine& machine) override;
    void Exit(GestureStateMachine& machine) override;
};

} // namespace QudaPlatform
