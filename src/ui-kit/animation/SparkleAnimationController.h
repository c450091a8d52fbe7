#pragma once

#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace QudaPlatform {

using namespace Engine;

/// How a progress bar comes, fills, sparkles and goes. Durations are in seconds.
struct ProgressBarAnimationSettings {
    float fadeInDuration = 0.2f;
    Ease fadeInEase = Ease::OutQuad;
    float visibleDuration = 1;
    float fadeOutDuration = 0.3f;
    Ease fadeOutEase = Ease::InQuad;
    float progressUpdateDuration = 0.4f;
    Ease progressUpdateEase = Ease::OutCubic;
    float sparkleSpawnRadius = 32;
    float sparkleExplosionDuration = 0.5f;
    Ease sparkleExplosionEase = Ease::OutQuad;
    float fallSpawnRadius = 16;
    float sparkleFallDuration = 0.8f;
    float sparkleFallDistance = 48;
    Ease sparkleFallEase = Ease::InQuad;
};

/// Animates the children of a container as a burst of sparkles.
class SparkleAnimationController final : public Component {
public:
    enum class SparkleType { Explosion, Fall };

    SparkleType AnimationType = SparkleType::Explosion;
    /// Active only during a burst.
    Handle<Transform> ParticleContainer;

    Sequence CreateSparkleAnimation(const ProgressBarAnimationSettings& settings, Vector2 origin);
    void ResetParticles();
};

} // namespace QudaPlatform
