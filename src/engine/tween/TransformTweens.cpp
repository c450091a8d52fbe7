/*
 * Builds tweens that move, scale and turn a transform. The public functions pick a property and
 * hand it to one of a few helpers, which wrap its getter and setter in closures for `To` or
 * `Create`. The closures run long after the helper has returned, so they capture by value and pass
 * the transform through `Require` again on each read and before each write. Rotations given as
 * angles go through `Turn`, which chooses between blending Euler angles and adding a turn to the
 * starting rotation.
 */
#include "engine/scene/Transform.h"
#include "engine/tween/Tweens.h"

namespace Engine::Tweens {
namespace {

/// A getter and setter of the transform.
template <class T>
struct Property {
    T (Transform::*Get)() const;
    void (Transform::*Set)(T);
};

// The plain properties and the local ones are separate pairs, so a helper works in whichever space
// its caller names.
constexpr Property<Vector3> POSITION{&Transform::Position, &Transform::SetPosition};
constexpr Property<Vector3> LOCAL_POSITION{&Transform::LocalPosition, &Transform::SetLocalPosition};
constexpr Property<Vector3> LOCAL_SCALE{&Transform::LocalScale, &Transform::SetLocalScale};
constexpr Property<Quaternion> ROTATION{&Transform::Rotation, &Transform::SetRotation};
constexpr Property<Quaternion> LOCAL_ROTATION{&Transform::LocalRotation, &Transform::SetLocalRotation};

template <class T>
Tween Whole(Transform* transform, Property<T> property, T end, float duration) {
    const auto get = [=] { return (Require(transform).*property.Get)(); };
    return To(transform, get, [=](T value) { (Require(transform).*property.Set)(value); }, end, duration);
}

// Tweens one component and leaves the other two to whoever else writes them, so MoveX and MoveY
// can run on the same transform together.
Tween OneAxis(Transform* transform, Property<Vector3> property, int axis, float end, float duration) {
    const auto get = [=] { return (Require(transform).*property.Get)()[axis]; };
    const auto set = [=](float value) {
        // Read afresh on every write. A vector kept from the start would undo what other tweens or
        // code did to the other axes meanwhile.
        Vector3 vector = (Require(transform).*property.Get)();
        vector[axis] = value;
        (transform->*property.Set)(vector);
    };
    return To(transform, get, set, end, duration);
}

// Tweens the added angles from zero instead of the rotation itself. Turns of more than 360 degrees
// therefore survive: with (0, 720, 0), an eased progress of 0.25 is a turn of 180 degrees.
Tween TurnBy(Transform* transform, Property<Quaternion> property, Vector3 angles, float duration, bool aboutOwnAxes) {
    // Shared because the getter writes it and the setter reads it, and each closure holds its own
    // copy of the captures.
    const auto start = std::make_shared<Quaternion>();
    // Reading the start value has a side effect here: it records the rotation that the turn is
    // added to. It must not be called again midway, or the turn would be added on top of itself.
    const auto get = [=] {
        *start = (Require(transform).*property.Get)();
        return Vector3::Zero;
    };
    const auto set = [=](Vector3 turned) {
        // The order of the product picks the axes. With the turn on the right it is about the
        // object's own axes; on the left it is about the axes that the property is measured in.
        const Quaternion turn = Quaternion::Euler(turned);
        (Require(transform).*property.Set)(aboutOwnAxes ? *start * turn : turn * *start);
    };
    return To(transform, get, set, angles, duration);
}

// The two adding modes treat the angles as an amount to turn by; the others treat them as the
// angles to arrive at.
Tween Turn(Transform* transform, Property<Quaternion> property, Vector3 angles, float duration, RotateMode mode) {
    if (mode == RotateMode::LocalAxisAdd || mode == RotateMode::WorldAxisAdd)
        return TurnBy(transform, property, angles, duration, mode == RotateMode::LocalAxisAdd);
    const auto get = [=] { return (Require(transform).*property.Get)().EulerAngles(); };
    const auto set = [=](TweenValue value) {
        (Require(transform).*property.Set)(Quaternion::Euler(value.As<Vector3>()));
    };
    // Shortest lets the player move each end angle to within half a turn of the start. Otherwise
    // the angles are blended as given, so going from 350 to 10 passes back through 180.
    return Create(transform, get, set, angles, duration,
                  mode == RotateMode::Shortest ? Blend::ShortestAngles : Blend::Linear);
}

} // namespace

Tween Move(Transform* transform, Vector3 end, float duration) { return Whole(transform, POSITION, end, duration); }

Tween MoveX(Transform* transform, float end, float duration) { return OneAxis(transform, POSITION, 0, end, duration); }

Tween MoveY(Transform* transform, float end, float duration) { return OneAxis(transform, POSITION, 1, end, duration); }

Tween MoveZ(Transform* transform, float end, float duration) { return OneAxis(transform, POSITION, 2, end, duration); }

Tween LocalMove(Transform* transform, Vector3 end, float duration) {
    return Whole(transform, LOCAL_POSITION, end, duration);
}

Tween LocalMoveX(Transform* transform, float end, float duration) {
    return OneAxis(transform, LOCAL_POSITION, 0, end, duration);
}

Tween LocalMoveY(Transform* transform, float end, float duration) {
    return OneAxis(transform, LOCAL_POSITION, 1, end, duration);
}

Tween LocalMoveZ(Transform* transform, float end, float duration) {
    return OneAxis(transform, LOCAL_POSITION, 2, end, duration);
}

Tween Scale(Transform* transform, Vector3 end, float duration) { return Whole(transform, LOCAL_SCALE, end, duration); }

Tween ScaleX(Transform* transform, float end, float duration) {
    return OneAxis(transform, LOCAL_SCALE, 0, end, duration);
}

Tween ScaleY(Transform* transform, float end, float duration) {
    return OneAxis(transform, LOCAL_SCALE, 1, end, duration);
}

Tween ScaleZ(Transform* transform, float end, float duration) {
    return OneAxis(transform, LOCAL_SCALE, 2, end, duration);
}

// The same factor goes to all three axes, so the scale ends uniform even if it started otherwise.
Tween Scale(Transform* transform, float end, float duration) { return Scale(transform, Vector3::One * end, duration); }

// A quaternion holds an orientation and not a number of turns, so a full turn has to be asked for
// with the Euler overload.
Tween Rotate(Transform* transform, Quaternion end, float duration) { return Whole(transform, ROTATION, end, duration); }

Tween Rotate(Transform* transform, Vector3 eulerAngles, float duration, RotateMode mode) {
    return Turn(transform, ROTATION, eulerAngles, duration, mode);
}

Tween LocalRotate(Transform* transform, Quaternion end, float duration) {
    return Whole(transform, LOCAL_ROTATION, end, duration);
}

// With `WorldAxisAdd` the turn here is about the parent's axes, since it is applied to the local
// rotation.
Tween LocalRotate(Transform* transform, Vector3 eulerAngles, float duration, RotateMode mode) {
    return Turn(transform, LOCAL_ROTATION, eulerAngles, duration, mode);
}

// The punch goes in as the end value of an ordinary local move, which `AsPunch` then reworks, so
// it is measured in the parent's space.
Tween PunchPosition(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return AsPunch(LocalMove(transform, punch, duration), vibrato, elasticity);
}

Tween PunchScale(Transform* transform, Vector3 punch, float duration, int vibrato, float elasticity) {
    return AsPunch(Scale(transform, punch, duration), vibrato, elasticity);
}

} // namespace Engine::Tweens
