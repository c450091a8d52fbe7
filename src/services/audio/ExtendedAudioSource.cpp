/*
 * Plays one clip on an engine audio source, moves its volume with a tween, and checks on each
 * update whether a one-shot sound has ended.
 */
#include "services/audio/ExtendedAudioSource.h"

#include "engine/math/Random.h"
#include "engine/scene/SceneObject.h"
#include "engine/tween/Tweens.h"

namespace QudaPlatform {

void ExtendedAudioSource::Play(AudioClip* clip, bool looped, bool shouldChangePitch) {
    _source->Loop = looped;
    _source->Clip = clip;
    if (shouldChangePitch) _source->Pitch = Random::Range(MIN_PITCH, MAX_PITCH);
    _source->Play();
}

void ExtendedAudioSource::Resume() {
    if (!IsPlaying()) _source->Play();
}

void ExtendedAudioSource::Kill() { GetSceneObject()->Destroy(); }

void ExtendedAudioSource::Fade(float from, float to, float duration, Action<> onComplete) {
    // Two running tweens would both set the volume, so the old one ends first.
    _fade.Kill();
    _fade = Tweens::Value(this, from, to, duration, [this](float volume) { SetVolume(volume); })
                .SetEase(Ease::Linear)
                .OnComplete(std::move(onComplete));
}

void ExtendedAudioSource::FadeIn(float fadeTime) {
    Resume();
    // FadeTo starts from the current volume, so it has to be 0 by then.
    SetVolume(0);
    FadeTo(1, fadeTime);
}

void ExtendedAudioSource::OnUpdate() {
    // A paused loop is not playing either; the Loop test keeps it alive.
    if (IsPlaying() || _source->Loop) return;
    AudioFinished(this);
    Kill();
}

} // namespace QudaPlatform
