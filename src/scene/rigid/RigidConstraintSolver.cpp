/*
 * Turns joints that carry gear data into constraints and, on each step, makes the second body
 * follow the spin of the first or pushes both with torques. Building the constraints also records
 * a turning state for the geared rigids, keyed by uuid. Those states hold the commanded rates; the
 * stepping does not read them and works from the bodies' own velocities. The rigids' transforms
 * must be posed before construction, since a state takes its base rotation from them.
 */
#include "scene/rigid/RigidConstraintSolver.h"

#include "engine/scene/SceneObject.h"

namespace QudaPlatform::BrickConnectivity {

Rigidbody* BodyOf(const RigidRuntimeNode* rigid) {
    if (!rigid || !rigid->Transform) return nullptr;
    return rigid->Transform->GetComponent<Rigidbody>();
}

RigidConstraintSolver::RigidConstraintSolver(std::shared_ptr<const RigidRuntimeMap> rigids,
                                             std::shared_ptr<const JointRuntimeNodes> joints)
    : _rigids(std::move(rigids)), _joints(std::move(joints)) {
    BuildGearConstraints();
}

void RigidConstraintSolver::BuildGearConstraints() {
    _gearConstraints.clear();
    for (const auto& joint : *_joints) {
        if (!joint->HasGear || !joint->RigidA || !joint->RigidB) continue;
        const auto& attribute = joint->Data->PhysicsAttribute;
        if (!attribute || !attribute->Gear) continue;
        // The test is on the squared length, so an axis shorter than 0.001, which has no usable
        // direction, yields no constraint.
        if (joint->RawAxisA.SqrMagnitude() < 1e-6f || joint->RawAxisB.SqrMagnitude() < 1e-6f) continue;

        const RigidData::Gear& gear = *attribute->Gear;
        GearConstraint& constraint = _gearConstraints.emplace_back();
        constraint.JointNode = joint;
        constraint.RigidA = joint->RigidA;
        constraint.RigidB = joint->RigidB;
        constraint.LocalAxisA = MekUtils::MekAxisToVexel(joint->RawAxisA).Normalized();
        constraint.LocalAxisB = MekUtils::MekAxisToVexel(joint->RawAxisB).Normalized();
        if (gear.GearRadius1 > 1e-6f && gear.GearRadius2 > 1e-6f) {
            constraint.RadiusA = gear.GearRadius1;
            constraint.RadiusB = gear.GearRadius2;
        } else {
            constraint.RadiusA = 1;
            constraint.RadiusB = gear.GearRatio > 1e-6f ? 1 / gear.GearRatio : 1;
        }
        constraint.LocalPivotA = joint->AnchorA.LocalPosition;
        constraint.LocalPivotB = joint->AnchorB.LocalPosition;
        EnsureAngularState(joint->RigidA->Uuid(), constraint.LocalAxisA, constraint.LocalPivotA);
        EnsureAngularState(joint->RigidB->Uuid(), constraint.LocalAxisB, constraint.LocalPivotB);
    }
}

void RigidConstraintSolver::EnsureAngularState(const std::string& rigidUuid, Vector3 axis, Vector3 pivotCandidate) {
    constexpr float MERGE_SQR = PivotMergeTolerance * PivotMergeTolerance;
    // An existing state keeps its axis and ignores the new one; only the pivot can move. A pivot
    // at (0, 0, 0) joined by a candidate at (0.3, 0, 0) becomes (0.15, 0, 0).
    if (auto* state = Find(_angularStates, rigidUuid)) {
        for (const Vector3 candidate : state->PivotCandidates) {
            if ((candidate - pivotCandidate).SqrMagnitude() <= MERGE_SQR) return;
        }
        state->PivotCandidates.push_back(pivotCandidate);
        Vector3 sum;
        for (const Vector3 candidate : state->PivotCandidates) sum += candidate;
        state->LocalPivot = sum / static_cast<float>(state->PivotCandidates.size());
        state->HasPivot = true;
        return;
    }
    const auto* node = Find(*_rigids, rigidUuid);
    if (!node || !(*node)->Transform) return;
    RigidAngularState state;
    state.LocalAxis = axis.Normalized();
    state.BaseLocalRotation = (*node)->Transform->LocalRotation();
    state.LocalPivot = pivotCandidate;
    state.HasPivot = true;
    state.PivotCandidates = {pivotCandidate};
    _angularStates.insert_or_assign(rigidUuid, std::move(state));
}

void RigidConstraintSolver::SetAngularVelocity(const std::string& rigidUuid, float rate) {
    // A rigid that no gear registered gets a state about the forward axis. If it has no node or
    // transform, the rate is dropped silently.
    if (!_angularStates.contains(rigidUuid)) EnsureAngularState(rigidUuid, Vector3::Forward, Vector3::Zero);
    if (auto* state = Find(_angularStates, rigidUuid)) state->AngularVelocity = rate;
}

std::optional<float> RigidConstraintSolver::GetAngularVelocity(const std::string& rigidUuid) const {
    const auto* state = AngularState(rigidUuid);
    return state ? std::optional(state->AngularVelocity) : std::nullopt;
}

const RigidAngularState* RigidConstraintSolver::AngularState(const std::string& rigidUuid) const {
    const auto entry = _angularStates.find(rigidUuid);
    return entry == _angularStates.end() ? nullptr : &entry->second;
}

void RigidConstraintSolver::StepVexelPhysicsMode(float dt) {
    // With velocity matching, a body changed by one constraint is read with its new rate by the
    // next, so the list order decides how far a change runs along a gear train in one step.
    for (const auto& constraint : _gearConstraints) {
        Rigidbody* bodyA = BodyOf(constraint.RigidA.get());
        Rigidbody* bodyB = BodyOf(constraint.RigidB.get());
        if (!bodyA || !bodyB) continue;
        const Vector3 axisA = constraint.RigidA->Transform->Rotation() * constraint.LocalAxisA;
        const Vector3 axisB = constraint.RigidB->Transform->Rotation() * constraint.LocalAxisB;
        const float rateA = Vector3::Dot(axisA, bodyA->AngularVelocity);
        const float rateB = Vector3::Dot(axisB, bodyB->AngularVelocity);
        if (UseKinematicControl) {
            // With radii 1 and 2 and a rateA of 4, the target is -2. At a multiplier of 100 and a
            // dt of 0.02 the gain is 2, clamped to 1, so the whole error goes in one step; at
            // 0.005 half of it does. Without the clamp the rate would overshoot.
            const float target = rateA * (-constraint.RadiusA / constraint.RadiusB);
            const float gain = Math::Clamp01(GearTorqueMultiplier * dt);
            bodyB->AngularVelocity = bodyB->AngularVelocity + axisB * ((target - rateB) * gain);
            continue;
        }
        // The sum is the mismatch of the rim speeds, zero when the gears mesh. Radii 1 and 2 with
        // rates 4 and 0 give -400 at a multiplier of 100: a torque of -400 brakes the first body
        // and -800 drives the second backwards.
        const float strength = -(rateA * constraint.RadiusA + rateB * constraint.RadiusB) * GearTorqueMultiplier;
        bodyA->AddTorque(axisA * strength * constraint.RadiusA, ForceMode::Force);
        bodyB->AddTorque(axisB * strength * constraint.RadiusB, ForceMode::Force);
    }
}

} // namespace QudaPlatform::BrickConnectivity
