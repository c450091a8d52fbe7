#include "ui-kit/animation/SparkleAnimationController.h"

#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace QudaPlatform {
namespace {

float AnySize() { return Random::Range(0.6f, 1.2f); }
Vector3 AnyPointWithin(float radius) { return Vector3(Random::InsideUnitCircle() * radius); }

void AddExplosion(const Sequence& burst, Transform* particle, const ProgressBarAnimationSettings& settings) {
    const float duration = settings.sparkleExplosionDuration;
    const Ease ease = settings.sparkleExplosionEase;
    particle->SetLocalPosition(AnyPointWithin(settings.sparkleSpawnRadius));
    burst.Insert(0, Tweens::LocalMove(particle, Vector3::Zero, duration).SetEase(ease))
        .Insert(0, Tweens::Scale(particle, AnySize(), duration / 2).SetEase(ease))
        .Insert(duration / 2, Tweens::Scale(particle, 0, duration / 2).SetEase(ease));
}

void AddFall(const Sequence& burst, Transform* particle, const ProgressBarAnimationSettings& settings) {
    const float growing = 0.1f * settings.sparkleFallDuration;
    const float spreading = 0.1f * settings.sparkleExplosionDuration;
    Vector3 end = particle->LocalPosition();
    end.y = -settings.sparkleFallDistance * Random::Range(1.0f, 1.5f);
    burst.Insert(0, Tweens::Scale(particle, AnySize(), growing))
        .Insert(0, Tweens::LocalMove(particle, AnyPointWithin(settings.fallSpawnRadius), spreading))
        .Insert(
            std::max(growing, spreading),
            Tweens::LocalMove(particle, end, 0.9f * settings.sparkleFallDuration).SetEase(settings.sparkleFallEase));
}

} // namespace

Sequence SparkleAnimationController::CreateSparkleAnimation(const ProgressBarAnimationSettings& settings,
                                                            Vector2 origin) {
    ResetParticles();
    ParticleContainer->GetSceneObject()->SetActive(true);
    ParticleContainer->SetLocalPosition(Vector3(origin));

    const Sequence burst = Sequence::Create(this);
    for (Transform* particle : ParticleContainer->Children()) {
        particle->SetLocalScale(Vector3::Zero);
        (AnimationType == SparkleType::Explosion ? AddExplosion : AddFall)(burst, particle, settings);
    }
    return burst.OnComplete(Bind(this, [this] { ParticleContainer->GetSceneObject()->SetActive(false); }));
}

void SparkleAnimationController::ResetParticles() {
    for (Transform* particle : ParticleContainer->Children()) {
        particle->SetLocalScale(Vector3::One);
        particle->SetLocalPosition(Vector3::Zero);
    }
}

} // namespace QudaPlatform
