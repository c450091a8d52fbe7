#pragma once

#include "engine/async/Routine.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"

namespace QudaPlatform {

using namespace Engine;

/// How the bricks in a bag jiggle, and how they fly when it bursts.
struct BagBrickMovementData {
    /// One jiggle, and the period in which it repeats, in seconds.
    float MovementDuration = 0.6f;
    float LoopDuration = 1.6f;
    Curve MoveAnimationCurve = Curve::Smooth({{0, 0}, {0.2f, 1}, {0.45f, -0.7f}, {0.7f, 0.35f}, {1, 0}});
    float MinMoveDistance = -0.3f;
    float MaxMoveDistance = 0.3f;

    /// As far from the camera as the perspective of the burst shows them at the size that the bag showed them.
    float MinExplosionZOffset = 4;
    float MaxExplosionZOffset = 10;
    float ExplosionForce = 1100;
    /// In the world: below and behind the bricks, so that they fly up and at the builder.
    Vector3 ExposionOffset{0, -6.5f, 10};
    float ExplosionRadius = 40;
    float MinExplosionTorque = -5;
    float MaxExplosionTorque = 5;

    float MovementRange() const { return MaxMoveDistance - MinMoveDistance; }
    float GetRandomMoveDistance() const { return Random::Range(MinMoveDistance, MaxMoveDistance); }
    float GetExplosionZPosition() const { return Random::Range(MinExplosionZOffset, MaxExplosionZOffset); }
    float GetExplosionTorque() const { return Random::Range(MinExplosionTorque, MaxExplosionTorque); }
};

/// Jiggles one brick in a bag, until it is thrown out.
class BagBrickMovement final : public Component {
public:
    void Setup(const BagBrickMovementData& data);
    void StopMovement() { StopAllRoutines(); }
    /// Hands the brick over to physics.
    void Explode();

private:
    Routine Jiggle();

    BagBrickMovementData _data;
};

} // namespace QudaPlatform
