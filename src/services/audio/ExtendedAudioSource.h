/*
 * Wraps an engine audio source with fades and an event for the end of a sound. Construct has to
 * run first, since the other methods rely on the source it fetches or adds. The fades share one
 * tween, and OnUpdate ends a finished sound.
 */
#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tween.h"

namespace QudaPlatform {

using namespace Engine;

/// One sound that can fade. Unless it loops, it destroys its object when it stops playing.
class ExtendedAudioSource final : public Component {
public:
    static constexpr float MIN_PITCH = 0.75f;
    static constexpr float MAX_PITCH = 1.15f;

    // Raised just before a one-shot sound destroys itself at its end; a direct call to Kill does
    // not raise it.
    Event<ExtendedAudioSource*> AudioFinished;

    void Play(AudioClip* clip, bool looped, bool shouldChangePitch);
    void Pause() { _source->Pause(); }
    void Resume();
    bool IsPlaying() const { return _source->IsPlaying(); }
    void Kill();

    AudioMixerGroup* GetGroup() const { return _source->OutputGroup; }
    void SetGroup(AudioMixerGroup* group) { _source->OutputGroup = group; }
    void SetVolume(float volume) { _source->Volume = volume; }

    /// Each fade replaces the running one.
    void Fade(float from, float to, float duration, Action<> onComplete = {});
    // Starts from the volume of the moment, so a fade cut short at 0.4 goes on from 0.4 without a
    // jump.
    void FadeTo(float volume, float fadeTime) { Fade(_source->Volume, volume, fadeTime); }
    void FadeIn(float fadeTime);
    void FadeOut(float fadeTime, Action<> onComplete = {}) { Fade(_source->Volume, 0, fadeTime, onComplete); }

private:
    void Construct() override { _source = GetSceneObject()->GetOrAddComponent<AudioSource>(); }
    void OnUpdate() override;

    Handle<AudioSource> _source;
    Tween _fade;
};

} // namespace QudaPlatform
