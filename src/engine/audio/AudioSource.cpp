/*
 * Keeps a list of voices for each source, at most one of them playing the main clip and the rest
 * one-shots. `Play` and `PlayOneShot` add voices through `Start`; while the source is enabled,
 * `UpdateVoices` runs in each frame's media stage, drops the ended ones and passes volume, pitch
 * and looping to the others. Listeners are merely counted, and without one the sounds go on at
 * gain 0.
 */
#include "engine/audio/AudioSource.h"

#include "engine/async/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace Engine {
namespace {

int listenerCount = 0;

} // namespace

bool AudioListener::Exists() { return listenerCount > 0; }

void AudioListener::OnEnable() { ++listenerCount; }

void AudioListener::OnDisable() { --listenerCount; }

void AudioSource::Play() {
    const Playing* main = Main();
    const bool isPaused = main && !main->Sound->IsPlaying() && !main->Sound->HasEnded();
    // A clip changed during the pause is started afresh instead.
    if (isPaused && main->MainClip.Get() == Clip.Get()) return UnPause();
    // Replaces the main sound and leaves the one-shots running.
    std::erase_if(_playing, [](const Playing& playing) { return playing.MainClip != nullptr; });
    if (Clip) Start(*Clip, 1, true);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale) {
    if (clip) Start(*clip, volumeScale, false);
}

void AudioSource::Pause() {
    for (const auto& playing : _playing) playing.Sound->Pause();
}

void AudioSource::UnPause() {
    // Drops ended voices first, since `Voice::Play` would start them over, and brings the volumes
    // up to date before anything is heard.
    UpdateVoices();
    for (const auto& playing : _playing) playing.Sound->Play();
}

void AudioSource::Stop() { _playing.clear(); }

bool AudioSource::IsPlaying() const {
    return std::ranges::any_of(_playing, [](const Playing& playing) { return playing.Sound->IsPlaying(); });
}

float AudioSource::Time() const { return Main() ? Main()->Sound->Time() : 0; }

void AudioSource::SetTime(float seconds) {
    if (Main()) Main()->Sound->SetTime(seconds);
}

void AudioSource::OnEnable() { FrameLoop::At(FrameStage::Media) += Bind(this, &AudioSource::UpdateVoices); }

void AudioSource::OnDisable() {
    FrameLoop::At(FrameStage::Media) -= Bind(this, &AudioSource::UpdateVoices);
    Stop();
}

// The copy gets the settings but no voices, so it begins silent.
void AudioSource::CopyFrom(const Component& original, const CopyMap&) {
    const auto& source = static_cast<const AudioSource&>(original);
    Clip = source.Clip;
    OutputGroup = source.OutputGroup;
    Volume = source.Volume;
    Pitch = source.Pitch;
    Loop = source.Loop;
    Mute = source.Mute;
}

void AudioSource::Start(AudioClip& clip, float volumeScale, bool isMain) {
    if (!IsActiveAndEnabled()) return Log::Warning("A disabled audio source cannot play '" + clip.Name + "'.");
    auto voice = std::make_unique<Voice>(clip);
    // Silent until the end of the frame's updates, so that a fade or a mute that follows at once lets nothing through.
    voice->Configure(0, Pitch, isMain && Loop);
    voice->Play();
    _playing.push_back({std::move(voice), volumeScale, isMain ? &clip : nullptr});
}

const AudioSource::Playing* AudioSource::Main() const {
    const auto found =
        std::ranges::find_if(_playing, [](const Playing& playing) { return playing.MainClip != nullptr; });
    return found == _playing.end() ? nullptr : &*found;
}

void AudioSource::UpdateVoices() {
    std::erase_if(_playing, [](const Playing& playing) { return playing.Sound->HasEnded(); });
    const bool isHeard = !Mute && AudioListener::Exists();
    // A `Volume` of 0.5 in a group at 0.5 gives 0.25, and a one-shot scaled by 0.5 then plays at
    // 0.125.
    const float gain = isHeard ? Math::Clamp01(Volume) * (OutputGroup ? OutputGroup->Gain() : 1) : 0;
    for (const auto& playing : _playing) {
        // A looping one-shot would not end by itself and so would stay in the list.
        playing.Sound->Configure(gain * playing.VolumeScale, Pitch, Loop && playing.MainClip);
    }
}

} // namespace Engine
