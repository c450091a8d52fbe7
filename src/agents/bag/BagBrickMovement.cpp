/*
 * Swings a brick around its resting place in a loop until Explode stops the loop and gives the
 * brick a rigid body with a blast and a random spin.
 */
#include "agents/bag/BagBrickMovement.h"

#include "engine/async/Time.h"
#include "engine/async/Wait.h"
#include "engine/physics/Rigidbody.h"

namespace QudaPlatform {

void BagBrickMovement::Setup(const BagBrickMovementData& data) {
    _data = data;
    StartRoutine(Jiggle());
}

Routine BagBrickMovement::Jiggle() {
    while (true) {
        // Drawn anew for each period, so direction and reach vary from one jiggle to the next.
        const Vector3 swing{_data.GetRandomMoveDistance(), _data.GetRandomMoveDistance(), 0};
        const Vector3 rest = GetTransform()->LocalPosition();
        for (float timer = 0; timer < _data.MovementDuration; timer += Time::Delta()) {
            GetTransform()->SetLocalPosition(rest +
                                             swing * _data.MoveAnimationCurve.Evaluate(timer / _data.MovementDuration));
            co_await NextFrame();
        }
        // The last frame rarely lands on the curve's end, and without this reset the brick would
        // drift a little with each period.
        GetTransform()->SetLocalPosition(rest);
        co_await Delay(_data.LoopDuration - _data.MovementDuration);
    }
}

void BagBrickMovement::Explode() {
    // The routine would otherwise keep writing the position against the physics.
    StopMovement();
    // Replaces the world depth rather than adding to it.
    GetTransform()->SetPosition(GetTransform()->Position().WithZ(_data.GetExplosionZPosition()));
    Rigidbody* body = GetSceneObject()->AddComponent<Rigidbody>();
    body->Interpolate = true;
    body->AddExplosionForce(_data.ExplosionForce, _data.ExposionOffset, _data.ExplosionRadius);
    body->AddTorque({_data.GetExplosionTorque(), _data.GetExplosionTorque(), _data.GetExplosionTorque()},
                    ForceMode::Impulse);
}

} // namespace QudaPlatform
