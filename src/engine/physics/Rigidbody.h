#pragma once

#include "engine/physics/Physics.h"

namespace Engine {

enum class ForceMode {
    /// Over the next fixed step.
    Force,
    /// The same, whatever the mass.
    Acceleration,
    /// At once.
    Impulse,
    VelocityChange,
};

/// Lets the simulation move its object, in every fixed step. It needs no collider, and moving the transform
/// teleports it.
class Rigidbody final : public Component {
public:
    float Mass = 1;
    bool UseGravity = true;
    /// Moved only through its transform.
    bool IsKinematic = false;
    bool FreezePosition = false;
    bool FreezeRotation = false;
    /// The share of the velocity that is lost in a second.
    float LinearDamping = 0;
    float AngularDamping = 0.05f;
    /// From the object's origin along its axes, unscaled. When empty, the middle of its colliders.
    std::optional<Vector3> CenterOfMass;
    /// The solver runs both kinds as one, as often as the most demanding body asks.
    int SolverIterations = Physics::DefaultSolverIterations;
    int SolverVelocityIterations = Physics::DefaultSolverVelocityIterations;
    /// Shows poses between the last two steps, so that it moves in every frame.
    bool Interpolate = false;

    /// In world space; the angular one in radians a second.
    Vector3 Velocity;
    Vector3 AngularVelocity;
    float MaxAngularVelocity = 7;

    /// These take effect in the next step.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    /// Pushes away from a point, fading to nothing at the radius; a radius of 0 reaches everywhere at full force.
    void AddExplosionForce(float force, Vector3 position, float radius, ForceMode mode = ForceMode::Force);

private:
    friend class Simulation;

    /// What is owed to one of the two velocities.
    struct Push {
        Vector3 Impulse;
        Vector3 VelocityChange;

        void Add(Vector3 amount, ForceMode mode);
    };

    void OnEnable() override;
    void OnDisable() override;

    Push _linearPush;
    Push _angularPush;
};

/// Ties the body on its object to another one, in the relative pose that they have at the next step. It never breaks.
class Joint : public Component {
public:
    /// The world when null.
    Handle<Rigidbody> ConnectedBody;
    /// Both in the space of the joint's object.
    Vector3 Anchor;
    Vector3 Axis = Vector3::Right;

private:
    friend class Simulation;

    virtual bool Slides() const = 0;
    void OnEnable() override;
    void OnDisable() override;
};

/// Turns freely about the axis.
class HingeJoint final : public Joint {
    bool Slides() const override { return false; }
};

/// Turns freely about the axis, and slides freely along it.
class CylindricalJoint final : public Joint {
    bool Slides() const override { return true; }
};

} // namespace Engine
