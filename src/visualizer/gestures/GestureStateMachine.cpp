/*
 * Runs pointer samples through a state machine that raises tap, swipe, pan and pinch events.
 * SetGestureInput keeps the last two samples of at most two pointers, handles a release and then
 * advances the current state. The states read that same pointer map by reference and move on
 * through ChangeState. Swipe, pan and pinch advance as soon as they are entered, so the sample
 * that starts a gesture also moves it.
 */
#include "visualizer/gestures/GestureStateMachine.h"

#include "content/device/DeviceUtils.h"
#include "engine/core/Log.h"
#include "engine/text/Format.h"
#include "framework/helpers/ScreenHelpers.h"
#include "visualizer/gestures/GestureStates.h"

namespace QudaPlatform {
namespace {

constexpr float DOUBLE_TAP_CENTIMETRES = 1;
/// How far the moves of two fingers may differ in a pan.
constexpr float PAN_CENTIMETRES = 0.1f;
/// How far apart in time the samples of a pinch may be.
constexpr float PINCH_SECONDS = 0.1f;

float CentimetresBetween(Vector2 a, Vector2 b) {
    return Math::Max(Vector2::Distance(a, b), Math::EPSILON) / DeviceUtils::ScreenPixelsPerCm();
}

} // namespace

void GestureEvents::RemoveAllOf(const Object* owner) {
    // The events differ in their argument types, so a generic lambda takes them as a pack.
    const auto removeFrom = [owner](auto&... events) { (events.RemoveAllOf(owner), ...); };
    removeFrom(TouchStartedAction, TouchEndedEvent, SingleTapEvent, DoubleTapEvent, SwipeStartedEvent, SwipeEvent,
               SwipeEndedEvent, PinchStartedEvent, PinchEvent, PinchEndedEvent, PanStartedEvent, PanEvent,
               PanEndedEvent);
}

// Members are initialised in the order of their declaration: activeInputs exists before the states
// refer to it, and idleState before currentState points at it.
GestureStateMachine::GestureStateMachine()
    : idleState(std::make_unique<IdleState>(activeInputs)),
      orbitState(std::make_unique<SwipeState>(activeInputs)),
      panState(std::make_unique<PanState>(activeInputs)),
      pinchState(std::make_unique<PinchState>(activeInputs)),
      currentState(idleState.get()) {}

GestureStateMachine::~GestureStateMachine() = default;

void GestureStateMachine::SetGestureInput(const GestureInputData& sample) {
    InputData* input = Find(activeInputs, sample.PointerId);
    // A third pointer is ignored until one of the two has lifted.
    if (!input && activeInputs.size() >= 2) return;

    // A new pointer gets its first sample as both previous and current, so it starts without a
    // jump.
    if (input)
        input->previous = std::exchange(input->current, sample);
    else
        activeInputs.emplace(sample.PointerId, InputData{sample, sample});
    latestTouch = sample.PointerId;

    // The release comes before the advance: it removes the pointer, which is how the state sees
    // that its gesture is over, and it stores the position that the end events report.
    if (sample.TouchType == GestureInputData::InputType::PointerUp) OnRelease(sample);
    currentState->Advance(*this);
}

// Only a release in the idle state is a tap. Releases at 2.0 and 2.3 seconds, half a centimetre
// apart, raise a single tap each, and the second raises a double tap as well.
void GestureStateMachine::OnRelease(const GestureInputData& sample) {
    if (currentState == idleState.get()) {
        Events.SingleTapEvent(sample.Position);
        const bool isSoon = sample.Time - _latestReleaseTime < DoubleTapDuration;
        const bool isNear = CentimetresBetween(_latestReleasePosition, sample.Position) < DOUBLE_TAP_CENTIMETRES;
        if (isSoon && isNear) Events.DoubleTapEvent(sample.Position);
    }
    activeInputs.erase(sample.PointerId);
    _latestReleaseTime = sample.Time;
    _latestReleasePosition = sample.Position;
}

void GestureStateMachine::ChangeState(BaseGestureState& newState) {
    currentState->Exit(*this);
    // This must be set before Enter, which may advance and change the state again; the nested call
    // then exits the right state.
    currentState = &newState;
    newState.Enter(*this);
}

Vector2 BaseGestureState::GetCurrentTwoTouchCentre() const {
    return (FirstInput().current.Position + SecondInput().current.Position) / 2;
}

Vector2 BaseGestureState::GetPreviousTwoTouchCentre() const {
    return (FirstInput().previous.Position + SecondInput().previous.Position) / 2;
}

float BaseGestureState::GetCurrentTwoTouchDistance() const {
    return CentimetresBetween(FirstInput().current.Position, SecondInput().current.Position);
}

float BaseGestureState::GetPreviousTwoTouchDistance() const {
    return CentimetresBetween(FirstInput().previous.Position, SecondInput().previous.Position);
}

bool BaseGestureState::BothInputsDragging() const {
    // The size is tested first because the two accessors need two entries in the map.
    return _inputs.size() == 2 && FirstInput().current.IsDragging() && SecondInput().current.IsDragging();
}

bool BaseGestureState::IsOrbit(const GestureStateMachine& machine) const {
    const InputData* latest = machine.GetLatestTouch();
    return latest && latest->current.IsDragging() && !BothInputsDragging();
}

bool BaseGestureState::IsPan() const {
    // The two deltas are compared as if they were points. At 40 pixels per centimetre, moves of
    // (10, 0) and (12, 0) differ by 0.05 centimetres, which is a pan.
    return BothInputsDragging() &&
           CentimetresBetween(FirstInput().current.Delta, SecondInput().current.Delta) < PAN_CENTIMETRES;
}

bool BaseGestureState::IsPinch() const {
    if (!BothInputsDragging()) return false;
    const GestureInputData& first = FirstInput().current;
    const GestureInputData& second = SecondInput().current;
    // Each finger reports in its own event, so the other's sample may be an old one that says
    // nothing about the present move.
    if (Math::Abs(first.Time - second.Time) > PINCH_SECONDS) return false;

    const Vector2 direction = first.Delta.Normalized();
    const float alignment = Vector2::Dot(direction, second.Delta.Normalized());
    Log::Info(Format("Direction: {0}", direction.ToString()));
    Log::Info(Format("Dot Product: {0}", alignment));
    // The product of the unit vectors is negative when the fingers move more than 90 degrees
    // apart.
    return alignment < 0;
}

Vector2 BaseGestureState::LatestPosition(const GestureStateMachine& machine) {
    const InputData* latest = machine.GetLatestTouch();
    return latest ? latest->current.Position : machine.GetLatestsReleasePosition();
}

// A swipe excludes two dragging fingers, so it cannot clash with the other tests. Two tiny
// opposite moves can pass as both pan and pinch, and the order makes them a pan.
void IdleState::Advance(GestureStateMachine& machine) {
    if (IsOrbit(machine))
        GoOrbit(machine);
    else if (IsPan())
        GoPan(machine);
    else if (IsPinch())
        GoPinch(machine);
}

void IdleState::Exit(GestureStateMachine& machine) { machine.Events.TouchStartedAction(LatestPosition(machine)); }

void SwipeState::Enter(GestureStateMachine& machine) {
    machine.Events.SwipeStartedEvent(LatestPosition(machine));
    Advance(machine);
}

void SwipeState::Advance(GestureStateMachine& machine) {
    if (!IsOrbit(machine)) return GoIdle(machine);
    const GestureInputData& sample = LatestSample(machine);
    machine.Events.SwipeEvent(sample.Position, sample.Delta / Utils::GetScreenDpi());
}

void SwipeState::Exit(GestureStateMachine& machine) {
    machine.Events.SwipeEndedEvent(machine.GetLatestsReleasePosition());
}

void PanState::Enter(GestureStateMachine& machine) {
    machine.Events.PanStartedEvent(LatestPosition(machine));
    Advance(machine);
}

void PanState::Advance(GestureStateMachine& machine) {
    // Goes straight to the pinch where it can; passing through idle would raise TouchStartedAction
    // again.
    if (!IsPan()) return IsPinch() ? GoPinch(machine) : GoIdle(machine);
    const Vector2 centre = GetCurrentTwoTouchCentre();
    machine.Events.PanEvent(centre, (centre - GetPreviousTwoTouchCentre()) / Utils::GetScreenDpi());
}

void PanState::Exit(GestureStateMachine& machine) { machine.Events.PanEndedEvent(machine.GetLatestsReleasePosition()); }

void PinchState::Enter(GestureStateMachine& machine) {
    machine.Events.PinchStartedEvent(LatestPosition(machine));
    Advance(machine);
}

void PinchState::Advance(GestureStateMachine& machine) {
    if (!IsPinch()) return IsPan() ? GoPan(machine) : GoIdle(machine);
    // The amount is the mean travel of the two fingers, and the change in their distance gives
    // only its sign. At 40 pixels per centimetre, moves of 20 and 12 pixels apart give 32 / 40 / 2
    // = 0.4.
    const float travel = FirstInput().current.Delta.Magnitude() + SecondInput().current.Delta.Magnitude();
    const float sign = Math::Sign(GetCurrentTwoTouchDistance() - GetPreviousTwoTouchDistance());
    machine.Events.PinchEvent(GetCurrentTwoTouchCentre(), sign * travel / DeviceUtils::ScreenPixelsPerCm() / 2);
}

void PinchState::Exit(GestureStateMachine& machine) {
    machine.Events.PinchEndedEvent(machine.GetLatestsReleasePosition());
}

} // namespace QudaPlatform
