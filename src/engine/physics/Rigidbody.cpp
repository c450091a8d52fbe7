/*
 * Moves the enabled bodies by keeping a Bullet world in step with the scene. Bodies and joints
 * only enter themselves in lists when enabled; the `Physics` stage then compares those lists with
 * what `Simulation` holds, uploads poses, velocities and gathered pushes, takes one step and
 * writes the result back to the transforms. In the `Update` stage, bodies that ask for it are
 * shown between their last two poses. A pose that differs from the one last shown is taken as a
 * move from outside, and the simulation goes on from there.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Collections.h"
#include "engine/physics/BulletTypes.h"
#include "engine/scene/SceneObject.h"

#include <btBulletDynamicsCommon.h>

#include <unordered_map>

namespace Engine {
namespace {

std::vector<Handle<Rigidbody>> enabledBodies;
std::vector<Handle<Joint>> enabledJoints;

// The pose of the object's origin; Bullet's own pose is that of the centre of mass.
struct BodyPose {
    Vector3 Position;
    Quaternion Rotation;
};

// The share of velocity that survives a step. With a step of 0.02 s, a damping of 1 leaves 0.98,
// and from 50 upwards nothing is left.
float DampingFactor(float damping) { return Math::Clamp01(1 - damping * Time::FIXED_DELTA); }

} // namespace

/// Mirrors the enabled bodies, joints and solid colliders into Bullet, and their motion back. It exists only while
/// there is a body.
class Simulation {
public:
    // Gravity is added body by body in `Upload`, since each can turn it off.
    Simulation() { _world.setGravity({0, 0, 0}); }
    Simulation(const Simulation&) = delete;
    Simulation& operator=(const Simulation&) = delete;

    // The members are destroyed before `_world`, which is declared ahead of them, so it has to let
    // go of them here.
    ~Simulation() {
        for (const auto& link : _links) _world.removeConstraint(link.Constraint.get());
        for (const auto& body : _bodies) _world.removeRigidBody(&body->Native);
        for (const auto& obstacle : _obstacles) _world.removeCollisionObject(&obstacle->Native);
    }

    // The order matters. Colliders look for their owners among the bodies, so the body list comes
    // first; `Upload` builds shapes from what the colliders gathered; and joints measure their
    // frames from the poses that `Upload` has set.
    void Step() {
        SyncBodyList();
        SyncColliders();
        int iterations = 1;
        for (const auto& body : _bodies) {
            Upload(*body);
            // One solver serves the whole world, so the most demanding body decides for all: one
            // asking for 6 + 1 and one for 10 + 1 give 11.
            iterations = Math::Max(iterations, body->Source->SolverIterations + body->Source->SolverVelocityIterations);
        }
        SyncJoints();
        _world.getSolverInfo().m_numIterations = iterations;
        // With 0 substeps Bullet takes exactly one step of the given length and keeps no time
        // account of its own.
        _world.stepSimulation(Time::FIXED_DELTA, 0);
        for (const auto& body : _bodies) Download(*body);
        _timeAhead -= Time::FIXED_DELTA;
    }

    void Interpolate() {
        // With a step of 0.02 s, a frame of 0.01 s right after a step that left 0 gives a weight
        // of 0.5, halfway from the previous pose to the current one. What is shown thus trails the
        // simulation by up to a step.
        _timeAhead = Math::Clamp(_timeAhead + Time::Delta(), 0.0f, Time::FIXED_DELTA);
        const float weight = _timeAhead / Time::FIXED_DELTA;
        for (const auto& body : _bodies) {
            // A source may have been destroyed since the last step, as the list is tidied only in
            // `Step`.
            if (!body->Source || !body->Source->Interpolate || !body->IsDynamic) continue;
            // Without this, the blended pose would overwrite a move made by other code since the
            // last showing.
            FollowTransform(*body);
            Show(*body, {Vector3::Lerp(body->Previous.Position, body->Current.Position, weight),
                         Quaternion::Slerp(body->Previous.Rotation, body->Current.Rotation, weight)});
        }
    }

private:
    struct Body {
        Handle<Rigidbody> Source;
        /// Its colliders from the object's origin, as gathered in this step and as `Compound` has them.
        std::vector<CollisionShape> Gathered;
        std::vector<CollisionShape> Built;
        std::vector<std::unique_ptr<btConvexShape>> Parts;
        btCompoundShape Compound{false};
        // Bullet keeps bare pointers from the body to the compound and from there to the parts, so
        // these are declared in the order in which they must outlive each other.
        btRigidBody Native{1, nullptr, &Compound};
        Vector3 CenterOfMass;
        BodyPose Previous;
        BodyPose Current;
        /// What the transform was last set to; a difference is somebody else's doing.
        BodyPose Shown;
        bool IsDynamic = true;
    };

    /// A solid collider without a body.
    struct Obstacle {
        CollisionShape Shape;
        std::unique_ptr<btConvexShape> NativeShape;
        btCollisionObject Native;
        bool IsPresent = false;
    };

    /// Whose a collider is, as of a pose of its object.
    struct Membership {
        uint64_t Stamp = 0;
        Body* Owner = nullptr;
        Obstacle* Standing = nullptr;
        bool IsPresent = false;
    };

    struct Link {
        Handle<Joint> Source;
        const Body* First;
        const Body* Second;
        std::unique_ptr<btTypedConstraint> Constraint;
    };

    Body* FindBody(const Rigidbody* source) const {
        const auto found =
            std::ranges::find_if(_bodies, [&](const auto& body) { return body->Source.Get() == source; });
        // A body whose source is gone would compare equal to null, so null is never reported as
        // found.
        return source && found != _bodies.end() ? found->get() : nullptr;
    }

    void SyncBodyList() {
        const auto isGone = [](const Body* body) {
            // A null body is the world's end of a joint, and is never gone.
            return body && !(body->Source && body->Source->IsActiveAndEnabled());
        };
        // Links go before bodies, as their constraints refer to them.
        std::erase_if(_links, [&](const Link& link) {
            const bool isOver =
                !link.Source || !link.Source->IsActiveAndEnabled() || isGone(link.First) || isGone(link.Second);
            if (isOver) _world.removeConstraint(link.Constraint.get());
            return isOver;
        });
        const size_t removed = std::erase_if(_bodies, [&](const auto& body) {
            if (isGone(body.get())) _world.removeRigidBody(&body->Native);
            return isGone(body.get());
        });
        // `removed` is needed as well as the sizes: one body gone and another come leaves the
        // count equal.
        if (removed == 0 && _bodies.size() == enabledBodies.size()) return;

        for (const auto& source : enabledBodies) {
            if (!FindBody(source)) AddBody(*source);
        }
        // Owners may now dangle, or a new body may be the nearer one, so each collider is placed
        // afresh.
        _memberships.clear();
    }

    void AddBody(Rigidbody& source) {
        // Held by pointer, because Bullet and the links keep the address while the vector grows.
        Body& body = *_bodies.emplace_back(std::make_unique<Body>());
        body.Source = source;
        body.Previous = body.Current =
            body.Shown = {source.GetTransform()->Position(), source.GetTransform()->Rotation()};
        // Otherwise Bullet would put a resting body to sleep.
        body.Native.setActivationState(DISABLE_DEACTIVATION);
        _world.addRigidBody(&body.Native);
    }

    void SyncColliders() {
        // All marks are cleared, `Place` sets those still in use, and what stays unmarked is
        // removed below.
        for (const auto& body : _bodies) body->Gathered.clear();
        for (const auto& obstacle : _obstacles) obstacle->IsPresent = false;
        for (auto& [collider, membership] : _memberships) membership.IsPresent = false;
        for (Collider* collider : Collider::All()) {
            if (collider && !collider->IsTrigger) Place(*collider);
        }
        std::erase_if(_memberships, [](auto& entry) { return !entry.second.IsPresent; });
        std::erase_if(_obstacles, [this](const auto& obstacle) {
            if (!obstacle->IsPresent) _world.removeCollisionObject(&obstacle->Native);
            return !obstacle->IsPresent;
        });
    }

    void Place(Collider& collider) {
        Membership& membership = _memberships[&collider];
        membership.IsPresent = true;
        const uint64_t stamp = collider.GetTransform()->ChangeStamp();
        // The search up the hierarchy is repeated only when the transform's stamp has changed
        // since the last one.
        if (std::exchange(membership.Stamp, stamp) != stamp)
            membership.Owner = FindBody(collider.GetComponentInParent<Rigidbody>());

        CollisionShape shape = collider.WorldShape();
        if (membership.Owner) {
            const Transform& origin = *membership.Owner->Source->GetTransform();
            // Into the body's frame, without its scale, which the shape already contains. For an
            // unturned body at (10, 0, 0), a shape at (11, 0, 0) is gathered at (1, 0, 0).
            shape.Center = origin.InverseTransformDirection(shape.Center - origin.Position());
            shape.Rotation = origin.Rotation().Inverse() * shape.Rotation;
            membership.Owner->Gathered.push_back(shape);
            membership.Standing = nullptr;
            return;
        }
        // The shape includes its pose, so a collider that moved gets a new obstacle. The old one
        // stays unmarked and is swept away at the end of `SyncColliders`.
        if (!membership.Standing || membership.Standing->Shape != shape) membership.Standing = AddObstacle(shape);
        membership.Standing->IsPresent = true;
    }

    Obstacle* AddObstacle(const CollisionShape& shape) {
        Obstacle& obstacle = *_obstacles.emplace_back(std::make_unique<Obstacle>());
        obstacle.Shape = shape;
        obstacle.NativeShape = MakeBulletShape(shape);
        obstacle.Native.setCollisionShape(obstacle.NativeShape.get());
        obstacle.Native.setWorldTransform(ToBullet(shape.Center, shape.Rotation));
        // Obstacles meet everything except other static objects.
        _world.addCollisionObject(&obstacle.Native, btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        return &obstacle;
    }

    /// Bullet wants a body's shapes about its centre of mass, and sorts bodies into moving and fixed when it gets them.
    void Reshape(Body& body) {
        const Rigidbody& source = *body.Source;
        Vector3 middle;
        // The plain average of the shape centres, whatever their sizes: centres at x = 0 and x = 2
        // give 1. Without shapes the loop does not run, and the origin remains.
        for (const auto& shape : body.Gathered) middle += shape.Center / static_cast<float>(body.Gathered.size());
        const Vector3 center = source.CenterOfMass.value_or(middle);
        const bool isDynamic = !source.IsKinematic && !(source.FreezePosition && source.FreezeRotation);
        if (body.Gathered == body.Built && center == body.CenterOfMass && isDynamic == body.IsDynamic) return;

        _world.removeRigidBody(&body.Native);
        while (body.Compound.getNumChildShapes() > 0) body.Compound.removeChildShapeByIndex(0);
        // Adding a child only widens the compound's box, so it is reset while empty; else the old
        // shapes' extent would stay in it.
        body.Compound.recalculateLocalAabb();
        // The old parts are freed here, which is why the compound had to drop them first.
        body.Parts = Map(body.Gathered, &MakeBulletShape);
        for (size_t index = 0; index < body.Parts.size(); ++index) {
            const auto& shape = body.Gathered[index];
            body.Compound.addChildShape(ToBullet(shape.Center - center, shape.Rotation), body.Parts[index].get());
        }
        body.Built = body.Gathered;
        body.CenterOfMass = center;
        body.IsDynamic = isDynamic;
        // Before the body is added again, because its mass decides how it is sorted.
        SetMass(body);
        _world.addRigidBody(&body.Native);
    }

    static void SetMass(Body& body) {
        constexpr float LIGHTEST = 1e-4f;
        const Rigidbody& source = *body.Source;
        // Bullet takes a mass of 0 to mean a fixed body, so a dynamic one is kept above it.
        const float mass = Math::Max(source.Mass, LIGHTEST);
        btVector3 inertia(1, 1, 1);
        if (!body.Built.empty()) body.Compound.calculateLocalInertia(mass, inertia);
        // Bullet turns zero inertia into zero inverse inertia, so no torque can turn the body.
        if (!body.IsDynamic || source.FreezeRotation) inertia.setZero();
        body.Native.setMassProps(body.IsDynamic ? mass : 0, inertia);
        body.Native.setLinearFactor(ToBullet(source.FreezePosition ? Vector3::Zero : Vector3::One));
    }

    static void FollowTransform(Body& body) {
        const Transform& transform = *body.Source->GetTransform();
        if (!transform.Position().Equals(body.Shown.Position)) {
            body.Previous.Position = body.Current.Position = transform.Position();
        }
        if (!transform.Rotation().Equals(body.Shown.Rotation)) {
            body.Previous.Rotation = body.Current.Rotation = transform.Rotation();
        }
        body.Shown = {transform.Position(), transform.Rotation()};
    }

    void Upload(Body& body) {
        Rigidbody& source = *body.Source;
        FollowTransform(body);
        Reshape(body);
        // Repeated each step, because `Reshape` returns early when only the mass or a freeze has
        // changed. It comes before the pose, since setting that also renews the world inertia
        // tensor that the spin below is computed with.
        SetMass(body);
        const BodyPose& pose = body.Current;
        body.Native.setCenterOfMassTransform(
            ToBullet(pose.Position + pose.Rotation * body.CenterOfMass, pose.Rotation));

        if (source.UseGravity) source.AddForce(Physics::GRAVITY, ForceMode::Acceleration);
        // Taking the pushes empties them, so each counts for one step, even on a body that cannot
        // move.
        const auto linear = std::exchange(source._linearPush, {});
        const auto angular = std::exchange(source._angularPush, {});
        // A force of 10 on a mass of 2, over a step of 0.02 s, arrives as an impulse of 0.2 and
        // adds 0.1 to the velocity.
        const Vector3 velocity = source.Velocity + linear.VelocityChange + linear.Impulse * body.Native.getInvMass();
        const Vector3 spin = source.AngularVelocity + angular.VelocityChange +
                             FromBullet(body.Native.getInvInertiaTensorWorld() * ToBullet(angular.Impulse));
        const float linearShare = body.IsDynamic && !source.FreezePosition ? DampingFactor(source.LinearDamping) : 0;
        const float angularShare = body.IsDynamic && !source.FreezeRotation ? DampingFactor(source.AngularDamping) : 0;
        body.Native.setLinearVelocity(ToBullet(velocity * linearShare));
        body.Native.setAngularVelocity(
            ToBullet(Vector3::ClampMagnitude(spin * angularShare, source.MaxAngularVelocity)));
    }

    static void Download(Body& body) {
        body.Source->Velocity = FromBullet(body.Native.getLinearVelocity());
        body.Source->AngularVelocity = FromBullet(body.Native.getAngularVelocity());
        // A body that is not dynamic keeps the pose its transform gives it.
        if (!body.IsDynamic) return;
        const Quaternion rotation = FromBullet(body.Native.getOrientation());
        body.Previous = body.Current;
        // From the centre of mass back to the origin: with an offset of (0, 1, 0) and no turn, a
        // centre at (0, 5, 0) puts the object at (0, 4, 0).
        body.Current = {FromBullet(body.Native.getCenterOfMassPosition()) - rotation * body.CenterOfMass, rotation};
        Show(body, body.Current);
    }

    static void Show(Body& body, BodyPose pose) {
        Transform& transform = *body.Source->GetTransform();
        transform.SetPositionAndRotation(pose.Position, pose.Rotation);
        // Read back from the transform, so that rounding on the way in is not mistaken for a move
        // from outside.
        body.Shown = {transform.Position(), transform.Rotation()};
    }

    void SyncJoints() {
        // `SyncBodyList` has already dropped links whose joint is no longer enabled, so equal
        // counts mean that no joint is waiting. One that cannot be linked, for want of a body or
        // because both ends are the same, is tried again each step.
        if (_links.size() == enabledJoints.size()) return;
        for (const auto& joint : enabledJoints) {
            if (std::ranges::any_of(_links, [&](const Link& link) { return link.Source.Get() == joint.Get(); }))
                continue;
            Body* first = FindBody(joint->GetComponent<Rigidbody>());
            Body* second = FindBody(joint->ConnectedBody);
            if (!first || first == second) continue;
            btRigidBody& other = second ? second->Native : btTypedConstraint::getFixedBody();
            _links.push_back({joint, first, second, MakeConstraint(*joint, first->Native, other)});
            // Two linked bodies do not collide with each other; a joint to the fixed body has no
            // such partner.
            _world.addConstraint(_links.back().Constraint.get(), second != nullptr);
        }
    }

    static std::unique_ptr<btTypedConstraint> MakeConstraint(const Joint& joint, btRigidBody& first,
                                                             btRigidBody& second) {
        const Transform& transform = *joint.GetTransform();
        const Vector3 axis = transform.TransformDirection(joint.Axis == Vector3::Zero ? Vector3::Right : joint.Axis);
        // A slider runs along the x of its frames, and a hinge turns about their z.
        const Quaternion turn = Quaternion::FromToRotation(joint.Slides() ? Vector3::Right : Vector3::Forward, axis);
        const btTransform frame = ToBullet(transform.TransformPoint(joint.Anchor), turn);
        // The joint's world frame as seen from each centre of mass, the space in which Bullet
        // expects it.
        const btTransform inFirst = first.getCenterOfMassTransform().inverse() * frame;
        const btTransform inSecond = second.getCenterOfMassTransform().inverse() * frame;
        if (!joint.Slides()) return std::make_unique<btHingeConstraint>(first, second, inFirst, inSecond);
        auto slider = std::make_unique<btSliderConstraint>(first, second, inFirst, inSecond, true);
        // Crossed limits leave the turn free.
        slider->setLowerAngLimit(1);
        slider->setUpperAngLimit(-1);
        return slider;
    }

    btDefaultCollisionConfiguration _configuration;
    btCollisionDispatcher _dispatcher{&_configuration};
    btDbvtBroadphase _broadphase;
    btSequentialImpulseConstraintSolver _solver;
    btDiscreteDynamicsWorld _world{&_dispatcher, &_broadphase, &_solver, &_configuration};
    std::vector<std::unique_ptr<Body>> _bodies;
    std::vector<std::unique_ptr<Obstacle>> _obstacles;
    std::vector<Link> _links;
    std::unordered_map<const Collider*, Membership> _memberships;
    /// How far the frames have got beyond the last step.
    float _timeAhead = 0;
};

namespace {

std::unique_ptr<Simulation> simulation;

const FrameHook STEP(FrameStage::Physics, [] {
    // Dropping the world loses nothing lasting: the next one is filled again from the enabled
    // lists.
    if (enabledBodies.empty()) return simulation.reset();
    if (!simulation) simulation = std::make_unique<Simulation>();
    simulation->Step();
});

const FrameHook INTERPOLATE(FrameStage::Update, [] {
    if (simulation) simulation->Interpolate();
});

} // namespace

// Modes that feel mass are kept apart, so that the division waits for the mass in force at the
// step. With a step of 0.02 s, a `Force` of 10 adds 0.2 to `Impulse`, and an `Acceleration` of 10
// adds 0.2 to `VelocityChange`.
void Rigidbody::Push::Add(Vector3 amount, ForceMode mode) {
    const bool lastsAStep = mode == ForceMode::Force || mode == ForceMode::Acceleration;
    const bool feelsMass = mode == ForceMode::Force || mode == ForceMode::Impulse;
    (feelsMass ? Impulse : VelocityChange) += amount * (lastsAStep ? Time::FIXED_DELTA : 1);
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) { _linearPush.Add(force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) { _angularPush.Add(torque, mode); }

void Rigidbody::AddExplosionForce(float force, Vector3 position, float radius, ForceMode mode) {
    const Vector3 center =
        GetTransform()->Position() + GetTransform()->Rotation() * CenterOfMass.value_or(Vector3::Zero);
    const Vector3 away = center - position;
    // Falls off evenly: with a radius of 4, a body 1 away gets 0.75 of the force, and from 4 on
    // nothing. A radius of 0 or less means full force at any distance.
    const float share = radius > 0 ? Math::Clamp01(1 - away.Magnitude() / radius) : 1;
    AddForce((away == Vector3::Zero ? Vector3::Up : away.Normalized()) * (force * share), mode);
}

void Rigidbody::OnEnable() { enabledBodies.emplace_back(this); }

// The mirrored body stays in the simulation until the next step notices.
void Rigidbody::OnDisable() { RemoveFirst(enabledBodies, this); }

void Joint::OnEnable() { enabledJoints.emplace_back(this); }

void Joint::OnDisable() { RemoveFirst(enabledJoints, this); }

} // namespace Engine
