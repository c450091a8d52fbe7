/*
 * On each tick, applies the developer's K or L input first and then advances the gear solver by
 * one fixed step, until the token is cancelled. The constructor settles which input path runs: a
 * body found for the first geared joint is given a torque, and otherwise the solver is sent a rate
 * by rigid id. Without a solver there is neither input nor stepping, but the high refresh rate is
 * still requested.
 */
#include "scene/rigid/RigidSystemDriver.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/text/Format.h"
#include "scene/rigid/DebugApplyForce.h"

namespace QudaPlatform::BrickConnectivity {
namespace {

// Joints without a physics attribute are passed over in both modes; `geared` also demands a gear.
// The list's order decides.
const RigidData::Joint* FirstJoint(const std::vector<const RigidData::Joint*>& joints, bool geared) {
    for (const auto* joint : joints) {
        if (joint->PhysicsAttribute && (!geared || joint->PhysicsAttribute->Gear)) return joint;
    }
    return nullptr;
}

/// K forwards, L backwards, neither nothing.
float HeldDirection() {
    // K is tested first, so holding both keys gives 1.
    if (Input::GetKey(KeyCode::K)) return 1;
    if (Input::GetKey(KeyCode::L)) return -1;
    return 0;
}

} // namespace

RigidSystemDriver::RigidSystemDriver(CancellationToken token, RigidSystemDriverContext context)
    : _token(std::move(token)), _context(std::move(context)) {
    const auto* driving = FirstJoint(_context.Joints, true);
    if (!driving || driving->RigidRefs.empty()) return;
    const std::string& rigidUuid = driving->RigidRefs.front().RigidUuid;
    const auto* node = Find(*_context.RigidRuntimeMap, rigidUuid);
    if (!node) return;
    // With a body here, `MoveNext` takes the torque path, whether or not an axis is found below.
    _driverRigidbody = BodyOf(node->get());

    const auto& joints = *_context.JointRuntimeNodes;
    const auto jointNode = std::ranges::find_if(joints, [&](const auto& joint) { return joint->Data == driving; });
    if (jointNode == joints.end() || !(*node)->Transform) return;
    _driverAxis = (*jointNode)->AxisA;
    Log::Info(Format("[RigidSystemDriver] Driver setup: Rigid {0}, axis {1}", rigidUuid, _driverAxis));
}

bool RigidSystemDriver::MoveNext() {
    if (_token.IsCancellationRequested()) return false;
    if (_context.ConstraintSolver) {
        if (_driverRigidbody) {
            ApplyDebugForce();
        } else {
            CommandDebugRate();
        }
        _context.ConstraintSolver->Step(Time::FIXED_DELTA);
    }
    if (_context.RequestHighRefreshRate) _context.RequestHighRefreshRate(HighRefreshRateType::ThreeDimensional);
    return true;
}

void RigidSystemDriver::ApplyDebugForce() {
    // Read again on every tick, so values changed while the mechanism runs take effect and replace
    // the axis that the constructor found.
    if (const auto* tuning = _driverRigidbody->GetComponent<DebugApplyForce>()) {
        _driverAxis = tuning->Axis;
        _force = tuning->Force;
    }
    const float strength = HeldDirection() * _force;
    if (strength == 0) return;
    // The rotation turns the axis from the body's own space into world space.
    const Vector3 torque = _driverRigidbody->GetTransform()->Rotation() * _driverAxis * strength * Time::FIXED_DELTA;
    _driverRigidbody->AddTorque(torque, ForceMode::Acceleration);
    Log::Info(Format("Applying force to: {0} Torque: {1}", _driverRigidbody->ObjectName(), torque));
}

void RigidSystemDriver::CommandDebugRate() {
    // K gives 2, L gives -2 and no key gives 0. The zero is sent too, so letting go commands a
    // stop.
    const float rate = HeldDirection() * 2;
    const auto* joint = FirstJoint(_context.Joints, false);
    if (!joint || joint->RigidRefs.empty()) return;
    const std::string& rigidUuid = joint->RigidRefs.front().RigidUuid;
    _context.ConstraintSolver->SetAngularVelocity(rigidUuid, rate);
    Log::Info(Format("Applying angular velocity to: {0} Torque: {1}", rigidUuid, rate));
}

} // namespace QudaPlatform::BrickConnectivity
