#pragma once

#include "engine/animation/AnimationClip.h"
#include "timeline-data/side-data/MiscData.h"
#include "timeline/TimelineTypes.h"
#include <deque>
#include <memory>
#include <vector>

namespace Engine {
class AudioClip;
class Camera;
class SceneObject;
} // namespace Engine

namespace QudaPlatform {

class IAudioManager;

namespace TokkelAnimation {

struct AudioSettings {
    /// Seconds after the particles start.
    float ExplosionDelay = 0;
    float CelebrationDelay = 0;
    Ref<AudioClip> ExplosionAudioClip;
    Ref<AudioClip> CelebrationAudioClip;
};

/// The tuning of a figure's celebration.
struct Settings {
    float PunchDuration = 0;
    float PunchPower = 0;
    int Vibrato = 0;
    /// From the torso.
    float CameraDistance = 0;
    AudioSettings Audio;
};

struct SettingsAsset final : Object {
    TokkelAnimation::Settings Settings;
};

} // namespace TokkelAnimation

/// Clips that are drawn at random, each once before any comes again.
class AnimationCollection final : public Object {
public:
    explicit AnimationCollection(std::vector<Ref<AnimationClip>> clips) : AnimationClips(std::move(clips)) {}

    const std::vector<Ref<AnimationClip>> AnimationClips;

    /// Null, with a warning, when there is none.
    AnimationClip* GetRandomClip();

private:
    std::deque<size_t> _animationClipIndices;
};

using AnimationCollectionAsset = AnimationCollection;

/// What a toy figure needs to come to life. A missing resource is logged, and answered with null.
class ITokkelinResourceProvider : public Object {
public:
    Handle<IAudioManager> AudioManager;

    /// Whether the step completes a figure that can be animated; `bricks` becomes its active bricks, or empty.
    virtual bool IsTokkelCompleted(const ZemoraStep* step, SceneBrickList& bricks) = 0;
    /// These two make a new instance, which is the caller's to destroy.
    virtual SceneObject* GetTokkelinAnimationRig() = 0;
    virtual SceneObject* GetTokkelinAnimationParticles() = 0;
    virtual Ref<AnimationCollection> GetWaveCollection() = 0;
    virtual Ref<AnimationCollection> GetIdleBreakUpCollection() = 0;
    virtual Ref<AnimationCollection> GetStartOnAHighCollection() = 0;
    virtual TokkelAnimation::Settings GetTokkelinSettings() = 0;
    virtual Ref<AudioClip> GetCelebrationAudioClip() = 0;
    virtual Ref<AudioClip> GetExplosionAudioClip() = 0;
};

/// Gives the built-in resources under "TokkelinAnimation/".
class StaticResourceProvider : public ITokkelinResourceProvider {
public:
    explicit StaticResourceProvider(IAudioManager* audioManager);

    bool IsTokkelCompleted(const ZemoraStep* step, SceneBrickList& bricks) override;
    SceneObject* GetTokkelinAnimationRig() override;
    SceneObject* GetTokkelinAnimationParticles() override;
    Ref<AnimationCollection> GetWaveCollection() override;
    Ref<AnimationCollection> GetIdleBreakUpCollection() override;
    Ref<AnimationCollection> GetStartOnAHighCollection() override;
    TokkelAnimation::Settings GetTokkelinSettings() override;
    Ref<AudioClip> GetCelebrationAudioClip() override;
    Ref<AudioClip> GetExplosionAudioClip() override;

private:
    Ref<AnimationCollection> LoadCollection(const std::string& path);

    Ref<TokkelAnimation::SettingsAsset> _settingsAsset;
    /// Kept so that their draws do not start over with every figure.
    OrderedSet<Ref<AnimationCollection>> _collections;
};

struct TokkelinAnimationArgs {
    Handle<ITokkelinResourceProvider> ResourceProvider;
    /// The figure and its accessories are among them.
    SceneBrickList Bricks;
    QudaPlatform::TokkelinAnimationData TokkelinAnimationData;
    Handle<Engine::Camera> Camera{};
};

} // namespace QudaPlatform
