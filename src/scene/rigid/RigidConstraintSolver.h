#pragma once

#include "engine/physics/Rigidbody.h"
#include "scene/rigid/RigidRuntimeNodes.h"

namespace QudaPlatform::BrickConnectivity {

/// Two meshing gears: the rigids that carry them, their radii and their axes and pivots on each body.
class GearConstraint {
public:
    std::shared_ptr<JointRuntimeNode> JointNode;
    std::shared_ptr<RigidRuntimeNode> RigidA;
    std::shared_ptr<RigidRuntimeNode> RigidB;
    float RadiusA = 1;
    float RadiusB = 1;
    Vector3 LocalAxisA;
    Vector3 LocalAxisB;
    Vector3 LocalPivotA;
    Vector3 LocalPivotB;
};

/// How a geared rigid is meant to turn: the driver commands it, the debug view shows it.
class RigidAngularState {
public:
    Vector3 LocalAxis;
    /// Radians a second about `LocalAxis`.
    float AngularVelocity = 0;
    float AccumulatedAngle = 0;
    Quaternion BaseLocalRotation;
    /// The mean of the candidates.
    Vector3 LocalPivot;
    bool HasPivot = false;
    /// No two closer than `PivotMergeTolerance`.
    std::vector<Vector3> PivotCandidates;
};

/// Couples the bodies of geared joints, which the engine's joints know nothing of: on every fixed step the second
/// gear is made to turn at the rate that the first dictates, in the opposite sense.
class RigidConstraintSolver {
public:
    static constexpr bool DebugGear = false;
    static constexpr float PivotMergeTolerance = 0.01f;

    RigidConstraintSolver(std::shared_ptr<const RigidRuntimeMap> rigids,
                          std::shared_ptr<const JointRuntimeNodes> joints);

    /// Stored only.
    bool OnlyCoupleMultiHingePairs = false;
    float GearTorqueMultiplier = 100;
    /// Matches velocities rather than applying torques.
    bool UseKinematicControl = true;

    void RebuildConstraints() { BuildGearConstraints(); }
    /// Angular states that exist already stay.
    void BuildGearConstraints();
    /// A pivot already known, within the tolerance, adds nothing; a new one moves the pivot to the mean.
    void EnsureAngularState(const std::string& rigidUuid, Vector3 axis, Vector3 pivotCandidate);
    void SetAngularVelocity(const std::string& rigidUuid, float rate);
    std::optional<float> GetAngularVelocity(const std::string& rigidUuid) const;

    void Step(float dt) { StepVexelPhysicsMode(dt); }
    void StepVexelPhysicsMode(float dt);

    const std::vector<GearConstraint>& GearConstraints() const { return _gearConstraints; }
    const RigidAngularState* AngularState(const std::string& rigidUuid) const;

private:
    std::shared_ptr<const RigidRuntimeMap> _rigids;
    std::shared_ptr<const JointRuntimeNodes> _joints;
    std::vector<GearConstraint> _gearConstraints;
    OrderedMap<std::string, RigidAngularState> _angularStates;
};

/// The physics body of the object that carries a rigid; null without one.
Rigidbody* BodyOf(const RigidRuntimeNode* rigid);

} // namespace QudaPlatform::BrickConnectivity
